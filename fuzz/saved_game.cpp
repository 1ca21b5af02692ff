// The saved-game reader, through the game's own load: a refused file leaves
// the running game as it was, an accepted one resumes play.
#include "FuzzSupport.h"
#include "game/SavedGames.h"

using namespace nibbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Game game;
  const std::string file = game.Folder.Put("savegame/input.nb3", data, size);
  game.Run([&] {
    game.Window->saves.LoadGame(file);
    const GameState& g = game.State;
    if (g.CurRoom < 1 || g.CurRoom > RoomCount) fuzz::Fail("CurRoom out of range");
    if (g.ActorCount < 0 || g.ActorCount > 1000) fuzz::Fail("ActorCount out of range");
  });
  return 0;
}

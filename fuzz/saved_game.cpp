// The saved-game reader, through the game's own load: a refused file leaves
// the running game as it was, an accepted one resumes play; the game then
// plays on from it, restarts the tower the save names (its path as stored:
// any text, a device, a folder far up) and plays on again.
#include "FuzzSupport.h"
#include "game/SavedGames.h"

using namespace nibbet;

namespace {

void CheckState(const GameState& g) {
  if (g.CurRoom < 1 || g.CurRoom > RoomCount) fuzz::Fail("CurRoom out of range");
  if (g.ActorCount < 0 || g.ActorCount > 1000) fuzz::Fail("ActorCount out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Game game;
  const std::string file = game.Folder.Put("savegame/input.nb3", data, size);
  game.Run([&] {
    if (!game.Window->saves.LoadGame(file)) return CheckState(game.State);
    CheckState(game.State);
    game.Tick(4);
    game.Window->RunMenu("mnew");  // Restart Tower
    CheckState(game.State);
    game.Tick(4);
  });
  return 0;
}

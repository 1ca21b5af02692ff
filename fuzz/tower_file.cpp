// The tower reader, as the game plays a tower (actors derived, pictures
// reloaded) and as the editor opens one (the map as stored).
#include "FuzzSupport.h"

using namespace nibbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Game game;
  const std::string file = game.Folder.Put("towers/input.nbt", data, size);
  game.Run([&] {
    for (const bool forEditor : {false, true}) {
      std::string path = file;
      game.Window->towers.ReadTowerFile(path, forEditor);
      const GameState& g = game.State;
      if (g.ActorCount < 0 || g.ActorCount > MaxSpawnMarkers) fuzz::Fail("ActorCount out of range");
      for (int i = 1; i <= g.ActorCount; ++i)
        if (g.Actors[i].Room < 1 || g.Actors[i].Room > RoomCount) fuzz::Fail("an actor outside the tower");
    }
  });
  return 0;
}

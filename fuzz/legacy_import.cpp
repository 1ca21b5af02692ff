// The editor's two importers of older tower formats (ASCII towers and towers
// of the previous game). The first byte picks the format, so that each finds
// inputs of its own.
#include "FuzzSupport.h"
#include "state/LegacyImport.h"

using namespace nibbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Game game;
  if (size == 0) return 0;
  const std::string file = game.Folder.Put("towers/input.txt", data + 1, size - 1);
  game.Run([&] {
    LegacyImports imports(game.State, game.Platform);
    if (data[0] & 1) imports.ReadAsciiTower(file);
    else imports.ReadNb2Tower(file);
    SerializeTower(game.State.RoomMap, game.State.Tower());
  });
  return 0;
}

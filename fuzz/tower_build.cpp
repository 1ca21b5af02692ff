// The tower text source compiler: any text either names its wrong line or
// builds a tower that the game reads and that prints back to the same source.
#include <string_view>

#include "FuzzSupport.h"
#include "state/TowerText.h"

using namespace nibbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TowerSource tower;
  try {
    tower = ParseTowerText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const TowerTextError& e) {
    if (e.Line < 1) fuzz::Fail("an error without its line");
    return 0;
  }
  const std::vector<uint8_t> bytes = TowerSourceToFile(tower);
  TileMap map;
  TowerInfo info;
  if (!ParseTower(bytes, map, info)) fuzz::Fail("a built tower the game cannot read");
  if (ParseTowerText(PrintTowerText(tower)) != tower) fuzz::Fail("printed source builds another tower");
  TowerWarnings(map, info);
  return 0;
}

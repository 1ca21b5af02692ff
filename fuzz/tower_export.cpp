// Export of whatever the tower reader accepts: exported and built again it
// gives the bytes the game's writer writes for what was read, followed by the
// bytes after the end message, which the game ignores and the tool keeps.
#include "FuzzSupport.h"
#include "state/TowerText.h"

using namespace nibbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  TileMap map;
  TowerInfo info;
  std::size_t used = 0;
  if (!ParseTower(bytes, map, info, &used)) return 0;
  TowerSource source;
  if (!TowerSourceFromFile(bytes, source)) fuzz::Fail("the tool refuses a tower the game reads");
  const TowerSource built = ParseTowerText(PrintTowerText(source));
  std::vector<uint8_t> expected = SerializeTower(map, info);
  expected.insert(expected.end(), bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
  if (TowerSourceToFile(built) != expected) fuzz::Fail("export then build changed the tower");
  return 0;
}

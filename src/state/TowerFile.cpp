#include "state/TowerFile.h"
namespace nibbet {
void TowerFiles::ReadTowerFile(std::string&, bool) {}
bool TowerFiles::WriteTowerFile(const std::string&) { return false; }
}

#include "game/SavedGames.h"

#include "game/frmMain.h"

namespace nibbet {

void SavedGames::LoadGame(const std::string&) {}

}  // namespace nibbet

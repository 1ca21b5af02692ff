#include "game/RoomNavigation.h"

#include "game/frmMain.h"

namespace nibbet {

int RoomNavigation::EnterRoom() { return 0; }

}  // namespace nibbet

#pragma once
// The room tags dialog: a small modeless window with one check box per tag
// bit of the editor's current room. Every redraw of the editor refreshes it,
// so it follows the room while it stays open.

#include <array>
#include <cstdint>
#include <functional>

#include "platform/ControlModels.h"
#include "state/Declarations.h"

namespace nibbet {

class frmRoomTags {
 public:
  static constexpr int ClientWidth = 301;
  static constexpr int ClientHeight = 83;
  static constexpr int TagCount = 8;

  // tagsEdited runs after the user has changed a tag of the current room,
  // with the room's tags as they were before.
  frmRoomTags(GameState& g, std::function<void(int16_t before)> tagsEdited);
  frmRoomTags(const frmRoomTags&) = delete;
  frmRoomTags& operator=(const frmRoomTags&) = delete;

  WindowState Window;  // caption "Room Tags" until the first refresh; hidden
  std::array<CheckBox, TagCount> chkTag;  // chkTag[i] is the box of bit 1 << i
  CommandButton btnClose;

  // The box of a tag bit (1, 2, 4 ... 128), or nullptr.
  CheckBox* Box(int bit);
  // True while the dialog sets its own boxes.
  bool Refreshing() const { return refreshing_; }

  // Shows the current room's tags.
  void RefreshChecks();
  void chkTag_Click(int bit);
  void btnClose_Click();
  // Shows the dialog without waiting for it.
  void Show();

 private:
  void ShowCaption();

  GameState& g_;
  std::function<void(int16_t)> tagsEdited_;
  bool refreshing_ = false;
};

}  // namespace nibbet

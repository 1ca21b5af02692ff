#include "editor/frmRoomTags.h"

#include <string>

namespace nibbet {

namespace {

struct TagBox {
  const char* Caption;
  int Left, Top, Width;
};

// By bit, from bit value 1 up: two columns of four.
constexpr TagBox TagBoxes[frmRoomTags::TagCount] = {
    {"Little Light", 4, 4, 77},               {"No Light", 4, 24, 77},
    {"If Nibbet Falls, He Dies", 4, 44, 117}, {"Floors Fall In Spiral", 4, 64, 117},
    {"Mecha Nibbet", 128, 4, 100},            {"Options Room", 128, 24, 100},
    {"No ESP", 128, 44, 100},                 {"Last Mecha Nibbet", 128, 64, 100},
};
constexpr int BoxHeight = 17;
// The longest captions just fit their boxes in the game's sans-serif at this size.
constexpr double BoxFontSize = 7;

}  // namespace

frmRoomTags::frmRoomTags(GameState& g, std::function<void(int16_t)> tagsEdited)
    : g_(g), tagsEdited_(std::move(tagsEdited)) {
  Window.Caption = "Room Tags";
  Window.ClientWidth = ClientWidth;
  Window.ClientHeight = ClientHeight;
  for (int i = 0; i < TagCount; ++i) {
    const int bit = 1 << i;
    CheckBox& box = chkTag[i];
    box.Name = "chkTag" + std::to_string(bit);
    box.Caption = TagBoxes[i].Caption;
    box.Left = TagBoxes[i].Left;
    box.Top = TagBoxes[i].Top;
    box.Width = TagBoxes[i].Width;
    box.Height = BoxHeight;
    box.FontSize = BoxFontSize;
    box.Click = [this, bit] { chkTag_Click(bit); };
  }
  btnClose.Name = "btnClose";
  btnClose.Caption = "&Close";
  btnClose.Left = 228;
  btnClose.Top = 4;
  btnClose.Width = 69;
  btnClose.Height = 25;
  btnClose.Click = [this] { btnClose_Click(); };
}

CheckBox* frmRoomTags::Box(int bit) {
  for (int i = 0; i < TagCount; ++i)
    if (bit == 1 << i) return &chkTag[i];
  return nullptr;
}

void frmRoomTags::ShowCaption() {
  const std::string caption =
      "Room Tags - " + std::to_string(g_.CurRoom) + " (" + std::to_string(g_.Rooms[g_.CurRoom].Tags) + ")";
  if (Window.Caption == caption) return;
  Window.Caption = caption;
  Window.Changed();
}

void frmRoomTags::RefreshChecks() {
  // The boxes' own click handlers must not take these changes for the user's.
  refreshing_ = true;
  const int16_t tags = g_.Rooms[g_.CurRoom].Tags;
  for (CheckBox& box : chkTag) box.SetValue(false);
  for (int i = 0; i < TagCount; ++i)
    if (tags & (1 << i)) chkTag[i].SetValue(true);
  ShowCaption();
  refreshing_ = false;
}

void frmRoomTags::chkTag_Click(int bit) {
  if (refreshing_) return;
  const CheckBox* box = Box(bit);
  if (!box) return;
  int16_t& tags = g_.Rooms[g_.CurRoom].Tags;
  const int16_t before = tags;
  // The box showed the bit before the click, so setting or clearing it is
  // adding or taking away its value, without ever running past 16 bits.
  tags = static_cast<int16_t>(box->Value ? tags | bit : tags & ~bit);
  ShowCaption();
  if (tagsEdited_ && tags != before) tagsEdited_(before);
}

void frmRoomTags::btnClose_Click() { Window.SetVisible(false); }

void frmRoomTags::Show() { Window.SetVisible(true); }

}  // namespace nibbet

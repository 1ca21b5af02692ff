/*
 * Finds what an edit changed, puts those changes back or in again, and keeps the steps within a
 * memory limit. DiffCells and DiffFields list the differences between two states, and ApplyStep
 * writes one side of each into the game's state. The history is a row of steps with position_
 * counting those applied, so steps beyond it are the ones to redo. saved_ is the position that
 * matches the file, or empty when no position does, and bytes_ has to equal the sum of the held
 * steps' Bytes().
 */
#include "editor/EditHistory.h"

namespace nibbet {

namespace {

// Ties a field's code to its member, so that comparing and restoring work from the same tables. A
// text or exit added to RoomInfo needs an entry, or undo will not see it change.
template <class Record, class Member>
struct FieldOf {
  TowerField Field;
  Member Record::*Ptr;
};

constexpr FieldOf<RoomInfo, std::string> RoomTexts[] = {
    {TowerField::Music, &RoomInfo::Music},
    {TowerField::EnterText, &RoomInfo::EnterText},
    {TowerField::ExitText, &RoomInfo::ExitText}};
constexpr FieldOf<RoomInfo, uint8_t> RoomExits[] = {
    {TowerField::ExitTop, &RoomInfo::ExitTop},
    {TowerField::ExitLeft, &RoomInfo::ExitLeft},
    {TowerField::ExitRight, &RoomInfo::ExitRight},
    {TowerField::ExitBottom, &RoomInfo::ExitBottom}};
constexpr FieldOf<TowerInfo, std::string> TowerTexts[] = {
    {TowerField::TowerTitle, &TowerInfo::TowerTitle},
    {TowerField::EndMessage, &TowerInfo::EndMessage},
    {TowerField::LinkTop, &TowerInfo::LinkTop},
    {TowerField::LinkBottom, &TowerInfo::LinkBottom}};

void AddText(std::vector<FieldChange>& out, TowerField field, int index, const std::string& before,
             const std::string& after) {
  if (before != after) out.push_back({field, static_cast<int16_t>(index), before, after});
}

void AddNumber(std::vector<FieldChange>& out, TowerField field, int index, int32_t before, int32_t after) {
  if (before != after) out.push_back({field, static_cast<int16_t>(index), {}, {}, before, after});
}

// The text a change names, or nullptr for a number field.
std::string* TextField(TowerInfo& t, const FieldChange& c) {
  // The meaning of Index depends on the field: a room number for room texts, a tile code for
  // Graphic, and unused for tower texts.
  for (const auto& f : RoomTexts)
    if (f.Field == c.Field) return &(t.Rooms[c.Index].*f.Ptr);
  for (const auto& f : TowerTexts)
    if (f.Field == c.Field) return &(t.*f.Ptr);
  if (c.Field == TowerField::Graphic) return &t.NewGraphics[c.Index];
  return nullptr;
}

void SetNumber(TowerInfo& t, const FieldChange& c, int32_t value) {
  // The narrowing casts lose nothing for values DiffFields recorded, as those were read from
  // fields of the same types.
  for (const auto& f : RoomExits)
    if (f.Field == c.Field) t.Rooms[c.Index].*f.Ptr = static_cast<uint8_t>(value);
  if (c.Field == TowerField::Tags) t.Rooms[c.Index].Tags = static_cast<int16_t>(value);
  if (c.Field == TowerField::StartRoom) t.StartRoom = static_cast<int16_t>(value);
}

// Heap memory of a text (short ones live inside the string itself).
std::size_t TextBytes(const std::string& s) {
  // If an empty string has capacity 15, a text with capacity 15 counts 0 bytes and one with
  // capacity 30 counts 31, the terminator included.
  return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

}  // namespace

std::size_t EditStep::Bytes() const {
  std::size_t bytes = sizeof(EditStep) + Cells.capacity() * sizeof(CellChange) + Fields.capacity() * sizeof(FieldChange);
  for (const FieldChange& f : Fields) bytes += TextBytes(f.BeforeText) + TextBytes(f.AfterText);
  return bytes;
}

// Appends to out, so both maps can go into one list, told apart by switchMap. The 16-bit index
// requires TileMap::Size to be at most 65536.
void DiffCells(const TileMap& before, const TileMap& after, bool switchMap, std::vector<CellChange>& out) {
  for (std::size_t i = 0; i < TileMap::Size; ++i)
    if (before.Bytes[i] != after.Bytes[i])
      out.push_back({static_cast<uint16_t>(i), before.Bytes[i], after.Bytes[i], switchMap});
}

void DiffFields(const TowerInfo& before, const TowerInfo& after, std::vector<FieldChange>& out) {
  // Rooms count from 1; entry 0 is not compared. Tower-wide fields are recorded with index 0.
  for (int r = 1; r <= RoomCount; ++r) {
    const RoomInfo &a = before.Rooms[r], &b = after.Rooms[r];
    if (a == b) continue;
    for (const auto& f : RoomTexts) AddText(out, f.Field, r, a.*f.Ptr, b.*f.Ptr);
    AddNumber(out, TowerField::Tags, r, a.Tags, b.Tags);
    for (const auto& f : RoomExits) AddNumber(out, f.Field, r, a.*f.Ptr, b.*f.Ptr);
  }
  AddNumber(out, TowerField::StartRoom, 0, before.StartRoom, after.StartRoom);
  for (const auto& f : TowerTexts) AddText(out, f.Field, 0, before.*f.Ptr, after.*f.Ptr);
  for (int code = 0; code < Tile::PictureCount; ++code)
    AddText(out, TowerField::Graphic, code, before.NewGraphics[code], after.NewGraphics[code]);
}

void ApplyStep(GameState& g, const EditStep& step, bool redo) {
  // Backwards when undoing, so a change made over an earlier one of the same
  // step comes out right.
  const auto cell = [&](const CellChange& c) {
    (c.Switch ? g.SwitchMap : g.RoomMap).Bytes[c.Index] = redo ? c.After : c.Before;
  };
  const auto field = [&](const FieldChange& c) {
    if (std::string* text = TextField(g, c)) *text = redo ? c.AfterText : c.BeforeText;
    else SetNumber(g, c, redo ? c.AfterNumber : c.BeforeNumber);
  };
  if (redo) {
    for (const CellChange& c : step.Cells) cell(c);
    for (const FieldChange& c : step.Fields) field(c);
  } else {
    // If a step held 0 to 5 and then 5 to 7 for one cell, going backwards writes 5 and then 0,
    // while going forwards would end on 5.
    for (auto c = step.Cells.rbegin(); c != step.Cells.rend(); ++c) cell(*c);
    for (auto c = step.Fields.rbegin(); c != step.Fields.rend(); ++c) field(*c);
  }
}

void EditHistory::Push(EditStep step) {
  // A new edit discards the steps that were undone. With five steps, position 3 and the file saved
  // at 5, two are dropped and saved_ is emptied; a save at 3 or earlier stays valid.
  while (steps_.size() > position_) {
    bytes_ -= steps_.back().Bytes();
    steps_.pop_back();
  }
  if (saved_ && *saved_ > position_) saved_.reset();  // the saved state can no longer be reached
  // Spare capacity is given up before the step is counted, because Bytes() measures capacity and
  // not size.
  step.Cells.shrink_to_fit();
  step.Fields.shrink_to_fit();
  bytes_ += step.Bytes();
  steps_.push_back(std::move(step));
  ++position_;
  while (bytes_ > MemoryCap && steps_.size() > 1) DropOldest();
}

// Positions shift down by one: a save at 2 becomes 1, while a save at 0 is lost with the state
// before the first step. Push calls this with all steps applied and at least two held, so
// position_ stays above zero.
void EditHistory::DropOldest() {
  bytes_ -= steps_.front().Bytes();
  steps_.pop_front();
  --position_;
  if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<std::size_t>(*saved_ - 1);
}

// Gives the newest step for changing in place, and notes its size for LastChanged, which must be
// called afterwards. It refuses after an undo, and at the saved position, where a changed step
// would still pass for the file's state.
EditStep* EditHistory::Last() {
  if (position_ == 0 || position_ != steps_.size() || AtSaved()) return nullptr;
  lastBytes_ = steps_.back().Bytes();
  return &steps_.back();
}

void EditHistory::LastChanged() {
  if (steps_.empty()) return;
  bytes_ -= lastBytes_;
  // An emptied step goes altogether; if the file was saved just before it, the history is at its
  // saved position again.
  if (steps_.back().Empty()) {
    steps_.pop_back();
    --position_;
    return;
  }
  lastBytes_ = steps_.back().Bytes();
  bytes_ += lastBytes_;
}

void EditHistory::Clear(bool savedHere) {
  steps_.clear();
  position_ = 0;
  bytes_ = 0;
  saved_ = savedHere ? std::optional<std::size_t>(0) : std::nullopt;
}

}  // namespace nibbet

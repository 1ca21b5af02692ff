#pragma once
// The editor's undo history. Each edit is one step that keeps only what it
// changed: the cells (old and new code) and the fields of the tower and its
// room records (old and new value). Undo puts the old values back, redo the
// new ones. The oldest steps are dropped once the history holds more than
// MemoryCap bytes; it also knows the step the tower file was saved at, so
// the editor can tell whether the tower differs from its file.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "state/Declarations.h"

namespace nibbet {

struct CellChange {
  uint16_t Index;  // into TileMap::Bytes
  uint8_t Before, After;
  bool Switch;  // a cell of SwitchMap, not of RoomMap
};

// A field of the tower's header or of a room record.
enum class TowerField : uint8_t {
  Music, EnterText, ExitText, Tags, ExitTop, ExitLeft, ExitRight, ExitBottom,  // Index: the room
  StartRoom, TowerTitle, EndMessage, LinkTop, LinkBottom,
  Graphic,  // Index: the tile code
};

struct FieldChange {
  TowerField Field;
  int16_t Index;
  // Texts for text fields, numbers for the others.
  std::string BeforeText, AfterText;
  int32_t BeforeNumber = 0, AfterNumber = 0;
};

struct EditStep {
  const char* Name = "";  // "Paint", "Place Doors" ...
  uint8_t Room = 0;       // the room it was made in; 0 for the tower's own fields alone
  std::vector<CellChange> Cells;
  std::vector<FieldChange> Fields;

  bool Empty() const { return Cells.empty() && Fields.empty(); }
  // What the step takes in memory.
  std::size_t Bytes() const;
};

// The differences between two states of a tower, as a step's changes.
void DiffCells(const TileMap& before, const TileMap& after, bool switchMap, std::vector<CellChange>& out);
void DiffFields(const TowerInfo& before, const TowerInfo& after, std::vector<FieldChange>& out);
// Puts a step's old (undo) or new (redo) values into the state.
void ApplyStep(GameState& g, const EditStep& step, bool redo);

class EditHistory {
 public:
  static constexpr std::size_t MemoryCap = 8u << 20;

  // A new step after the current one; the steps that could be redone are gone.
  void Push(EditStep step);
  // The step undo would take back, redo would make again; nullptr when none.
  const EditStep* NextUndo() const { return position_ > 0 ? &steps_[position_ - 1] : nullptr; }
  const EditStep* NextRedo() const { return position_ < steps_.size() ? &steps_[position_] : nullptr; }
  // Moves back or forward over one step and returns it. Only when there is one.
  const EditStep& Undo() { return steps_[--position_]; }
  const EditStep& Redo() { return steps_[position_++]; }
  // The last step, to be merged with what follows (typing a picture name);
  // nullptr when there is none or it cannot change any more (undone, or
  // saved at).
  EditStep* Last();
  // The last step has changed: its size is counted again; emptied, it goes.
  void LastChanged();

  // A new tower or file: no steps. savedHere: the tower is its file's.
  void Clear(bool savedHere);
  // The tower has been saved as it stands.
  void MarkSaved() { saved_ = position_; }
  // Whether the tower stands as it was last saved.
  bool AtSaved() const { return saved_ == position_; }

  std::size_t Size() const { return steps_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Bytes() const { return bytes_; }

 private:
  void DropOldest();

  std::deque<EditStep> steps_;
  std::size_t position_ = 0;            // steps before it are done
  std::optional<std::size_t> saved_ = 0;  // the position of the file; none when no position is
  std::size_t bytes_ = 0;
  std::size_t lastBytes_ = 0;  // the last step's size when Last() handed it out
};

}  // namespace nibbet

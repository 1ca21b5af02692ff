#pragma once
// The tower book: every tower the player can open with what he has done in
// it. The shipped towers come first, in the order the hub leads to them,
// then the player's own towers folders (the per-user one, and the program's
// own where the player may write there, as for a portable game), each file
// once. A tower's record is the one kept under the SHA-256 of its file as it
// is now: a tower edited since it was played is a tower not yet played.
//
// A file that is not a whole tower file is left out. A second tab shows the
// map of the current tower.

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "gfx/PictureBox.h"
#include "platform/ControlModels.h"
#include "state/ProgressFile.h"

namespace nibbet {

struct GameState;
class Platform;

// One tower of the book.
struct TowerBookRow {
  std::string Path;
  std::string File;   // the file's name
  std::string Title;  // as the tower names itself
  int Rooms = 0;      // rooms in use
  bool Played = false;  // there is a record for the file as it is
  int Seen = 0;         // of the rooms in use
  int64_t Finished = 0;
  std::optional<TowerFinish> BestTime, BestSteps;
  bool FinishedUnaided = false;
  std::string LastPlayed;  // UTC, as the record keeps it
};

// The files the book lists, in its order.
std::vector<std::string> TowerBookFiles(const std::string& programFolder, const std::string& userFolder);
// The row of one tower file; nothing when it is not a whole tower file.
std::optional<TowerBookRow> TowerBookRowOf(const std::string& path, const ProgressRecords& records);
// The rows of every file the book lists, in its order.
std::vector<TowerBookRow> TowerBookRows(const std::string& programFolder, const std::string& userFolder,
                                        const ProgressRecords& records);

// The columns, the texts under them ("-" where a tower never played has no
// value; an unaided best marked "*") and the row's order under a column
// (Sort, below).
enum TowerBookColumn { BookTitle, BookFile, BookSeen, BookRooms, BookFinished, BookBestTime, BookBestSteps,
                       BookLastPlayed, BookColumnCount };
extern const char* const TowerBookHeaders[BookColumnCount];
std::vector<std::string> TowerBookCells(const TowerBookRow& row);
// A time in ticks of the 50 ms clock as m:ss.s.
std::string TicksText(int64_t ticks);
// "2026-12-18T13:46:21Z" as "2026-12-18 13:46"; any other text as it is.
std::string PlayedText(const std::string& utc);

// The rows as JSON objects {"title", "file", "seen", "rooms", "finished",
// "bestTicks", "bestSteps", "unaided"}, null where a tower never played has
// no value; "unaided": finished unaided at least once.
nlohmann::ordered_json TowerBookJson(const std::vector<TowerBookRow>& rows);

class frmTowerBook {
 public:
  static constexpr int ClientWidth = 720;
  static constexpr int ClientHeight = 400;
  enum Tabs { TowersTab, MapTab };

  // records gives the progress as it is now; play is asked to play a tower
  // file and says whether it does (the player may keep his game instead).
  frmTowerBook(const GameState& g, Platform& platform, const std::string& programFolder,
               std::function<const ProgressRecords&()> records, std::function<bool(const std::string&)> play);
  frmTowerBook(const frmTowerBook&) = delete;
  frmTowerBook& operator=(const frmTowerBook&) = delete;

  WindowState Window;  // "Tower Book", hidden until opened
  TableBox lstTowers;  // the rows as shown
  PictureBox Map;      // the current tower's rooms, as tall as the tallest map
  int Tab = TowersTab;
  // What a drawing of the map filled: Map's top Height rows, the current
  // room's top at FocusY (-1: not drawn).
  struct MapExtent {
    int Height = 0;
    int FocusY = -1;
  };
  // Draws the current tower's map into Map (and touches it); it runs each
  // time the map tab is shown and, while it shows, as rooms are entered.
  std::function<MapExtent(PictureBox&)> DrawMap;
  MapExtent MapDrawn;
  // The mirror's: Map has been drawn anew (its extent may have changed).
  std::function<void()> OnMapDrawn;
  // Draws the map again when the window shows it; nothing otherwise.
  void RefreshMap();

  std::vector<TowerBookRow> Rows;  // as shown; empty until first opened

  // Towers > Tower Book (Ctrl+B) and Tower Map (F10): open the window, or
  // bring it up, on that tab with the rows read anew.
  void Show();
  void ShowMap();
  // Reads the folders and the progress again, keeping the order and the
  // row picked (else the current tower's).
  void Refresh();
  // Orders the rows by a column: numbers as numbers, texts without regard
  // to case, dashes last either way; the same column again turns the order
  // round. Ties keep the book's own order.
  void Sort(int column);
  // Plays the row's tower (a double-click or Enter); the window closes
  // when the game takes it.
  void Play(int row);
  // The user changed tabs.
  void SetTab(int tab);
  // The window's close box or Esc.
  void Close();

 private:
  void Open(int tab);
  void DrawMapNow();
  void ShowRows(const std::string& picked);

  const GameState& g_;
  Platform& platform_;
  const std::string programFolder_;
  std::function<const ProgressRecords&()> records_;
  std::function<bool(const std::string&)> play_;
  std::vector<TowerBookRow> listed_;  // in the book's own order
  int sortColumn_ = -1;
  bool descending_ = false;
};

}  // namespace nibbet

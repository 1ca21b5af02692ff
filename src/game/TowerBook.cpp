/*
 * Lists the towers a player can choose, each with its progress, and shows them in a sortable table
 * beside a map tab. TowerBookFiles gathers the paths, TowerBookRowOf parses each file and joins it
 * with the player's record, and TowerBookCells or TowerBookJson turns the rows into output. In the
 * window, Refresh reads everything anew into listed_, and ShowRows copies that into Rows in the
 * sorted order. Rows must match the list control line by line, because Play and Sort use the
 * control's row number as an index into it.
 */
#include "game/TowerBook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

#include "gfx/TowerMap.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/ProgramPaths.h"
#include "state/TowerCheck.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace fs = std::filesystem;

namespace {

// The hub's towers in the order it leads to them: the training, the three
// episodes, the start tower the hub stands in.
constexpr const char* ShippedTowers[] = {"Nibbet3T.nbt", "Nibbet3E1.nbt", "Nibbet3E2.nbt", "Nibbet3E3.nbt",
                                         "start.nbt"};

// The characters are taken as unsigned char because tolower is undefined for negative values,
// which a plain char can hold for non-ASCII letters.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}

bool IsTowerFileName(const fs::path& name) {
  return SameNameIgnoringCase(name.extension().string(), ".nbt");
}

// The tower files of a folder, by name.
std::vector<std::string> TowerFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // With error codes nothing is thrown here: a missing folder gives an empty list, and an error on
  // the way ends the loop with the files found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so that one file whose type cannot be read is skipped without ending the
    // loop.
    std::error_code kind;
    if (IsTowerFileName(it->path().filename()) && it->is_regular_file(kind)) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return LessIgnoringCase(fs::path(a).filename().string(), fs::path(b).filename().string());
  });
  return files;
}

// The map is one room wide and as tall as a tower of rooms all in use.
constexpr int MapHeight = TowerMap::HeightFor(RoomCount);

// What a column sorts by: a number, or a text; nothing for a dash.
struct SortKey {
  bool Dash = true;
  int64_t Number = 0;
  std::string Text;
};

// An empty text counts as a dash. A tower played but never finished sorts as 0 in the Finished
// column, while one never played is a dash there.
SortKey KeyOf(const TowerBookRow& row, int column) {
  const auto number = [](int64_t n) { return SortKey{false, n, {}}; };
  const auto text = [](const std::string& t) { return SortKey{t.empty(), 0, t}; };
  switch (column) {
    case BookTitle: return text(row.Title);
    case BookFile: return text(row.File);
    case BookSeen: return number(row.Seen);
    case BookRooms: return number(row.Rooms);
    case BookFinished: return row.Played ? number(row.Finished) : SortKey{};
    case BookBestTime: return row.BestTime ? number(row.BestTime->Ticks) : SortKey{};
    case BookBestSteps: return row.BestSteps ? number(row.BestSteps->Steps) : SortKey{};
    case BookLastPlayed: return text(row.LastPlayed);  // ISO dates sort as texts
    default: return {};
  }
}

// A star marks a best result reached unaided, as in "2:03.4*".
std::string FinishText(const std::optional<TowerFinish>& finish, const std::string& value) {
  if (!finish) return "-";
  return finish->Unaided ? value + "*" : value;
}

}  // namespace

// TowerBookCells lists its texts in this same order; a column added or moved must change in both,
// and in KeyOf.
const char* const TowerBookHeaders[BookColumnCount] = {"Title",    "File",      "Seen",       "Rooms",
                                                       "Finished", "Best time", "Best steps", "Last played"};

// Shipped towers come first, then the player's own folder, then the program's towers folder if the
// player writes there. That last scan meets the shipped files again, and the set of real paths
// drops them.
std::vector<std::string> TowerBookFiles(const std::string& programFolder, const std::string& userFolder) {
  std::vector<std::string> files;
  std::set<std::string> listed;  // real paths
  const auto add = [&](const std::string& path) {
    std::error_code ec;
    // canonical fails for a file that does not exist, so a missing shipped tower is left out. It
    // also resolves links, so a file reached by two paths is listed once, under the path met
    // first.
    const fs::path real = fs::canonical(path, ec);
    if (!ec && fs::is_regular_file(real, ec) && listed.insert(real.string()).second) files.push_back(path);
  };
  const std::string shipped = TowersFolder(programFolder);
  for (const char* name : ShippedTowers) add(ResolveCaseInsensitive(shipped + name));
  std::vector<std::string> own;
  if (!userFolder.empty()) own.push_back(JoinPath(userFolder, "towers"));
  if (PlayerWritesInProgramFolder(programFolder, "towers")) own.push_back(shipped);
  for (const std::string& folder : own)
    for (const std::string& path : TowerFilesIn(folder)) add(path);
  return files;
}

// Gives no row for a file that cannot be read or parsed. ReadFileBytes returns an error code, so
// true there means failure.
std::optional<TowerBookRow> TowerBookRowOf(const std::string& path, const ProgressRecords& records) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(path, bytes, MaxTowerFileSize)) return std::nullopt;
  auto map = std::make_unique<TileMap>();
  TowerInfo info;
  if (!ParseTower(bytes, *map, info)) return std::nullopt;
  TowerBookRow row;
  row.Path = path;
  row.File = fs::path(path).filename().string();
  row.Title = info.TowerTitle;
  // Indexed by room number, 1..RoomCount; slot 0 stays unused.
  std::array<bool, RoomCount + 1> inUse{};
  for (int room = 1; room <= RoomCount; ++room) {
    inUse[static_cast<std::size_t>(room)] = !IsUnusedRoom(*map, info, room);
    row.Rooms += inUse[static_cast<std::size_t>(room)];
  }
  // The record is found by the file's bytes and not its path: a renamed or moved tower keeps its
  // progress, and identical copies share it.
  const auto found = records.Towers.find(TowerKey(bytes));
  if (found == records.Towers.end()) return row;
  const TowerRecord& record = found->second;
  row.Played = true;
  // A room nobody built does not count, as the map leaves it out.
  for (const int room : record.RoomsSeen)
    row.Seen += room >= 1 && room <= RoomCount && inUse[static_cast<std::size_t>(room)];
  row.Finished = record.Finished;
  row.BestTime = record.BestTime;
  row.BestSteps = record.BestSteps;
  row.FinishedUnaided = record.FinishedUnaided();
  row.LastPlayed = record.LastPlayed;
  return row;
}

// Files that TowerBookRowOf refuses drop out silently; the rest keep the order of TowerBookFiles.
std::vector<TowerBookRow> TowerBookRows(const std::string& programFolder, const std::string& userFolder,
                                        const ProgressRecords& records) {
  std::vector<TowerBookRow> rows;
  for (const std::string& path : TowerBookFiles(programFolder, userFolder))
    if (auto row = TowerBookRowOf(path, records)) rows.push_back(std::move(*row));
  return rows;
}

// An odd last tick is dropped, and minutes run on past 60. 2469 ticks are 1234 tenths: 1234 / 600
// = 2 minutes, the remaining 34 tenths are 3 seconds and 4 tenths, so the text is "2:03.4".
std::string TicksText(int64_t ticks) {
  const int64_t tenths = ticks / 2;  // a tick is 50 ms
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths % 600 / 10), static_cast<long long>(tenths % 10));
  return text;
}

std::string PlayedText(const std::string& utc) {
  // 2026-12-18T13:46:21Z
  if (utc.size() < 16 || utc[10] != 'T' || utc[13] != ':') return utc;
  // The example above becomes "2026-12-18 13:46": seconds are cut and the time stays in UTC. The
  // length test before this keeps both substr calls in range; a text of another shape is returned
  // as it is.
  return utc.substr(0, 10) + " " + utc.substr(11, 5);
}

// Seen and Rooms show numbers even for a tower never played. Arguments are evaluated before
// FinishText can return its dash, so each best value is tested here before it is dereferenced.
std::vector<std::string> TowerBookCells(const TowerBookRow& row) {
  const auto played = [&](const std::string& text) { return row.Played ? text : std::string("-"); };
  return {row.Title,
          row.File,
          std::to_string(row.Seen),
          std::to_string(row.Rooms),
          played(std::to_string(row.Finished)),
          FinishText(row.BestTime, row.BestTime ? TicksText(row.BestTime->Ticks) : ""),
          FinishText(row.BestSteps, row.BestSteps ? std::to_string(row.BestSteps->Steps) : ""),
          played(row.LastPlayed.empty() ? "-" : PlayedText(row.LastPlayed))};
}

// Where the table shows a dash for a missing result, this gives null, and times stay in ticks. The
// ordered type keeps the keys as written.
nlohmann::ordered_json TowerBookJson(const std::vector<TowerBookRow>& rows) {
  using Json = nlohmann::ordered_json;
  Json out = Json::array();
  for (const TowerBookRow& row : rows) {
    const auto played = [&](Json value) { return row.Played ? value : Json(); };
    out.push_back({{"title", row.Title},
                   {"file", row.File},
                   {"seen", row.Seen},
                   {"rooms", row.Rooms},
                   {"finished", played(row.Finished)},
                   {"bestTicks", row.BestTime ? Json(row.BestTime->Ticks) : Json()},
                   {"bestSteps", row.BestSteps ? Json(row.BestSteps->Steps) : Json()},
                   {"unaided", played(row.FinishedUnaided)}});
  }
  return out;
}

frmTowerBook::frmTowerBook(const GameState& g, Platform& platform, const std::string& programFolder,
                           std::function<const ProgressRecords&()> records,
                           std::function<bool(const std::string&)> play)
    : Map(TowerMap::Width, MapHeight),
      g_(g),
      platform_(platform),
      programFolder_(programFolder),
      records_(std::move(records)),
      play_(std::move(play)) {
  Window.Caption = "Tower Book";
  Window.ClientWidth = ClientWidth;
  Window.ClientHeight = ClientHeight;
  lstTowers.Name = "lstTowers";
  lstTowers.Columns.assign(std::begin(TowerBookHeaders), std::end(TowerBookHeaders));
  // Numbers line up on their last digit.
  lstTowers.Aligns.assign(BookColumnCount, TextAlign::Right);
  lstTowers.Aligns[BookTitle] = lstTowers.Aligns[BookFile] = lstTowers.Aligns[BookLastPlayed] = TextAlign::Left;
  // Both handlers capture this, so the form must stay at the address where it was built.
  lstTowers.ColumnClick = [this](int column) { Sort(column); };
  lstTowers.DblClick = [this](int row) { Play(row); };
}

void frmTowerBook::Show() { Open(TowersTab); }
void frmTowerBook::ShowMap() { Open(MapTab); }

// The list is filled and the map drawn before the window appears; SetTab draws without asking
// whether the window is visible.
void frmTowerBook::Open(int tab) {
  Refresh();
  Tab = -1;  // so that SetTab draws the map even when its tab is shown already
  SetTab(tab);
  Window.SetVisible(true);
}

void frmTowerBook::Refresh() {
  // The choice is remembered by path, since a row number may mean another tower after the reload.
  // With nothing selected, the tower in the game state is picked.
  const std::string picked =
      lstTowers.Selected >= 0 && lstTowers.Selected < static_cast<int>(Rows.size())
          ? Rows[static_cast<std::size_t>(lstTowers.Selected)].Path
          : g_.TowerFile;
  // Stands in when no records callback is set; being static, it can be passed by reference without
  // a copy.
  static const ProgressRecords none;
  listed_ = TowerBookRows(programFolder_, platform_.UserDataFolder(), records_ ? records_() : none);
  ShowRows(picked);
}

void frmTowerBook::Sort(int column) {
  if (column < 0 || column >= BookColumnCount) return;
  // Must be set before sortColumn_ changes. Clicking a new column sorts ascending, and each
  // further click on it flips the direction.
  descending_ = column == sortColumn_ && !descending_;
  sortColumn_ = column;
  const int selected = lstTowers.Selected;
  // This makes a copy of the path, which ShowRows needs: it clears Rows before it compares picked.
  ShowRows(selected >= 0 && selected < static_cast<int>(Rows.size()) ? Rows[static_cast<std::size_t>(selected)].Path
                                                                      : std::string());
}

// Until a column is chosen, sortColumn_ is negative and the rows keep the order of TowerBookFiles.
// Sorting works on indexes, so listed_ itself stays in that order for the next sort.
void frmTowerBook::ShowRows(const std::string& picked) {
  std::vector<std::size_t> order(listed_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (sortColumn_ >= 0) {
    std::vector<SortKey> keys;
    for (const TowerBookRow& row : listed_) keys.push_back(KeyOf(row, sortColumn_));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const SortKey &x = keys[a], &y = keys[b];
      // Decided before the swap for descending order, so dashes stay at the bottom both ways. Two
      // dashes compare as equal, and the stable sort leaves them in listed order.
      if (x.Dash || y.Dash) return !x.Dash && y.Dash;
      if (descending_) std::swap(a, b);
      // Fetched again because a and b may have been swapped, while x and y still refer to the old
      // pair.
      const SortKey &p = keys[a], &q = keys[b];
      // A number column leaves every Text empty and a text column leaves every Number 0, so one
      // expression serves both.
      return p.Number != q.Number ? p.Number < q.Number : LessIgnoringCase(p.Text, q.Text);
    });
  }
  Rows.clear();
  std::vector<std::vector<std::string>> cells;
  int selected = -1;
  for (const std::size_t i : order) {
    // Rows.size() is the index this row is about to get, so the test must come before push_back.
    if (selected < 0 && !picked.empty() && SamePath(listed_[i].Path, picked)) selected = static_cast<int>(Rows.size());
    Rows.push_back(listed_[i]);
    cells.push_back(TowerBookCells(listed_[i]));
  }
  // A picked tower that is gone falls back to the first row; an empty list keeps -1.
  if (selected < 0 && !Rows.empty()) selected = 0;
  lstTowers.SetRows(std::move(cells), selected, sortColumn_, descending_);
}

void frmTowerBook::Play(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size()) || !play_) return;
  lstTowers.Select(row);
  // Copied: playing may open the book anew.
  const std::string path = Rows[static_cast<std::size_t>(row)].Path;
  // The book stays open when play_ returns false.
  if (play_(path)) Close();
}

void frmTowerBook::SetTab(int tab) {
  if (tab != TowersTab && tab != MapTab) return;
  // Choosing the tab already shown does not redraw the map.
  if (Tab == tab) return;
  Tab = tab;
  Window.Changed();
  if (Tab == MapTab) DrawMapNow();
}

// Only hides the window; the sort column and direction are kept for the next Open.
void frmTowerBook::Close() { Window.SetVisible(false); }

// Skipping a hidden map loses nothing, since Open and a change to the map tab both draw it anew.
void frmTowerBook::RefreshMap() {
  if (Window.Visible && Tab == MapTab) DrawMapNow();
}

void frmTowerBook::DrawMapNow() {
  if (!DrawMap) return;
  // Stored before OnMapDrawn is called, so that the listener finds the new result.
  MapDrawn = DrawMap(Map);
  if (OnMapDrawn) OnMapDrawn();
}

}  // namespace nibbet

// nibbet3-tower: looks into tower files and turns them into text sources
// and back. See Usage for the commands and exit codes.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/TowerBook.h"
#include "state/LegacyImport.h"
#include "state/ProgressFile.h"
#include "state/ProgramPaths.h"
#include "state/TowerCheck.h"
#include "state/TowerFile.h"
#include "state/TowerText.h"

namespace {

using namespace nibbet;

// Usage prints these numbers as the tool's contract, so the two must change together. The check
// command gives 1 and 2 meanings of its own: findings, and a file that is not a readable tower.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitIncomplete = 3;

constexpr const char* Usage =
    "usage: nibbet3-tower info FILE.nbt\n"
    "       nibbet3-tower export FILE.nbt OUT.txt\n"
    "       nibbet3-tower build SRC.txt OUT.nbt\n"
    "       nibbet3-tower import ascii|nb2 IN OUT.nbt\n"
    "       nibbet3-tower check FILE.nbt [--json]\n"
    "       nibbet3-tower progress [--data-folder DIR] [--json]\n"
    "\n"
    "info    prints the tower as one JSON object, with \"playable\" and \"warnings\"\n"
    "export  writes the tower as a text source that build turns back into the same file\n"
    "build   compiles a text source into a tower file\n"
    "import  turns a tower of an older text format (an ASCII tower, or a Nibbet 2\n"
    "        tower) into a tower file, as the editor's Open ASCII/NB2 Tower does;\n"
    "        what the format does not hold is left empty\n"
    "check   lists what keeps the tower from being played as meant (rooms that\n"
    "        cannot be reached, exits into walls, missing files the tower names\n"
    "        in the towers, midi and PICS folders beside this program ...), one\n"
    "        line each, or as one JSON object with --json\n"
    "progress prints the game's Tower Book: the shipped towers and the player's\n"
    "        own, with the rooms seen, finishes and best time and steps (* for a\n"
    "        best without help) kept in DIR/progress.json (DIR: the player's data\n"
    "        folder, $XDG_DATA_HOME/nibbet3 or ~/.local/share/nibbet3), or with\n"
    "        --json as a JSON array, null where a tower was never played\n"
    "\n"
    "exit codes: 0 done; 1 a file could not be read or written, or a source or\n"
    "tower is malformed; 2 wrong arguments; 3 (info) the tower file ends before\n"
    "its last field: what it holds is printed, and it is not playable.\n"
    "check: 0 nothing found, 1 findings, 2 the file is not a readable tower\n"
    "progress: 1 the progress file cannot be read or is damaged\n";

// Returns the exit code so that a command can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "nibbet3-tower: " << message << "\n";
  return ExitFailed;
}

// Reads with the game's own cap for the kind of file, so the tool stops
// where the game would.
bool ReadInput(const std::string& path, std::size_t limit, std::vector<uint8_t>& bytes, std::string& error) {
  // The error text is set only on failure. Check relies on this: an empty error after a failed
  // step tells it that reading worked and parsing did not.
  if (const std::error_code ec = ReadFileBytes(path, bytes, limit)) {
    error = path + ": " + ec.message();
    return false;
  }
  return true;
}

// Same contract as ReadInput: true on success, otherwise false with the path and the system's
// message in error.
bool WriteOutput(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  if (const std::error_code ec = ReplaceFileBytes(path, bytes)) {
    error = path + ": " + ec.message();
    return false;
  }
  return true;
}

// File names are bytes and tower texts may hold anything: bytes that are
// not UTF-8 come out as U+FFFD rather than stopping the output.
template <class Json>
std::string JsonText(const Json& json) {
  // Indent -1 puts everything on one line, and the false leaves non-ASCII characters as they are
  // instead of escaping them. The template serves both the sorted and the ordered JSON type.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

nlohmann::json RoomJson(const TileMap& map, const RoomInfo& room, int r) {
  // Tiles are listed row by row from the top left. Map coordinates start at 1 while the array
  // starts at 0, so cell (x, y) is at (y - 1) * RoomSide + x - 1.
  std::vector<int> tiles;
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) tiles.push_back(map(x, y, r));
  return {{"music", room.Music},         {"enterText", room.EnterText}, {"exitText", room.ExitText},
          {"tags", room.Tags},           {"exitTop", room.ExitTop},     {"exitLeft", room.ExitLeft},
          {"exitRight", room.ExitRight}, {"exitBottom", room.ExitBottom}, {"tiles", tiles}};
}

// Prints what could be parsed even when the file is cut short; only the exit code, the warnings
// and "playable" tell the difference.
int Info(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadInput(path, MaxTowerFileSize, bytes, error)) return Fail(error);
  TileMap map;
  TowerInfo info;
  std::size_t used = 0;
  const bool complete = ParseTowerPrefix(bytes, map, info, &used);
  const int markers = CountSpawnMarkers(map);
  std::vector<std::string> warnings;
  if (!complete)
    warnings.push_back("the file ends after " + std::to_string(bytes.size()) + " bytes, before its last field");
  const std::vector<std::string> more = TowerWarnings(map, info);
  warnings.insert(warnings.end(), more.begin(), more.end());
  // Bytes left over after a whole tower are only a warning: if 1000 of 1004 bytes are used, it
  // reports 4 ignored bytes and the exit code stays 0.
  if (complete && used < bytes.size())
    warnings.push_back(std::to_string(bytes.size() - used) + " bytes after the end message are ignored");

  nlohmann::json rooms = nlohmann::json::array();
  // Rooms count from 1, so info.Rooms[0] is skipped and room r is element r - 1 of the JSON array.
  for (int r = 1; r <= RoomCount; ++r) rooms.push_back(RoomJson(map, info.Rooms[r], r));
  // This JSON type sorts its keys, so the output is in alphabetical order, not in the order
  // written here. Warnings do not affect "playable", which needs a complete file and no more than
  // MaxSpawnMarkers markers.
  const nlohmann::json out = {
      {"title", info.TowerTitle},
      {"startRoom", info.StartRoom},
      {"linkTop", info.LinkTop},
      {"linkBottom", info.LinkBottom},
      {"endMessage", info.EndMessage},
      {"fileVersion", info.FileVersion},
      {"newGraphics", std::vector<std::string>(info.NewGraphics.begin(), info.NewGraphics.end())},
      {"rooms", rooms},
      {"spawnMarkers", markers},
      {"playable", complete && markers <= MaxSpawnMarkers},
      {"warnings", warnings},
  };
  std::cout << JsonText(out) << "\n";
  return complete ? ExitOk : ExitIncomplete;
}

int Export(const std::string& path, const std::string& outPath) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadInput(path, MaxTowerFileSize, bytes, error)) return Fail(error);
  TowerSource tower;
  // Stricter than Info: a cut-off tower is refused before anything is written, since a text source
  // made from it could not build the same file.
  if (!TowerSourceFromFile(bytes, tower))
    return Fail(path + ": not a whole tower file (it ends before its last field)");
  const std::string text = PrintTowerText(tower);
  // The span only views the characters of text, so text has to outlive the call.
  if (!WriteOutput(outPath, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error))
    return Fail(error);
  return ExitOk;
}

int Build(const std::string& sourcePath, const std::string& outPath) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadInput(sourcePath, MaxTowerTextSize, bytes, error)) return Fail(error);
  TowerSource tower;
  try {
    // Parsing finishes before the output is touched, so a faulty source leaves an existing tower
    // file as it was. Errors are printed as path:line: message, the form compilers use.
    tower = ParseTowerText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const TowerTextError& e) {
    std::cerr << sourcePath << ":" << e.Line << ": " << e.what() << "\n";
    return ExitFailed;
  }
  if (!WriteOutput(outPath, TowerSourceToFile(tower), error)) return Fail(error);
  return ExitOk;
}

int Import(const std::string& format, const std::string& inPath, const std::string& outPath) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadInput(inPath, MaxLegacyFileSize, bytes, error)) return Fail(error);
  // Writing the tower file over the file it comes from would lose the original.
  if (SamePath(inPath, outPath)) return Fail(outPath + ": the tower file would replace the file it is read from");
  auto tower = std::make_unique<LegacyTower>();
  LegacyImportError why;
  // Only "ascii" and "nb2" get past main, so anything other than "ascii" is taken as nb2 here. A
  // new format needs a change in both places.
  const bool ok = format == "ascii" ? ImportAsciiTower(bytes, *tower, &why) : ImportNb2Tower(bytes, *tower, &why);
  if (!ok) {
    std::cerr << inPath << ":" << why.Line << ": " << why.What << "\n";
    return ExitFailed;
  }
  // Set after the import, so whatever version the importer left does not reach the file.
  tower->Info.FileVersion = 3;
  if (!WriteOutput(outPath, SerializeTower(tower->Map, tower->Info), error)) return Fail(error);
  return ExitOk;
}

// The folder of this program: the game's folder, with its towers, midi and PICS.
std::string ProgramFolder() {
  std::error_code ec;
  // On Linux this link names the running executable, so the result does not depend on the current
  // folder or on how the tool was called. If it cannot be read, the current folder is used.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Installed, the tool finds the game's data where the game does.
  return GameDataFolder(ec ? std::string(".") : self.parent_path().string());
}

// The player's own data folder, where the game looks for the towers and
// pictures an author adds to an installed game: the same place the game
// takes ($XDG_DATA_HOME/nibbet3, else ~/.local/share/nibbet3).
std::string PlayerDataFolder() {
  // Only an absolute path is accepted: "/data" gives "/data/nibbet3", while "data" or an empty
  // value falls through to HOME. With no usable HOME the result is empty, which Progress treats as
  // having no progress file.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return std::string(data) + "/nibbet3";
  const char* home = std::getenv("HOME");
  return home && home[0] ? std::string(home) + "/.local/share/nibbet3" : std::string();
}

int Check(const std::string& path, bool json) {
  std::vector<uint8_t> bytes;
  std::string error;
  TowerSource tower;
  // The second test runs only if the read succeeded. A read failure fills error, and a parse
  // failure leaves it empty, which selects the message below.
  if (!ReadInput(path, MaxTowerFileSize, bytes, error) || !TowerSourceFromFile(bytes, tower)) {
    std::cerr << "nibbet3-tower: " << (error.empty() ? path + ": not a whole tower file" : error) << "\n";
    // Not ExitFailed, because for this command 1 means that findings were listed.
    return ExitUsage;
  }
  const std::vector<TowerFinding> findings = CheckTower(tower.Map, tower.Info, ProgramFolder(), PlayerDataFolder());
  if (json) {
    // The ordered type keeps keys in the order written, so each finding starts with its room.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TowerFinding& f : findings) list.push_back({{"room", f.Room}, {"x", f.X}, {"y", f.Y}, {"text", f.Text}});
    std::cout << JsonText(nlohmann::ordered_json{{"file", path}, {"findings", list}}) << "\n";
  } else if (findings.empty()) {
    std::cout << path << ": nothing found\n";
  } else {
    // Room 0 and X 0 mean that the finding has no such place. Room 3 with cell 5, 7 prints "FILE:
    // room 3 cell 5 7: text", room 3 alone prints "FILE: room 3: text", and without a room it is
    // "FILE: text".
    for (const TowerFinding& f : findings) {
      std::cout << path << ": ";
      if (f.Room > 0) std::cout << "room " << f.Room;
      if (f.X > 0) std::cout << " cell " << f.X << " " << f.Y;
      std::cout << (f.Room > 0 ? ": " : "") << f.Text << "\n";
    }
  }
  return findings.empty() ? ExitOk : ExitFailed;
}

// The book's table as text: a column each, as wide as its widest cell.
void PrintBook(const std::vector<TowerBookRow>& rows) {
  // The headings are the first line, so they count towards the column widths like any other cell.
  std::vector<std::vector<std::string>> lines{{std::begin(TowerBookHeaders), std::end(TowerBookHeaders)}};
  for (const TowerBookRow& row : rows) lines.push_back(TowerBookCells(row));
  // Widths in characters: a UTF-8 character's continuation bytes take no room.
  const auto width = [](const std::string& text) {
    // Counts the bytes that start a character: "é" is C3 A9, and A9 is a continuation byte, so its
    // width is 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  // There is one width for each heading column, so a row must not have more cells than
  // BookColumnCount, or the loop below would write past the end.
  std::vector<std::size_t> widths(BookColumnCount, 0);
  for (const auto& line : lines)
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], width(line[c]));
  for (const auto& line : lines) {
    std::string text;
    for (std::size_t c = 0; c < line.size(); ++c) {
      text += line[c];
      // Pads to the widest cell plus two spaces: a 4-character cell in a column 6 wide gets 4. The
      // subtraction cannot go below zero, as the width is the maximum over all lines. The last
      // column gets no padding, so lines have no trailing spaces.
      if (c + 1 < line.size()) text += std::string(widths[c] - width(line[c]) + 2, ' ');
    }
    std::cout << text << "\n";
  }
}

int Progress(const std::string& dataFolder, bool json) {
  // Read only: a damaged file is the game's to set aside, not the tool's.
  ProgressRecords records;
  std::vector<uint8_t> bytes;
  const std::string path = dataFolder.empty() ? std::string() : ProgressFilePath(dataFolder);
  // An unknown data folder is turned into the same error as a missing file. That error is not a
  // failure: the records stay empty and the towers are listed as never played. Other read errors
  // end the command.
  const std::error_code ec = path.empty() ? std::make_error_code(std::errc::no_such_file_or_directory)
                                          : ReadFileBytes(path, bytes, MaxProgressFileSize);
  if (ec && ec != std::errc::no_such_file_or_directory) return Fail(path + ": " + ec.message());
  std::string why;
  // Parses only what was actually read; with no file, bytes is empty and would not be valid JSON.
  if (!ec &&
      !ProgressFromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), records, &why))
    return Fail(path + ": damaged: " + why);
  const std::vector<TowerBookRow> rows = TowerBookRows(ProgramFolder(), dataFolder, records);
  if (json) std::cout << JsonText(TowerBookJson(rows)) << "\n";
  else PrintBook(rows);
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program name, so args[0] is the command. Each test below also checks the
  // argument count, and whatever matches none of them ends at the usage text.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "info") return Info(args[1]);
  if (args.size() == 3 && args[0] == "export") return Export(args[1], args[2]);
  if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
  if (args.size() == 4 && args[0] == "import" && (args[1] == "ascii" || args[1] == "nb2"))
    return Import(args[1], args[2], args[3]);
  // Without the last condition, "check --json" with no file would take the option for a file name.
  if (args.size() == 2 && args[0] == "check" && args[1] != "--json") return Check(args[1], false);
  // The comparison of the two tests is true when exactly one argument is "--json". Given twice, or
  // not at all, it falls through to the usage text.
  if (args.size() == 3 && args[0] == "check" && (args[1] == "--json") != (args[2] == "--json"))
    return Check(args[1] == "--json" ? args[2] : args[1], true);  // the option on either side of the file
  if (!args.empty() && args[0] == "progress") {
    std::string dataFolder = PlayerDataFolder();
    bool json = false, ok = true;
    // The folder option takes the next argument whatever it is, and the last one given wins.
    // Without a value it clears ok, as an unknown argument does, and the usage text follows.
    for (std::size_t i = 1; i < args.size() && ok; ++i) {
      if (args[i] == "--json") json = true;
      else if (args[i] == "--data-folder" && i + 1 < args.size()) dataFolder = args[++i];
      else ok = false;
    }
    if (ok) return Progress(dataFolder, json);
  }
  // Help that was asked for goes to standard output with code 0; the same text after wrong
  // arguments goes to standard error with code 2.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << Usage;
    return ExitOk;
  }
  std::cerr << Usage;
  return ExitUsage;
}

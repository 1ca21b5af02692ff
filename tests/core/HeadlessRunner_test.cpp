/*
 * Drives the game without a window by writing towers and a command script into a temporary folder,
 * running RunHeadless over them and checking what comes back. RunScript is the path the tests
 * share: it saves the script, runs it and turns each output line into one JSON document, so the
 * nth dump command is found at index n - 1. Answers to dialogs stand in the script before the
 * command that opens the dialog, because the dialog takes its answer while that command runs. A
 * test first checks the exit code, then the number of dumps, and only then indexes into them. Time
 * is virtual and moves by the script's ms and tick commands, a tick being 50 ms.
 */
#include "game/HeadlessRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "editor/Recovery.h"
#include "state/ProgramPaths.h"

namespace nibbet::test {
namespace {

// Code is what RunHeadless returned: the tests expect 0 for a script that ran or quit the game,
// and 1 for one with an error. Dumps keeps the order of the output, and Errors is the whole error
// stream, which assertions print when a run fails unexpectedly.
struct RunResult {
  int Code;
  std::vector<nlohmann::json> Dumps;
  std::string Errors;
};

// Runs one script to its end. The tower becomes the command line, empty for the folder's own start
// tower. The options come by value, so the caller's copy keeps its fields. The script file has the
// same name on each call, so a second run in the same folder overwrites the first script, while
// towers and other files stay for it.
RunResult RunScript(TempProgramFolder& folder, const std::string& script, const std::string& tower = "",
                    HeadlessOptions options = {}) {
  const std::string path = folder / "script.txt";
  // The stream is a temporary and closes at the end of this statement, so the text is flushed to
  // disk before RunHeadless reads the file.
  std::ofstream(path) << script;
  options.ScriptPath = path;
  options.CommandLine = tower;
  // A test that needs the program in a subfolder sets ProgramFolder itself; the script still lies
  // in the outer temporary folder.
  if (options.ProgramFolder.empty()) options.ProgramFolder = folder.Path.string();
  std::ostringstream out, err;
  // Braced initialisers are evaluated from left to right, so err.str() is read after RunHeadless
  // has written its errors. With parentheses around the arguments that order would not be
  // guaranteed.
  RunResult r{RunHeadless(options, out, err), {}, err.str()};
  std::istringstream lines(out.str());
  // A line that is not complete JSON makes parse throw, which fails the test. The runner must
  // therefore write each dump on a single line and nothing else to this stream.
  for (std::string line; std::getline(lines, line);) r.Dumps.push_back(nlohmann::json::parse(line));
  return r;
}

TEST(HeadlessRunner, DumpsTheStateAfterStartUpAndCommands) {
  TempProgramFolder folder;
  TileMap map;
  // The map's indices are column, row and room, counted from 1. Room 2 is also the start room
  // given to WriteTower below, so the key shows up in the first dump.
  map(3, 4, 2) = Tile::Key;
  WriteTower(folder / "towers/start.nbt", "Runner Tower", 2, map);
  WriteTower(folder / "towers/other.nbt", "Other", 7);
  // The answer with the path of the second tower comes before mloadtow, which opens the file
  // dialog. The two ticks after it give the game time to load before the last dump.
  const RunResult r = RunScript(folder,
                                "# start-up state\n"
                                "dump\n"
                                "menu msound   # sound off\n"
                                "ms 100\n"
                                "dump\n"
                                "answer " + (folder / "towers/other.nbt") + "\n"
                                "menu mloadtow\n"
                                "tick 2\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 3u);
  const auto& first = r.Dumps[0];
  EXPECT_EQ(first["CurRoom"], 2);
  EXPECT_EQ(first["TowerTitle"], "Runner Tower");
  EXPECT_EQ(first["Life"], 10);
  EXPECT_EQ(first["message"], "Runner Tower Loaded.");
  EXPECT_EQ(first["options"]["msound"], true);
  ASSERT_EQ(first["room"].size(), 100u);
  // The dumped room is a flat list counted from 0, row after row, while the map counts from 1.
  // Column 3 gives 2 and row 4 gives 3 * 10, so the key is at 32.
  EXPECT_EQ(first["room"][2 + 3 * 10], Tile::Key);  // row 4, column 3
  EXPECT_EQ(first["exits"]["right"], 0);
  EXPECT_TRUE(first["actors"].empty());
  // The menu command switches the option over, from the true of the first dump to false.
  EXPECT_EQ(r.Dumps[1]["options"]["msound"], false);
  EXPECT_EQ(r.Dumps[2]["TowerTitle"], "Other");
  EXPECT_EQ(r.Dumps[2]["CurRoom"], 7);
}

// A tower missing from the command line raises a message box during start-up, before the script's
// ordinary commands. Answers at the head of the script have to be ready by then, and the game
// falls back to the start tower.
TEST(HeadlessRunner, LeadingAnswersMeetTheStartUpBoxes) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  const RunResult r = RunScript(folder, "answer ok\ndump\ndump\n", folder / "towers/missing.nbt");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 2u);
  ASSERT_EQ(r.Dumps[0]["messageBoxes"].size(), 1u);
  EXPECT_NE(r.Dumps[0]["messageBoxes"][0].get<std::string>().find("was not found!"), std::string::npos);
  // Emptied by the first dump: with no command between the two, the second has no box to report.
  EXPECT_TRUE(r.Dumps[1]["messageBoxes"].empty());  // only boxes since the last dump
  EXPECT_EQ(r.Dumps[0]["TowerTitle"], "Start");
  // The same box in the list of every dialog, with its buttons and answer.
  ASSERT_EQ(r.Dumps[0]["dialogs"].size(), 1u);
  const auto& box = r.Dumps[0]["dialogs"][0];
  EXPECT_EQ(box["kind"], "msgbox");
  EXPECT_EQ(box["text"], r.Dumps[0]["messageBoxes"][0]);
  EXPECT_EQ(box["buttons"], "ok");
  // The answer taken from the script is recorded with the box, which proves that it was this
  // answer that closed it.
  EXPECT_EQ(box["answer"], "ok");
  EXPECT_TRUE(r.Dumps[0]["gameVisible"].get<bool>());
}

TEST(HeadlessRunner, FileDialogsAreListedWithTheirRequest) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  const RunResult r = RunScript(folder, "answer cancel\nmenu mloadtow\ndump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 1u);
  ASSERT_EQ(r.Dumps[0]["fileDialogs"].size(), 1u);
  const auto& d = r.Dumps[0]["fileDialogs"][0];
  EXPECT_EQ(d["kind"], "open");
  EXPECT_FALSE(d["title"].get<std::string>().empty());
  ASSERT_EQ(r.Dumps[0]["dialogs"].size(), 1u);
  // A cancelled file dialog records an empty path, not the word cancel from the script.
  EXPECT_EQ(r.Dumps[0]["dialogs"][0]["answer"], "");
}

// Every tower dialog starts in the player's towers folder and offers the
// shipped towers beside the player's own.
TEST(HeadlessRunner, TowerDialogsStartInThePlayersFolderAndOfferTheShippedOnes) {
  // One row for each layout of program and player folders. In the third, the player's towers
  // folder is expected as start and in the sidebar although the test does not create it. In the
  // first, where the player has no towers and the program folder is his to write, it is left out.
  struct Case {
    const char* name;
    const char* program;  // inside the temporary folder
    bool playerHasTowers;
    const char* start;                   // "program" or "player"
    std::vector<std::string> sidebar;    // the same
    bool nameOnly;  // the editor's tower, a shipped one, is offered by its name alone
  } cases[] = {
      {"a game the player may write", "game", false, "program", {"program"}, false},
      {"the same, the player with towers of his own", "game", true, "program", {"program", "player"}, false},
      {"an installed game", "usr/share/nibbet3", false, "player", {"program", "player"}, true},
  };
  // The order matters: the script opens the dialogs in this order, and shown[i] is matched to
  // dialogs[i]. Index 0 is the game's own dialog; the others belong to the editor and need it
  // open.
  const std::vector<std::string> dialogs = {"mloadtow", "mnuOpen", "mnuOpenAscii", "mnuOpenNb2", "mnuSaveAs"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder root;
    const std::filesystem::path program = root.Path / c.program, data = root.Path / "data";
    std::filesystem::create_directories(program / "towers");
    // Only the towers folder inside the data folder tells the first two cases apart; their program
    // folders are the same.
    if (c.playerHasTowers) std::filesystem::create_directories(data / "towers");
    WriteTower((program / "towers/start.nbt").string(), "Start");
    // Turns the words of the table into real paths. The dump ends folders with a slash, so one is
    // added here for the comparison.
    const auto folder = [&](const std::string& which) {
      return ((which == "program" ? program : data) / "towers").string() + "/";
    };
    HeadlessOptions options;
    options.ProgramFolder = program.string();
    options.DataFolder = data.string();
    // The first cancel is for the game's dialog and the yes for the question asked before the
    // editor opens. The loop then cancels each editor dialog, so nothing is loaded or saved and
    // start.nbt stays the editor's tower, on which the expected names below depend.
    std::string script = "answer cancel\nmenu mloadtow\nanswer yes\nmenu mLevEdit\n";
    for (std::size_t i = 1; i < dialogs.size(); ++i) script += "answer cancel\nmenu " + dialogs[i] + "\n";
    const RunResult r = RunScript(root, script + "dump\n", "", options);
    ASSERT_EQ(r.Code, 0) << r.Errors;
    const nlohmann::json& shown = r.Dumps.back()["fileDialogs"];
    // With a single dump at the end, the requests of all five dialogs are still in the list.
    ASSERT_EQ(shown.size(), dialogs.size());
    std::vector<std::string> sidebar;
    for (const std::string& which : c.sidebar) sidebar.push_back(folder(which));
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
      SCOPED_TRACE(dialogs[i]);
      EXPECT_EQ(shown[i]["folder"], folder(c.start));
      EXPECT_EQ(shown[i]["sidebar"], sidebar);
      // Starts at 1 because the name offered comes from the editor's tower. For an installed game
      // it is bare, so that the dialog stays in the player's folder; otherwise it is the full
      // path.
      if (i > 0) EXPECT_EQ(shown[i]["name"], c.nameOnly ? "start.nbt" : folder("program") + "start.nbt");
    }
    // The imports list their own files first.
    EXPECT_EQ(shown[2]["filters"], (std::vector<std::string>{"ASCII Towers (*.txt *.asc)", "Nibbet Saves (*.nbt)",
                                                             "All Files (*)"}));
    // Index 3 is mnuOpenNb2, just as index 2 above is mnuOpenAscii. The order within the list
    // counts too, since the vectors are compared element by element.
    EXPECT_EQ(shown[3]["filters"], (std::vector<std::string>{"Nibbet 2 Towers (*.txt *.nb2)", "Nibbet Saves (*.nbt)",
                                                             "All Files (*)"}));
  }
}

// The current tower's progress: the rooms seen, its finishes and the run.
TEST(HeadlessRunner, DumpsTheProgressOfTheTowerPlayed) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  HeadlessOptions options;
  options.DataFolder = folder / "data";
  // The 1000 ms before the first dump make 20 ticks of 50 ms, the runTicks expected below. The
  // answer kwoff is taken by the prompt that mpws opens.
  const RunResult r = RunScript(folder, "ms 1000\ndump\nanswer kwoff\nmenu mpws\ndump\n", "", options);
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 2u);
  const nlohmann::json& before = r.Dumps[0]["progress"];
  EXPECT_EQ(before["roomsSeen"], nlohmann::json::array({1}));
  EXPECT_EQ(before["finished"], 0);
  // Null stands for no record yet, as the tower has not been finished. A 0 would read as a result
  // of zero ticks.
  EXPECT_TRUE(before["bestTicks"].is_null());
  EXPECT_TRUE(before["bestSteps"].is_null());
  EXPECT_TRUE(before["unaided"].get<bool>());
  EXPECT_EQ(before["runTicks"], 20);
  // The word entered through mpws counts as help, and the run is marked from then on.
  EXPECT_FALSE(r.Dumps[1]["progress"]["unaided"].get<bool>());
  // Checked once the run is over. The file goes to the data folder of the options, not beside the
  // program.
  EXPECT_TRUE(std::filesystem::exists(folder / "data/progress.json"));
}

TEST(HeadlessRunner, SavedGamesShowTheirDialogsTheLastSaveAndThePointer) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  // Given without an extension, so that the dump can show the dialog adding its default suffix:
  // slot becomes slot.nb3.
  const std::string save = folder / "savegame/slot";
  const RunResult r = RunScript(folder, "dump\nanswer " + save + "\nmenu mSaveAs\ndump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 2u);
  EXPECT_EQ(r.Dumps[0]["LastSaveFile"], "");
  EXPECT_EQ(r.Dumps[1]["LastSaveFile"], save + ".nb3");
  EXPECT_EQ(r.Dumps[1]["pointer"], "normal");
  EXPECT_EQ(r.Dumps[1]["message"], "Game Saved.");
  ASSERT_EQ(r.Dumps[1]["fileDialogs"].size(), 1u);
  // The whole object is compared, so a key that is added, dropped or renamed in the dump fails
  // here as well as a changed value. The order of the keys does not matter.
  EXPECT_EQ(r.Dumps[1]["fileDialogs"][0],
            (nlohmann::json{{"kind", "save"},
                            {"title", "Save A Nibbet 3 Game As"},
                            {"filter", "Nibbet 3 Saved Games (*.nb3) | *.nb3"},
                            {"filters", {"Nibbet 3 Saved Games (*.nb3)"}},
                            {"folder", folder / "savegame"},
                            {"sidebar", nlohmann::json::array()},
                            {"name", ""},
                            {"confirmOverwrite", true},
                            {"defaultSuffix", "nb3"}}));
}

// Sets nothing but the splash, so RunScript still fills in the program folder.
HeadlessOptions Splash() {
  HeadlessOptions options;
  options.Splash = true;
  return options;
}

// With the splash on, the script begins while there is no game window yet. Keys and menu commands
// given in that time are dropped, not kept for later.
TEST(HeadlessRunner, WithTheSplashTheScriptStartsAtItsFirstRepaintAndInputWaitsForTheGame) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  // The times add up: 20 ms with the key held and 880 more make 900, and another 200 make 1100.
  // The key is pressed and let go well before the game appears.
  const RunResult r = RunScript(folder,
                                "dump\n"
                                "menu msound\n"
                                "key 39 down\nms 20\nkey 39 up\n"
                                "ms 880\ndump\n"     // 900: the title slides in
                                "ms 200\ndump\n"     // 1100: the game is up
                                "menu msound\ndump\n",
                                "", Splash());
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 4u);
  const auto& first = r.Dumps[0];
  EXPECT_TRUE(first["splashVisible"].get<bool>());
  EXPECT_EQ(first["splashTitleLeft"], 280);
  EXPECT_FALSE(first["gameVisible"].get<bool>());
  EXPECT_EQ(first["CurRoom"], 0);  // no tower before the game window loads
  const auto& sliding = r.Dumps[1];
  EXPECT_TRUE(sliding["splashVisible"].get<bool>());
  // The expected value is 280 - 81 = 199, between the start at 280 and the 0 reached when the
  // splash has gone.
  EXPECT_EQ(sliding["splashTitleLeft"], 280 - 9 * 9);  // tick 180, the tenth of the slide
  const auto& up = r.Dumps[2];
  EXPECT_FALSE(up["splashVisible"].get<bool>());
  EXPECT_EQ(up["splashTitleLeft"], 0);
  EXPECT_TRUE(up["gameVisible"].get<bool>());
  EXPECT_EQ(up["TowerTitle"], "Start");
  EXPECT_EQ(up["Steps"], 0);                     // the key went nowhere
  // Had the early command been kept and run later, the option would be false here.
  EXPECT_EQ(up["options"]["msound"], true);      // nor did the menu command
  // The same command now takes effect, so the earlier one failed for its timing and not for its
  // name.
  EXPECT_EQ(r.Dumps[3]["options"]["msound"], false);

  const RunResult late = RunScript(folder, "ms 1100\nsplashshot shot.png\n", "", Splash());
  EXPECT_EQ(late.Code, 1);
  EXPECT_NE(late.Errors.find(":2: splashshot: no splash is showing"), std::string::npos) << late.Errors;
  const RunResult none = RunScript(folder, "splashshot shot.png\n");
  EXPECT_NE(none.Errors.find(":1: splashshot: no splash is showing"), std::string::npos) << none.Errors;
  // Null means that no splash was ever shown in this run, unlike the 0 left behind by one that has
  // closed. Using at() makes a missing dump throw instead of reading past the end.
  EXPECT_TRUE(RunScript(folder, "dump\n").Dumps.at(0)["splashTitleLeft"].is_null());
}

// A dialog held open: the clock runs on and nothing of the game moves;
// afterwards it plays on as the script without the dialog does.
TEST(HeadlessRunner, ADialogHeldOpenLetsTheClockRunWhileTheGameStandsStill) {
  TempProgramFolder folder;
  // The ball lies right beside the hero with open floor around both, so a game that kept moving
  // behind the dialog would show in the positions compared below.
  const std::vector<std::string> ballBeside = {
      "##########", "#........#", "#........#", "#........#", "#...@o...#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  WriteTowerSource(folder / "towers/start.nbt", "title \"Held\"\nstartRoom 1\n" + RoomSource(1, ballBeside));
  // The reference run. It has the same seed, start time and final 20 ticks as the other, so random
  // moves fall out alike and the dialog is the only difference.
  const RunResult plain = RunScript(folder, "seed 5\nms 120\ndump\ntick 20\ndump\n");
  // dialogms is set before the dialog opens and says how long it stays up. Without sync, the 20
  // ticks would be counted from before the dialog, and its 2000 ms would already have used up
  // their 1000 ms.
  const RunResult held = RunScript(folder,
                                   "seed 5\n"
                                   "ms 120\n"
                                   "dump\n"
                                   "dialogms 2000\n"
                                   "answer cancel\n"
                                   "menu mSaveAs\n"
                                   "sync          # the later times count from its close\n"
                                   "dump\n"
                                   "tick 20\n"
                                   "dump\n");
  ASSERT_EQ(plain.Code, 0) << plain.Errors;
  ASSERT_EQ(held.Code, 0) << held.Errors;
  ASSERT_EQ(plain.Dumps.size(), 2u);
  ASSERT_EQ(held.Dumps.size(), 3u);
  const auto& before = held.Dumps[0];
  const auto& closed = held.Dumps[1];
  EXPECT_EQ(closed["clock"].get<int64_t>() - before["clock"].get<int64_t>(), 2000);
  EXPECT_EQ(closed["fileDialogs"].size(), 1u);
  // The held run has one dump more, so its index 2 pairs with index 1 of the plain run. The clocks
  // differ by just the 2000 ms of the dialog.
  EXPECT_EQ(held.Dumps[2]["clock"].get<int64_t>() - plain.Dumps[1]["clock"].get<int64_t>(), 2000);
  // Each value is compared twice: across the dialog, where it must not move, and after the 20
  // ticks, where both runs must have reached the same state.
  for (const char* key : {"Life", "HeroX", "HeroY", "HeroPose", "actors"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(closed[key], before[key]);
    EXPECT_EQ(held.Dumps[2][key], plain.Dumps[1][key]);
  }
  // Guards the comparisons above, which would also hold if nothing in the room ever moved.
  EXPECT_NE(plain.Dumps[1]["actors"], plain.Dumps[0]["actors"]);  // the ball does move in that time
}

// The tower book: its rows as shown in the dump, and a row played.
TEST(HeadlessRunner, TheTowerBookIsDumpedAndItsRowsPlayed) {
  TempProgramFolder folder;
  TileMap map;
  // A tile other than wall puts a room in use. With one in room 1 and one in room 4, the book
  // counts two rooms for each tower.
  map(3, 3, 1) = Tile::Key;
  map(3, 3, 4) = Tile::Key;
  WriteTower(folder / "towers/start.nbt", "Start", 1, map);
  WriteTower(folder / "towers/other.nbt", "Other", 1, map);
  const RunResult r = RunScript(folder,
                                "dump\n"
                                "menu mnuTowerBook\n"
                                "dump\n"
                                "book 2\n"
                                "tick 2\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 3u);
  // Before the book has been opened there are no rows to show.
  EXPECT_EQ(r.Dumps[0]["book"], nlohmann::json::array());
  // The row of a tower without a record. Null marks what is unknown, while rooms comes from the
  // tower itself and seen starts at 0.
  const nlohmann::json never = {{"seen", 0}, {"rooms", 2}, {"finished", nullptr}, {"bestTicks", nullptr},
                                {"bestSteps", nullptr}, {"unaided", nullptr}};
  nlohmann::json start = never, other = never;
  // The start tower is being played: it has a record, its room 1 seen.
  start.update({{"title", "Start"}, {"file", "start.nbt"}, {"seen", 1}, {"finished", 0}, {"unaided", false}});
  // update replaces the keys it is given and keeps the rest, so this row still has its nulls.
  other.update({{"title", "Other"}, {"file", "other.nbt"}});
  // The start tower comes first although both its title and its file name sort after the other's.
  // That makes book 2 in the script the tower called Other.
  EXPECT_EQ(r.Dumps[1]["book"], nlohmann::json::array({start, other}));
  EXPECT_EQ(r.Dumps[2]["TowerTitle"], "Other");
  EXPECT_EQ(r.Dumps[2]["book"], r.Dumps[1]["book"]);  // closed, as it was last shown
}

// Each case stops at its first error with exit code 1. Arguments are checked before the state of
// the program: edroom 0 reports its usage even with the editor closed, while a well-formed edmouse
// there reports that the editor is needed.
TEST(HeadlessRunner, ScriptErrorsNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"dump\nfly away\n", ":2: unknown command 'fly'"},
      {"ms ten\n", ":1: 'ms' needs a whole number"},
      {"dialogms -1\n", ":1: 'dialogms' needs a number of 0 or more"},
      {"key 39 sideways\n", ":1: usage: key CODE down|up [shift]"},
      {"click 3 10 10\n", ":1: click: the button is 1 or 2"},
      {"\n\nmenu mnothing\n", ":3: no menu command named 'mnothing'"},
      {"edmouse down 1 10 10\n", ":1: 'edmouse' needs the tower editor open"},
      {"answer yes\nmenu mLevEdit\nmenu mnuExit\nedkey 38\n", ":4: 'edkey' needs the tower editor open"},
      {"edmouse sideways 1 10 10\n", ":1: usage: edmouse down|move|up BUTTONS X Y"},
      {"edmouse down 9 10 10\n", ":1: edmouse: BUTTONS is a bit set from 0 to 7"},
      {"edmouse down 1 ten 10\n", ":1: 'edmouse' needs a number as argument 3"},
      {"edroom 0\n", ":1: usage: edroom N (1 to 100)"},
      {"edroom 101\n", ":1: usage: edroom N (1 to 100)"},
      {"edpalette 4\n", ":1: usage: edpalette X Y"},
      {"edkey up\n", ":1: 'edkey' needs a whole number"},
      {"close now\n", ":1: usage: close"},
      {"menu mnuSave\n", ":1: no menu command named 'mnuSave'"},  // the game's menus while the editor is closed
      {"mecha 10\n", ":1: usage: mecha X Y"},
      {"mecha 10 up\n", ":1: 'mecha' needs a whole number as argument 2"},
      {"edtag 3 on\n", ":1: usage: edtag BIT on|off (BIT 1, 2, 4 ... 128) or edtag close"},
      {"edtag 256 on\n", ":1: usage: edtag BIT on|off"},
      {"edtag 4 maybe\n", ":1: usage: edtag BIT on|off"},
      {"edtag close 4\n", ":1: usage: edtag BIT on|off"},
      {"edtag close\n", ":1: 'edtag' needs the tower editor open"},
      {"answer yes\nmenu mLevEdit\nedtag 1 on\n", ":3: 'edtag' needs the room tags dialog shown"},
      {"answer yes\nmenu mLevEdit\nedtag close\n", ":3: 'edtag' needs the room tags dialog shown"},
      {"edfinding 0\n", ":1: usage: edfinding N (1 for the first)"},
      {"answer yes\nmenu mLevEdit\nedfinding 1\n", ":3: 'edfinding' needs the Check Tower list shown"},
      {"answer yes\nmenu mLevEdit\nmenu mnuCheckTower\nedfinding 2\n", ":4: edfinding: the list has 1 findings"},
      {"answer yes\nmenu mLevEdit\nedmouse down 2 40 40\nmenu mnuTestPlay\nedroom 2\n",
       ":5: 'edroom' cannot reach the tower editor during test play"},
      {"book\n", ":1: usage: book N (1 for the first)"},
      {"book 0\n", ":1: usage: book N (1 for the first)"},
      {"book 1\n", ":1: 'book' needs the tower book open"},
      {"menu mnuTowerBook\nbook 2\n", ":2: book: the book has 1 towers"},
  };
  for (const Case& c : cases) {
    TempProgramFolder folder;
    WriteTower(folder / "towers/start.nbt", "Start");
    const RunResult r = RunScript(folder, c.script);
    EXPECT_EQ(r.Code, 1) << c.script;
    // Searches for the text instead of comparing the whole, because the message begins with the
    // path of the script in a temporary folder.
    EXPECT_NE(r.Errors.find(c.error), std::string::npos) << r.Errors;
  }
}

// Clock time and pixels out of range are refused when the script is read:
// nothing of it runs (no dump), and the checker names the same line.
TEST(HeadlessRunner, ClockTimeAndPixelsOutOfRangeAreRefusedBeforeTheScriptRuns) {
  // The limit covers the sum over the script. A tick adds 50 ms, so 999999950 ms and one tick make
  // exactly 1000000000 and pass, while two ticks make 1000000050 and are refused.
  const std::string pastTheClock = " takes the script past 1000000000 ms of virtual time";
  const std::string offThePixels = ": X and Y are pixels from -32767 to 32767";
  // The very large counts test that the check itself does not overflow: 999999999999999999 ticks
  // times 50 would not fit in 64 bits. The fractional and nan cases are for edmouse, which takes
  // real numbers; nan has to be refused although it compares as neither too small nor too large.
  struct Case {
    std::string script;
    int line;  // 0: the script is taken
    std::string error;
  } cases[] = {
      {"dump\nms 184467440737095517\n", 2, "'ms'" + pastTheClock},
      {"tick 999999999999999999\n", 1, "'tick'" + pastTheClock},
      {"ms 600000000\ndump\nms 400000001\n", 3, "'ms'" + pastTheClock},  // the sum over the script
      {"tick 20000000\nms 1\n", 2, "'ms'" + pastTheClock},
      {"ms 999999950\ntick 2\n", 2, "'tick'" + pastTheClock},
      {"dialogms 600000000\nms 400000001\n", 2, "'ms'" + pastTheClock},  // a held dialog takes time too
      {"ms 600000000\ndialogms 400000001\n", 2, "'dialogms'" + pastTheClock},
      {"ms 999999950\ntick 1\nseed 99999999999\n", 0, ""},  // exactly the most; a seed is no time
      {"click 2 99999999999 5\n", 1, "click" + offThePixels},
      {"click 1 5 -32768\n", 1, "click" + offThePixels},
      {"mecha 2147483647 2147483647\n", 1, "mecha" + offThePixels},
      {"mecha 0 32768\n", 1, "mecha" + offThePixels},
      {"edmouse move 1 nan 5\n", 1, "edmouse" + offThePixels},
      {"edmouse down 1 5 1e300\n", 1, "edmouse" + offThePixels},
      {"edmouse up 0 -32767.5 0\n", 1, "edmouse" + offThePixels},
      {"edpalette 40000 0\n", 1, "edpalette" + offThePixels},
      {"click 2 -32767 32767\nmecha 32767 -32767\nedmouse up 0 32767 -32767.0\nedpalette -32767 32767\n", 0, ""},
  };
  for (const Case& c : cases) {
    std::istringstream script(c.script);
    std::ostringstream checked;
    // The checker reads a stream and knows no file name, so its messages start with the bare line
    // number. The full run below puts the script's path in front of the same text.
    EXPECT_EQ(CheckHeadlessScript(script, checked), c.line ? 1 : 0) << c.script;
    // Accepted scripts are only checked, not run.
    if (c.line == 0) {
      EXPECT_EQ(checked.str(), "") << c.script;
      continue;
    }
    // Compared as a whole, with the line break, so the checker may report this one line and
    // nothing more.
    EXPECT_EQ(checked.str(), std::to_string(c.line) + ": " + c.error + "\n") << c.script;
    TempProgramFolder folder;
    const RunResult r = RunScript(folder, c.script);
    EXPECT_EQ(r.Code, 1) << c.script;
    // Telling for the cases with a dump before the bad line: if errors were found only on reaching
    // them, that dump would be in the output.
    EXPECT_TRUE(r.Dumps.empty()) << c.script;
    EXPECT_NE(r.Errors.find("script.txt:" + std::to_string(c.line) + ": " + c.error), std::string::npos) << r.Errors;
  }
}

// The far corners of the range are drawn and clicked without an overflow
// (the sanitizer build runs this).
TEST(HeadlessRunner, TheBossClicksAndTheEditorsMouseReachTheEdgesOfTheRange) {
  TempProgramFolder folder;
  // Parentheses are needed to get ten copies of the row; each is ten tiles wide.
  const std::vector<std::string> room(10, "..........");
  WriteTowerSource(folder / "towers/start.nbt", "title \"Edges\"\nstartRoom 1\n" + RoomSource(1, room, "tags 24"));
  // The boss is put at each far corner and given three ticks there, so that it is moved and drawn
  // at the extremes. The two clicks and the editor stroke then swap the extreme X and Y, which
  // makes the distance between the points as large as the range allows.
  const RunResult r = RunScript(folder,
                                "mecha 32767 32767\n"
                                "tick 3\n"
                                "mecha -32767 -32767\n"
                                "tick 3\n"
                                "click 2 32767 -32767\n"
                                "click 2 -32767 32767\n"
                                "dump\n"
                                "answer yes\n"
                                "menu mLevEdit\n"
                                "edmouse down 1 32767 -32767\n"
                                "edmouse move 1 -32767 32767\n"
                                "edmouse up 0 -32767 -32767\n"
                                "edpalette 32767 32767\n"
                                "edpalette -32767 -32767\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 2u);
  // The tags 24 of the room bring a boss into it, shown as -1; without one the value is 0. The
  // check makes sure that the mecha commands had something to move.
  EXPECT_EQ(r.Dumps[0]["mecha"]["Active"], -1);
  EXPECT_EQ(r.Dumps[1]["editor"]["Modified"], false);  // every stroke missed the map
}

// A path that is not UTF-8 (any byte is allowed in a file name) is dumped
// with U+FFFD in place of the bad byte, and the run goes on.
TEST(HeadlessRunner, ADumpReplacesBytesThatAreNotUtf8) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  // The byte FF never occurs in UTF-8. The dot after it ends the hex escape; a letter from a to f
  // or a digit would be read as part of it.
  const std::string tower = folder / "towers/odd\xFF.nbt";
  WriteTower(tower, "Odd");
  const RunResult r = RunScript(folder, "dump\ntick 1\ndump\n", tower);
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 2u);  // each line parsed as JSON
  // The title proves that the file was opened by its real bytes. Only the text in the dump is
  // changed.
  EXPECT_EQ(r.Dumps[0]["TowerTitle"], "Odd");
  EXPECT_EQ(r.Dumps[0]["TowerFile"], folder / "towers/odd\xEF\xBF\xBD.nbt");
}

TEST(HeadlessRunner, MovesTheBossAndShowsTheSpiralTheCheatsAndTheLayout) {
  TempProgramFolder folder;
  const std::vector<std::string> room(10, "..........");
  WriteTowerSource(folder / "towers/start.nbt",
                   "title \"Runner\"\nstartRoom 1\n" + RoomSource(1, room, "tags 24") + RoomSource(2, room));
  // The answers are used in the order given. The first press of key 36 opens one input box and the
  // second opens two, which take the last two answers, so three boxes are listed in the second
  // dump.
  const RunResult r = RunScript(folder,
                                "mecha 7 9\n"
                                "dump\n"
                                "answer quilzen\n"
                                "key 36 down\n"
                                "key 36 up\n"
                                "answer 9gfloxt\n"
                                "answer 2\n"
                                "key 36 down\n"
                                "key 36 up\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 2u);
  const auto& first = r.Dumps[0];
  // X and Y are the arguments of the mecha command. No time passes before the dump, so the other
  // values are those the boss starts with.
  EXPECT_EQ(first["mecha"], nlohmann::json::parse(R"({"Active": -1, "X": 7, "Y": 9, "Room": 1, "Frame": 1,
                                                        "Cooldown": 20})"));
  // The spiral has taken no tick yet. Numbers in JSON are compared by value here, so 11.0 also
  // matches a whole 11.
  EXPECT_EQ(first["spiral"], nlohmann::json::parse(R"({"Active": true, "X": 10, "Y": 11, "Dir": 3, "LegLeft": 11,
                                                         "LegLength": 11.0, "Ticks": 0})"));
  EXPECT_EQ(first["cheats"], nlohmann::json::parse(R"({"DizzyMode": 0, "InfiniteLife": 0, "InfinitePower": 0})"));
  EXPECT_EQ(first["clientHeight"], 374);
  EXPECT_EQ(first["panelHeight"], 53);
  EXPECT_EQ(first["clockEnabled"], true);
  // The texts since the last dump, in the order shown. The first dump includes those of the
  // start-up; the second has only what the two key presses brought.
  EXPECT_EQ(first["textsShown"], nlohmann::json::parse(R"(["Reloading Tower...", "Runner Loaded."])"));
  EXPECT_TRUE(first["endScreens"].empty());

  const auto& second = r.Dumps[1];
  // The panel grows from 53 to 123 and the window from 374 to 444, 70 each, so the space above the
  // panel keeps its height.
  EXPECT_EQ(second["clientHeight"], 444);
  EXPECT_EQ(second["panelHeight"], 123);
  EXPECT_EQ(second["EffectsSpeed"], 2);
  EXPECT_EQ(second["textsShown"],
            nlohmann::json::parse(R"(["Developer Mode Toggled", "3d Room Effects Speed Changed To 2."])"));
  EXPECT_EQ(second["inputBoxes"].size(), 3u);
  EXPECT_EQ(second["inputBoxes"][2]["title"], "");
}

// The room has no tags, so there is no boss. The command is still a valid one: the run goes on
// with code 0, and X stays 0 instead of becoming 7.
TEST(HeadlessRunner, TheBossCommandDoesNothingWithoutABoss) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  const RunResult r = RunScript(folder, "mecha 7 9\ndump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  EXPECT_EQ(r.Dumps[0]["mecha"]["Active"], 0);
  EXPECT_EQ(r.Dumps[0]["mecha"]["X"], 0);
}

TEST(HeadlessRunner, QuitEndsTheRunQuietly) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  const RunResult r = RunScript(folder, "menu mquit\ndump\n");
  EXPECT_EQ(r.Code, 0) << r.Errors;
  // The dump after the quit is never run, and leaving the script early this way is no error.
  EXPECT_TRUE(r.Dumps.empty());
}

TEST(HeadlessRunner, EditorCommandsDriveTheEditor) {
  TempProgramFolder folder;
  TileMap map;
  map(2, 2, 3) = Tile::Key;
  WriteTower(folder / "towers/start.nbt", "Start", 1, map);
  // The name has a space and a # in it. Commands that take free text, answer and edtext, use the
  // rest of the line, whereas after edmouse or edpalette a # begins a comment.
  const std::string saved = folder / "towers/with #hash";
  // Tiles are 32 pixels wide, so the stroke at 40.5, 40 lands in column 2, row 2, which is index
  // 11 of the dumped room. The move to 319.5 runs into the border and must paint nothing more. The
  // file name for mnuSaveAs and the yes for closing each come ahead of their command.
  const RunResult r = RunScript(folder,
                                "answer yes\n"
                                "menu mLevEdit\n"
                                "dump\n"
                                "edpalette 5 40          # Fake Wall\n"
                                "edmouse down 1 40.5 40\n"
                                "edmouse move 1 319.5 40 # the border strip\n"
                                "edmouse up 0 319.5 40\n"
                                "dump\n"
                                "edroom 2\n"
                                "edkey 38\n"
                                "edtext brick #1.png\n"
                                "dump\n"
                                "answer " + saved + "\n"
                                "menu mnuSaveAs\n"
                                "dump\n"
                                "answer yes\n"
                                "close\n"
                                "ms 10\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 5u);
  const auto& opened = r.Dumps[0];
  EXPECT_FALSE(opened["gameVisible"].get<bool>());
  const auto& e = opened["editor"];
  EXPECT_TRUE(e["open"].get<bool>());
  EXPECT_EQ(e["caption"], "Nibbet 3 Tower Editor - " + StartTowerPath(folder.Path.string()) + ": Start");
  EXPECT_FALSE(e["Modified"].get<bool>());
  EXPECT_EQ(e["SelectedTile"], "0");
  EXPECT_EQ(e["BlockName"], "Wall");
  EXPECT_EQ(e["paletteFramed"], 0);
  // The scroll value is the negative of the room number: -1 for room 1 here and -3 for room 3
  // below.
  EXPECT_EQ(e["roomScroll"], -1);
  // Left, top, width and height. Just opened, the whole map of ten by ten tiles of 32 pixels has
  // to be drawn.
  EXPECT_EQ(e["mapDirty"], nlohmann::json::array({0, 0, 320, 320}));
  EXPECT_EQ(e["menus"]["mnuRoom"], "&Room (1)");
  EXPECT_EQ(e["menus"]["mnuClear27"], "Wall A");
  EXPECT_FALSE(e["menus"].contains("mnuFileSep"));
  ASSERT_EQ(opened["dialogs"].size(), 1u);
  EXPECT_EQ(opened["dialogs"][0]["text"], "This will end the current game. Are you sure?");
  EXPECT_EQ(opened["dialogs"][0]["icon"], "question");

  const auto& painted = r.Dumps[1];
  EXPECT_EQ(painted["editor"]["SelectedTile"], "3");
  EXPECT_EQ(painted["editor"]["BlockName"], "Fake Wall");
  EXPECT_TRUE(painted["editor"]["Modified"].get<bool>());
  // Only the painted tile is to be redrawn. A tile painted by the move along the border would have
  // widened this rectangle.
  EXPECT_EQ(painted["editor"]["mapDirty"], nlohmann::json::array({32, 32, 32, 32}));
  EXPECT_EQ(painted["room"][11], Tile::FakeWall);

  const auto& moved = r.Dumps[2];
  // edroom went to room 2 and the key 38 then moved one room on.
  EXPECT_EQ(moved["CurRoom"], 3);
  EXPECT_EQ(moved["editor"]["roomScroll"], -3);
  // The same index as the painted tile above, but now in room 3: the dumped room follows the
  // current one, and this is the key placed in the map.
  EXPECT_EQ(moved["room"][11], Tile::Key);
  EXPECT_EQ(moved["editor"]["txtFile"], "brick #1.png");
  EXPECT_EQ(moved["editor"]["menus"]["mnuRoom"], "&Room (3)");

  const auto& afterSave = r.Dumps[3];
  EXPECT_EQ(afterSave["TowerFile"], saved + ".nbt");
  EXPECT_FALSE(afterSave["editor"]["Modified"].get<bool>());
  ASSERT_EQ(afterSave["dialogs"].size(), 1u);
  EXPECT_EQ(afterSave["dialogs"][0]["kind"], "save");
  EXPECT_EQ(afterSave["dialogs"][0]["title"], "Save Nibbet 3 Tower As");
  EXPECT_EQ(afterSave["dialogs"][0]["answer"], saved + ".nbt");  // the dialog adds the extension

  const auto& left = r.Dumps[4];
  EXPECT_FALSE(left["editor"]["open"].get<bool>());
  EXPECT_TRUE(left["gameVisible"].get<bool>());
  // Closing the editor returns to the game with the tower under the name it was saved as, not the
  // one the game began with.
  EXPECT_EQ(left["TowerFile"], saved + ".nbt");
  EXPECT_EQ(left["message"], "Start Loaded.");
}

TEST(HeadlessRunner, TheRoomTagsDialogIsDrivenAndDumped) {
  TempProgramFolder folder;
  TowerInfo info;
  info.TowerTitle = "Start";
  info.StartRoom = 1;
  // Tags are bits in one number: 1 | 32 is 33, which the dialog shows in its caption and as the
  // ticks 1 and 32.
  info.Rooms[2].Tags = 1 | 32;
  WriteTowerFile(folder / "towers/start.nbt", TileMap{}, info);
  // edtag names the state wanted and clicks a box only if it differs. The second line for 4 would
  // otherwise untick it again and leave 128 instead of 132.
  const RunResult r = RunScript(folder,
                                "answer yes\n"
                                "menu mLevEdit\n"
                                "dump\n"
                                "menu mnuRoomTag\n"
                                "edtag 4 on\n"
                                "edtag 4 on    # already ticked: no click\n"
                                "edtag 128 on\n"
                                "edtag 2 off   # already clear\n"
                                "dump\n"
                                "edroom 2\n"
                                "dump\n"
                                "edtag 1 off\n"
                                "edtag close\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 4u);
  const auto tags = [&](int i) { return r.Dumps[i]["editor"]["roomTags"]; };
  // The dialog's state is in the dump even while it is hidden, with the tags of the current room.
  EXPECT_EQ(tags(0), nlohmann::json({{"visible", false}, {"caption", "Room Tags - 1 (0)"}, {"checked", nlohmann::json::array()}}));
  EXPECT_EQ(tags(1), nlohmann::json({{"visible", true}, {"caption", "Room Tags - 1 (132)"}, {"checked", {4, 128}}}));
  // 4 + 128. The room itself changes with each click; there is no step to confirm.
  EXPECT_EQ(r.Dumps[1]["tags"], 132);
  EXPECT_TRUE(r.Dumps[1]["editor"]["Modified"].get<bool>());
  // The open dialog follows a change of room and shows the tags of room 2 as they were written to
  // the file.
  EXPECT_EQ(tags(2), nlohmann::json({{"visible", true}, {"caption", "Room Tags - 2 (33)"}, {"checked", {1, 32}}}));
  // Clearing bit 1 takes 33 to 32. Closing the dialog hides it and keeps the caption and ticks.
  EXPECT_EQ(tags(3), nlohmann::json({{"visible", false}, {"caption", "Room Tags - 2 (32)"}, {"checked", {32}}}));
  EXPECT_EQ(r.Dumps[3]["tags"], 32);
  EXPECT_EQ(r.Dumps[3]["editor"]["menus"]["mnuRoomTag"], "Change Room &Tag... (33)");  // renewed at the next redraw
}

TEST(HeadlessRunner, TheEditorCanBeOpenedBeforeTheScriptOnARoom) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  HeadlessOptions options;
  options.Editor = true;
  options.Room = 42;
  const RunResult r = RunScript(folder, "dump\nclose\n", "", options);
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 1u);
  EXPECT_TRUE(r.Dumps[0]["editor"]["open"].get<bool>());
  EXPECT_EQ(r.Dumps[0]["CurRoom"], 42);
  // Opened through the options, the editor does not ask whether to end the current game, so no
  // answer is needed in the script.
  EXPECT_TRUE(r.Dumps[0]["dialogs"].empty());
}

TEST(HeadlessRunner, TheEditMenuTestPlayAndTheClipboardAreDrivenAndDumped) {
  TempProgramFolder folder;
  TileMap map;
  // Floor fills the inside of room 1 and its outer ring stays wall. The room therefore has no way
  // out, and room 3 below cannot be reached.
  for (int y = 2; y <= 9; ++y)
    for (int x = 2; x <= 9; ++x) map(x, y, 1) = Tile::Floor;
  map(3, 3, 3) = Tile::Floor;  // room 3 is in use, and nothing leads there
  WriteTower(folder / "towers/start.nbt", "Start", 1, map);
  // The stroke from 40 to 72 puts keys in columns 2 and 3 of row 2. The paste goes into room 2 and
  // is the one step undone. In the clipboard line the doubled backslash reaches the script as \n,
  // which the command turns into a line break.
  const RunResult r = RunScript(folder,
                                "answer yes\n"
                                "menu mLevEdit\n"
                                "edpalette 45 115  # Key\n"
                                "edmouse down 1 40 40\n"
                                "edmouse move 1 72 40\n"
                                "edmouse up 0 72 40\n"
                                "menu mnuCopyRoom\n"
                                "edroom 2\n"
                                "menu mnuPasteRoom\n"
                                "menu mnuUndo\n"
                                "dump\n"
                                "clipboard room 9\\n|##########|\n"
                                "menu mnuPasteRoom\n"
                                "menu mnuCheckTower\n"
                                "edfinding 2\n"
                                "dump\n"
                                "edroom 1\n"
                                "menu mnuTestPlay\n"
                                "key 39 down\n"
                                "key 39 up\n"
                                "dump\n"
                                "key 27 down\n"
                                "ms 10\n"
                                "dump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 4u);
  const auto& undone = r.Dumps[0];
  EXPECT_EQ(undone["editor"]["undo"], "Paint");
  // Undo took back only the paste, which is now there to be redone, and the stroke before it is
  // the next to undo.
  EXPECT_EQ(undone["editor"]["redo"], "Paste Room");
  EXPECT_EQ(undone["editor"]["menus"]["mnuUndo"], "&Undo Paint");
  EXPECT_EQ(undone["editor"]["menus"]["mnuRedo"], "&Redo Paste Room");
  EXPECT_EQ(undone["CurRoom"], 2);
  // rfind with position 0 looks only at the beginning, so this asks whether the text starts with
  // room 1. Undoing the paste leaves the clipboard alone.
  EXPECT_EQ(undone["clipboard"].get<std::string>().rfind("room 1\n", 0), 0u);
  EXPECT_EQ(undone["room"][11], Tile::Wall);  // room 2 as it was
  EXPECT_FALSE(undone["testPlay"].get<bool>());

  const auto& checked = r.Dumps[1];
  EXPECT_EQ(checked["clipboard"], "room 9\n|##########|");
  ASSERT_EQ(checked["dialogs"].size(), 1u);
  // Text that is no room is refused with its reason: the one row given is counted against the ten
  // needed.
  EXPECT_EQ(checked["dialogs"][0]["text"],
            "The clipboard does not hold a Nibbet 3 room: line 1: room 9 has 1 rows of tiles; it needs 10.");
  const auto& findings = checked["editor"]["findings"];
  // The findings are in room order here, so edfinding 2, which counts from 1, picks findings[1].
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0], nlohmann::json({{"room", 1}, {"x", 0}, {"y", 0},
                                         {"text", "The start room has no Nibbet Start tile."}}));
  EXPECT_EQ(findings[1]["room"], 3);
  EXPECT_EQ(checked["CurRoom"], 3);  // the second finding's room is shown

  const auto& playing = r.Dumps[2];
  EXPECT_TRUE(playing["testPlay"].get<bool>());
  EXPECT_TRUE(playing["gameVisible"].get<bool>());
  EXPECT_EQ(playing["CurRoom"], 1);
  // Without a start tile the hero is put on the first floor tile. Keys cover columns 2 and 3, so
  // that is column 4, whose left edge is 4 * 32 - 32 = 96; the step of 10 makes 106.
  EXPECT_EQ(playing["HeroX"], 32 * 4 - 32 + 10);  // from the first floor, one step right
  EXPECT_EQ(playing["room"][11], Tile::Key);       // the play copy: what the stroke painted

  const auto& back = r.Dumps[3];
  EXPECT_FALSE(back["testPlay"].get<bool>());
  EXPECT_FALSE(back["gameVisible"].get<bool>());
  EXPECT_EQ(back["CurRoom"], 1);
  // The stroke is still the next to undo, so neither the refused paste nor the test play added a
  // step or cleared the list.
  EXPECT_EQ(back["editor"]["undo"], "Paint");
}

// The time comes from the script's ms commands, so half a minute passes without any real waiting.
// The data folder is separate from the program's, which shows where the copy goes.
TEST(HeadlessRunner, TheRecoveryCopyIsWrittenOnTheVirtualClock) {
  TempProgramFolder folder, data;
  WriteTower(folder / "towers/start.nbt", "Start");
  HeadlessOptions options;
  options.DataFolder = data.Path.string();
  // The stroke changes the tower first, so that there is something unsaved to keep. The waits add
  // up to 30000 ms after it.
  const RunResult r = RunScript(folder,
                                "answer yes\n"
                                "menu mLevEdit\n"
                                "edmouse down 2 40 40  # Floor on a wall\n"
                                "edmouse up 0 40 40\n"
                                "ms 29000\n"
                                "dump\n"
                                "ms 1000\n"
                                "dump\n",
                                "", options);
  ASSERT_EQ(r.Code, 0) << r.Errors;
  // The copy's name is made from the path of the tower, so the path here has to be the same text
  // the editor uses.
  const std::filesystem::path copy = data.Path / "recovery" / RecoveryCopies::CopyName(StartTowerPath(folder.Path.string()));
  EXPECT_TRUE(std::filesystem::exists(copy));
  // Writing the copy does not count as saving: the tower is still marked as changed.
  EXPECT_TRUE(r.Dumps[1]["editor"]["Modified"].get<bool>());
}

// The close command acts on whichever window is showing: it ends the program from the game, and
// from the editor it asks first.
TEST(HeadlessRunner, CloseClosesTheWindowShown) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Start");
  // The game window: the program ends.
  RunResult r = RunScript(folder, "close\ndump\n");
  EXPECT_EQ(r.Code, 0) << r.Errors;
  EXPECT_TRUE(r.Dumps.empty());
  // The editor, kept open by No.
  r = RunScript(folder, "answer yes\nmenu mLevEdit\nanswer no\nclose\ndump\n");
  ASSERT_EQ(r.Code, 0) << r.Errors;
  ASSERT_EQ(r.Dumps.size(), 1u);
  EXPECT_TRUE(r.Dumps[0]["editor"]["open"].get<bool>());
  // Takes the last dialog, since the list still begins with the question answered on the way into
  // the editor.
  EXPECT_EQ(r.Dumps[0]["dialogs"].back()["text"], "This will close the tower editor. Are you sure?");
}

}  // namespace
}  // namespace nibbet::test

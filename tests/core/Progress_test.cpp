/*
 * Plays short runs through a two-room tower linked to a second one, then checks which times, steps
 * and rooms are recorded and whether they reach the progress file. ProgressPlay begins a run when
 * constructed; a test then spends ticks, may cheat, load or pause, and leaves by the link or the
 * end screen. Results are read from the live records or parsed afresh from disk. The last two
 * tests use the JSON conversion and the best-finish comparison directly, with no game running.
 */
#include "game/Progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlaySupport.h"
#include "game/frmMain.h"
#include "state/FileAccess.h"
#include "state/ProgressFile.h"

namespace nibbet::test {
namespace {

// Room 1 opens on its right into the tower linked at the top; room 2 lies
// above room 1's top edge.
const std::vector<std::string> OpenRight = {
    "##########", "#........#", "#........#", "#........#", "#...@.....",
    "#........#", "#........#", "#........#", "#........#", "####.#####",
};

std::string LinkedTower() {
  return RoomSource(1, OpenRight, "exitRight 106\nexitBottom 2") + RoomSource(2, OpenRoom);
}

// The linked tower is written and the data folder set before mnew_Click begins the run. Start is
// read last, so that setting up does not count towards the run's expected time.
struct ProgressPlay : PlayFixture {
  ProgressPlay() : PlayFixture(LinkedTower(), "startRoom 1\nlinkTop \"next.nbt\"\n") {
    WriteTowerSource(Folder / "towers/next.nbt", "title \"Next\"\nstartRoom 3\n" + RoomSource(3, OpenRoom));
    Platform.DataFolder = Folder / "data";
    Game->RunMenu("mSlide");  // rooms appear at once
    AnswerPauses();
    Game->lifecycle.mnew_Click();  // a run from here
    Start = Platform.GameNow();
  }
  Progress& P() { return Game->progress; }
  // The key is worked out from the file as it is on disk now, so after an edit this looks up a
  // different record. A tower with no record gives an empty one, which lets a test read Finished
  // as 0 without checking first.
  const TowerRecord& Of(const std::string& file) {
    static const TowerRecord none;
    const auto found = P().Records().Towers.find(TowerKeyOfFile(Folder / file));
    return found == P().Records().Towers.end() ? none : found->second;
  }
  // Out of room 1 on its right: into the tower linked at the top.
  void LeaveByLink() {
    // Column 10 of row 5, counted from 1, is the gap in room 1's right wall.
    PutHero(10, 5);
    Tap(Vk::Right);
    Tap(Vk::Right);
  }
  // Reads the file again on each call, so a result held only in memory does not show. With no file
  // to parse, the records come back empty.
  ProgressRecords Stored() {
    std::vector<uint8_t> bytes;
    ProgressRecords records;
    if (!ReadFileBytes(ProgressFilePath(Folder / "data"), bytes))
      ProgressFromJson(std::string(bytes.begin(), bytes.end()), records);
    return records;
  }
  int64_t Start = 0;
};

TEST(Progress, ARunFinishesByItsLinkOrItsEndAndIsAidedByACheatOrALoad) {
  struct Case {
    const char* name;
    std::function<void(ProgressPlay&)> during;
    enum { Link, End, Done } finish;  // Done: the end came during the run
    bool unaided;
  } cases[] = {
      {"by the link, unaided", [](ProgressPlay&) {}, Case::Link, true},
      {"by the end screen, unaided", [](ProgressPlay&) {}, Case::End, true},
      {"a cheat", [](ProgressPlay& f) {
         f.Platform.Answer("kwoff");
         f.Game->RunMenu("mpws");
       }, Case::Link, false},
      {"a saved game loaded",
       [](ProgressPlay& f) {
         // The game is saved and loaded at the same point, so nothing is gained by it, yet the
         // load alone makes the run aided.
         const std::string save = f.Folder / "slot.nb3";
         f.Platform.Answer(save.c_str());
         f.Game->RunMenu("mSaveAs");
         f.Platform.Answer(save.c_str());
         f.Game->saves.mopen_Click();
       },
       Case::Link, false},
      {"the end screen's cheat",
       [](ProgressPlay& f) {
         f.Platform.Answer("vashrun");
         f.Game->RunMenu("mpws");
       },
       Case::Done, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressPlay f;
    f.Ticks(40);
    c.during(f);
    // Asked before the finish, because finishing begins another run with its own flag. A Done case
    // has already finished by now, so its flag is checked only in the record.
    if (c.finish != Case::Done) EXPECT_EQ(f.P().RunUnaided(), c.unaided);
    // Taken before leaving, this gives the lower bound: 40 ticks of 50 ms are 2000 ms, so at least
    // 2000 / 50 - 1 = 39 ticks must be recorded. The upper bound reads the clock after the finish.
    const int64_t before = f.Platform.GameNow();
    if (c.finish == Case::End) f.Game->end.ShowEnd();
    if (c.finish == Case::Link) f.LeaveByLink();
    const TowerRecord& r = f.Of("towers/start.nbt");
    ASSERT_EQ(r.Finished, 1);
    // Stops the test here if either best is missing, since both are dereferenced below.
    ASSERT_TRUE(r.BestTime && r.BestSteps);
    EXPECT_EQ(r.BestTime->Unaided, c.unaided);
    // A first finish has nothing to beat, so it becomes the best by time and by steps alike.
    EXPECT_EQ(r.BestTime, r.BestSteps);
    // The whole run's game time, in 50 ms ticks.
    if (c.finish != Case::Done) EXPECT_GE(r.BestTime->Ticks, (before - f.Start) / 50 - 1);
    EXPECT_LE(r.BestTime->Ticks, (f.Platform.GameNow() - f.Start) / 50);
    EXPECT_EQ(r.Title, "Play");
    EXPECT_EQ(r.RoomsSeen, std::set<int>{1});
    // Stored at once, and the next tower's run has begun.
    EXPECT_EQ(f.Stored().Towers.size(), f.P().Records().Towers.size());
    EXPECT_TRUE(f.P().Running());
    // The aid belonged to the finished run and must not carry over into the new one.
    EXPECT_TRUE(f.P().RunUnaided());
  }
}

TEST(Progress, PausesMinimisingAndDialogsDoNotCount) {
  ProgressPlay f;
  f.Ticks(20);
  EXPECT_EQ(f.P().RunTicks(), 20);
  f.Game->Window.SetMinimised(true);
  f.Ticks(100);
  f.Game->Window.SetMinimised(false);
  EXPECT_EQ(f.P().RunTicks(), 20);
  // A box held open three seconds: game time stands.
  f.Platform.HoldNextDialogMs = 3000;
  static_cast<Platform&>(f.Platform).MessageBox("Held");
  // If the box counted, 3000 ms would have added 60 ticks.
  EXPECT_EQ(f.P().RunTicks(), 20);
  // The Pause key's pause lasts until the next key (the fixture's presser
  // ends it within 100 ms).
  f.Tap(Vk::Pause);
  f.Ticks(10);
  // The 10 ticks after the key can bring 20 to 30 at most. Up to 100 ms of them, two ticks, may
  // pass while still paused, which leaves 28.
  EXPECT_LE(f.P().RunTicks(), 30);
  EXPECT_GE(f.P().RunTicks(), 28);
}

TEST(Progress, RoomsSeenAreStoredAsTheyAreEnteredAndBestsAreAnnounced) {
  ProgressPlay f;
  // Down through room 1's gap into room 2.
  f.PutHero(5, 10);
  f.Tap(Vk::Down);
  f.Tap(Vk::Down);
  ASSERT_EQ(f.State.CurRoom, 2);
  // No tower has been finished yet, so entering the room must itself have written the file.
  EXPECT_EQ(f.Stored().Towers.at(TowerKeyOfFile(f.Folder / "towers/start.nbt")).RoomsSeen, (std::set<int>{1, 2}));

  // A first finish sets the records silently; a faster one says so.
  f.Game->lifecycle.mnew_Click();
  // Makes the first run slow enough for the second, which leaves without waiting, to beat it.
  f.Ticks(100);
  f.LeaveByLink();
  EXPECT_EQ(f.State.TowerTitle, "Next");
  EXPECT_EQ(f.Game->panel.MessageShown(), "Next Loaded.");
  // The link has made the next tower current, so the first is put back for mnew_Click to start
  // again.
  f.State.TowerFile = f.Folder / "towers/start.nbt";
  f.Game->lifecycle.mnew_Click();
  f.LeaveByLink();
  EXPECT_EQ(f.Game->panel.MessageShown(), "Next Loaded. Best time!");
  const TowerRecord& r = f.Of("towers/start.nbt");
  EXPECT_EQ(r.Finished, 2);
  EXPECT_LT(r.BestTime->Ticks, 100);
}

TEST(Progress, TestPlayRecordsNothingAndAnEditedTowerIsANewOne) {
  ProgressPlay f;
  // Kept from before the edit, since the old key cannot be worked out once the file has changed.
  const std::string before = TowerKeyOfFile(f.Folder / "towers/start.nbt");
  f.Platform.Answer("yes");
  f.Game->RunMenu("mLevEdit");
  ASSERT_TRUE(f.Game->EditorOpen());
  DMain& e = *f.Game->Editor;
  e.RunMenu("mnuTestPlay");
  ASSERT_TRUE(f.Game->testPlay.Active());
  f.LeaveByLink();
  EXPECT_EQ(f.Of("towers/start.nbt").Finished, 0);

  // Saved with an edit, the file is a new tower with no record yet.
  f.Game->Form_KeyDown(Vk::Escape, 0);
  f.Ticks(2);
  e.Picture1_MouseDown(1, 0, 40, 40);
  e.Picture1_MouseUp(0, 0, 40, 40);
  e.RunMenu("mnuSave");
  EXPECT_NE(TowerKeyOfFile(f.Folder / "towers/start.nbt"), before);
  EXPECT_EQ(f.P().Records().Towers.count(TowerKeyOfFile(f.Folder / "towers/start.nbt")), 0u);
  // The edit leaves the old record in place under its old key.
  EXPECT_EQ(f.P().Records().Towers.count(before), 1u);
}

TEST(Progress, ADamagedFileIsKeptAsideAndTheGameStartsEmpty) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"format\": 1, \"towers\": {"},
      {"a room outside the tower", R"({"format": 1, "towers": {")" + std::string(64, 'a') +
                                       R"(": {"file": "a", "path": "a", "title": "a", "roomsSeen": [101],
       "firstPlayed": "", "lastPlayed": "", "finished": 0, "bestTime": null, "bestSteps": null}}})"},
      {"another format", R"({"format": 2, "towers": {}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain fixture is used because the damaged file must exist before Start; ProgressPlay
    // would already have a run going.
    GameFixture f;
    f.Platform.DataFolder = f.Folder / "data";
    std::filesystem::create_directories(f.Folder / "data");
    // The stream is a temporary, so the text is flushed and the file closed by the end of this
    // statement, before the game reads it.
    std::ofstream(f.Folder / "data/progress.json") << c.text;
    f.Start();
    EXPECT_TRUE(f.Game->progress.Records().Towers.size() <= 1u);  // only the tower now played
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(f.Folder / "data"))
      kept = kept || entry.path().filename().string().starts_with("progress.json.damaged-");
    EXPECT_TRUE(kept);
    // Finding the text at position 0 tests only how the message begins; more may follow it.
    EXPECT_EQ(f.Game->panel.MessageShown().rfind("Your progress could not be read; it starts again.", 0), 0u)
        << f.Game->panel.MessageShown();
  }
}

TEST(ProgressFile, RecordsGoThroughTheFileUnchanged) {
  ProgressRecords records;
  TowerRecord& r = records.Towers[std::string(64, 'f')];
  r.File = "tower.nbt";
  r.Path = "/a/tower.nbt";
  r.Title = "A \"quoted\" title";
  r.RoomsSeen = {1, 50, 100};
  r.FirstPlayed = "2026-12-18T10:00:00Z";
  r.LastPlayed = "2026-12-18T11:00:00Z";
  r.Finished = 3;
  r.BestTime = TowerFinish{120, 300, "2026-12-18T11:00:00Z", true};
  // Differs from the best time in each field, so swapping the two on the way through would show.
  r.BestSteps = TowerFinish{150, 250, "2026-12-18T10:30:00Z", false};
  // A tower with neither best must come back with both still empty.
  records.Towers[std::string(64, '0')].Title = "never finished";
  ProgressRecords back;
  ASSERT_TRUE(ProgressFromJson(ProgressToJson(records), back));
  EXPECT_EQ(back, records);
}

// Ticks and steps rise or fall together in each case, so one expected answer serves both
// comparisons. An aided finish of 1 tick loses to an unaided 100, while an unaided 900 beats an
// aided 100.
TEST(ProgressFile, AnUnaidedFinishBeatsAnAidedOneThenTheLowerNumberWins) {
  struct Case {
    const char* name;
    TowerFinish finish;
    std::optional<TowerFinish> best;
    bool beats;
  } cases[] = {
      {"the first", {100, 10, "", false}, std::nullopt, true},
      {"better, same kind", {90, 9, "", true}, TowerFinish{100, 10, "", true}, true},
      {"a tie keeps the old", {100, 10, "", true}, TowerFinish{100, 10, "", true}, false},
      {"aided, however fast", {1, 1, "", false}, TowerFinish{100, 10, "", true}, false},
      {"unaided, however slow", {900, 90, "", true}, TowerFinish{100, 10, "", false}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BeatsByTime(c.finish, c.best), c.beats) << c.name;
    EXPECT_EQ(BeatsBySteps(c.finish, c.best), c.beats) << c.name;
  }
}

}  // namespace
}  // namespace nibbet::test

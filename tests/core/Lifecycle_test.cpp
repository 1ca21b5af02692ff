/*
 * Checks how the game starts, loads and restarts towers, keeps its options and ends. Apart from
 * the command line check, the tests build a GameFixture and put files, settings or display values
 * in place before Start where the start has to see them. They then run menu items by name and
 * compare State, the panel, the check marks and what the platform recorded. Answers to dialogs are
 * queued before the menu item that asks for them. Ending the program arrives as a ProgramEnded
 * exception, so tests that close the game expect the throw and look at the results afterwards.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/ResumeNext.h"
#include "state/ProgramPaths.h"

namespace nibbet::test {
namespace {

// Quotes go only as a pair, one at each end. A lone quote character is not a pair with itself and
// stays, while two quotes with nothing between them give an empty path.
TEST(CommandLine, TowerPathLosesOnlyAPairOfEnclosingQuotes) {
  struct Case {
    const char* line;
    const char* path;
  } cases[] = {
      {"/home/p/My Tower.nbt", "/home/p/My Tower.nbt"},
      {"\"/home/p/My Tower.nbt\"", "/home/p/My Tower.nbt"},
      {"\"/home/p/half.nbt", "\"/home/p/half.nbt"},
      {"/home/p/half.nbt\"", "/home/p/half.nbt\""},
      {"\"\"", ""},
      {"\"", "\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Lifecycle::TowerPathFromCommandLine(c.line), c.path) << c.line;
}

TEST(StartUp, LoadsTheCommandLineTowerOrTheStartTower) {
  GameFixture f;
  WriteTower(f.Folder / "towers/quoted tower.nbt", "Quoted");
  f.Start("\"" + (f.Folder / "towers/quoted tower.nbt") + "\"");
  EXPECT_EQ(f.State.TowerFile, f.Folder / "towers/quoted tower.nbt");
  EXPECT_EQ(f.State.TowerTitle, "Quoted");
  EXPECT_EQ(f.Game->panel.MessageShown(), "Quoted Loaded.");

  GameFixture plain;
  plain.Start();
  EXPECT_EQ(plain.State.TowerFile, StartTowerPath(plain.Folder.Path.string()));
  EXPECT_EQ(plain.State.TowerTitle, "Start Tower");
  EXPECT_EQ(plain.State.HeroW, 32);
  EXPECT_EQ(plain.State.SlugStep, 7);
  EXPECT_EQ(plain.State.BowlStep, 15);
  EXPECT_TRUE(plain.Platform.Texts("msgbox").empty());
}

TEST(StartUp, StartRoomOutsideTheTowerStartsInRoomOne) {
  // Covers both sides of the range: 0, 250 and -3 fall back to room 1, while 37 and the upper
  // limit 100 are used as they are.
  for (int16_t start : {int16_t{0}, int16_t{250}, int16_t{-3}, int16_t{37}, int16_t{100}}) {
    GameFixture f;
    // Written before Start, which loads this file because no command line is given.
    WriteTower(f.Folder / "towers/start.nbt", "Start", start);
    f.Start();
    EXPECT_EQ(f.State.CurRoom, start >= 1 && start <= 100 ? start : 1) << start;
    EXPECT_EQ(f.Game->panel.sRoom.Caption, std::to_string(f.State.CurRoom));
  }
}

TEST(Options, MissingOrOddSettingsKeepTheDefaults) {
  GameFixture f;
  // "False" here and "false" below both switch an option off, so letter case does not matter.
  // "maybe" is no truth value and leaves music on, as does the absent setting for the 3D effects.
  f.Platform.Settings["Nibbet3/Options/Sound"] = "False";
  f.Platform.Settings["Nibbet3/Options/Music"] = "maybe";
  f.Platform.Settings["Nibbet3/Options/ShowText"] = "false";
  f.Start();
  EXPECT_TRUE(f.Game->Checked("mSlide"));
  EXPECT_FALSE(f.Game->Checked("mnuShowText"));
  EXPECT_FALSE(f.Game->Checked("msound"));
  EXPECT_TRUE(f.Game->Checked("mmusic"));
}

TEST(Options, ClosingStoresAllFourAndEndsTheProgram) {
  GameFixture f;
  f.Start();
  f.Game->RunMenu("mSlide");  // 3d effects off
  // Flipped twice, so the "True" stored below must come from the present state of the check mark
  // and not from the mere use of the item.
  f.Game->RunMenu("mSlide");  // and on again
  f.Game->RunMenu("msound");  // sound off
  EXPECT_THROW(f.Game->RunMenu("mquit"), ProgramEnded);
  EXPECT_TRUE(f.Platform.Ended);
  EXPECT_EQ(f.Platform.Settings["Nibbet3/Options/3DEffects"], "True");
  EXPECT_EQ(f.Platform.Settings["Nibbet3/Options/ShowText"], "True");
  EXPECT_EQ(f.Platform.Settings["Nibbet3/Options/Sound"], "False");
  EXPECT_EQ(f.Platform.Settings["Nibbet3/Options/Music"], "True");
  // rfind with position 0 can match only at the start, so this tests that the caption begins with
  // these words.
  EXPECT_EQ(f.Game->panel.labText.Caption.rfind("Nibbet 3\r", 0), 0u);
  EXPECT_FALSE(f.Game->Window.Visible);

  // The stored options come back at the next start.
  GameFixture next;
  // A new fixture has its own platform; copying the settings over plays the part of the store that
  // outlives the program.
  next.Platform.Settings = f.Platform.Settings;
  next.Start();
  EXPECT_FALSE(next.Game->Checked("msound"));
  EXPECT_TRUE(next.Game->Checked("mSlide"));
}

// At 16 bits per pixel the effect speed is 2 and closing waits at least 60 ticks, with two more
// allowed as slack. At 32 bits the speed is 0 and no time passes. The time is read from the
// platform's clock.
TEST(Options, ClosingAtMediumEffectSpeedWaitsSixBeforeTheEnd) {
  for (int bpp : {16, 32}) {
    GameFixture f;
    f.Platform.BitsPerPixel = bpp;
    f.Start();
    const int64_t before = f.Platform.Now();
    EXPECT_THROW(f.Game->lifecycle.Form_Unload(), ProgramEnded);
    const int64_t waited = f.Platform.Now() - before;
    if (bpp == 16) {
      EXPECT_GE(waited, 60 * StatusPanel::WaitTickMs);
      EXPECT_LE(waited, 62 * StatusPanel::WaitTickMs);
    } else {
      EXPECT_EQ(waited, 0);
    }
  }
}

TEST(EffectsSpeed, FollowsTheDisplayDepth) {
  struct Case {
    // Bits and planes count separately, not just their product: 2 with 4 planes warns and 8 with 1
    // plane does not, though both multiply to 8.
    int bpp;
    int planes;
    int speed;
    bool warning;
  } cases[] = {{4, 1, 1, true}, {2, 4, 1, true}, {1, 4, 0, false}, {8, 1, 1, false}, {16, 1, 2, false}, {24, 1, 0, false},
               {32, 1, 0, false}};
  for (const Case& c : cases) {
    GameFixture f;
    f.Platform.BitsPerPixel = c.bpp;
    f.Platform.Planes = c.planes;
    f.Start();
    EXPECT_EQ(f.State.EffectsSpeed, c.speed) << c.bpp << "x" << c.planes;
    const auto boxes = f.Platform.Texts("msgbox");
    EXPECT_EQ(boxes.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(boxes[0],
                "Nibbet 3 is not meant to be run in only 16 colors! We suggest you raise your resolution to at least "
                "256 colors.");
    }
  }
}

TEST(Towers, NewGameAlwaysLoadsTheStartTowerAndRestartReloadsThePlayedOne) {
  GameFixture f;
  WriteTower(f.Folder / "towers/custom.nbt", "Custom", 5);
  f.Start(f.Folder / "towers/custom.nbt");
  ASSERT_EQ(f.State.TowerTitle, "Custom");

  f.State.Life = 3;
  f.State.Inventory[1] = 4;
  f.State.SwitchState = 1;
  // mnew restarts the tower being played, here Custom with its start room 5, while mnewgame
  // further down goes to the start tower whatever was loaded.
  f.Game->RunMenu("mnew");
  EXPECT_EQ(f.State.TowerTitle, "Custom");
  EXPECT_EQ(f.State.CurRoom, 5);
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_EQ(f.State.Inventory[1], 0);
  EXPECT_EQ(f.State.SwitchState, 0);
  EXPECT_EQ(f.Game->panel.MessageShown(), "Custom Loaded.");

  f.Game->RunMenu("mnewgame");
  EXPECT_EQ(f.State.TowerTitle, "Start Tower");
  EXPECT_EQ(f.State.TowerFile, StartTowerPath(f.Folder.Path.string()));
  EXPECT_EQ(f.State.CurRoom, 1);
}

TEST(Towers, RestartWithoutATowerFileLoadsTheStartTower) {
  GameFixture f;
  f.Start();
  f.State.TowerFile.clear();
  // A changed title shows that the tower is really read again, as the start tower was already
  // loaded.
  f.State.TowerTitle = "something else";
  f.Game->RunMenu("mnew");
  EXPECT_EQ(f.State.TowerFile, StartTowerPath(f.Folder.Path.string()));
  EXPECT_EQ(f.State.TowerTitle, "Start Tower");
}

TEST(Towers, RestartResetsTheHeroTheAbilityAndThePanel) {
  GameFixture f;
  f.Start();
  GameState& g = f.State;
  // Moves values away from their defaults in the game state, the panel and the ability variables,
  // so that a reset which skips one of them is noticed.
  g.MaxLife = 14;
  g.Power = 2;
  g.Steps = 99;
  g.EnemiesKilled = 4;
  g.CheatsUsed = -1;
  g.BombList[7].Active = -1;
  g.Inventory[0] = 3;
  f.Game->panel.sbomb.Caption = "3";
  f.Game->vars.InfiniteLife = -1;
  f.Game->vars.FreezeActive = -1;
  // Chooses another ability; the restart has to bring back Laser in the caption, its colour and
  // the check mark together.
  f.Game->RunMenu("mnuEsp");
  f.Game->panel.labMagic.ForeColor = QbColor(12);

  f.Game->RunMenu("mnew");
  EXPECT_EQ(g.MaxLife, 10);
  EXPECT_EQ(g.Power, 10);
  EXPECT_EQ(g.Steps, 0);
  EXPECT_EQ(g.EnemiesKilled, 0);
  EXPECT_EQ(g.CheatsUsed, 0);
  EXPECT_EQ(g.BombList[7].Active, 0);
  EXPECT_EQ(g.HeroX, 145);
  EXPECT_EQ(g.HeroY, 145);
  EXPECT_EQ(f.Game->panel.sbomb.Caption, "0");
  EXPECT_EQ(f.Game->vars.InfiniteLife, 0);
  EXPECT_EQ(f.Game->vars.FreezeActive, 0);
  EXPECT_EQ(f.Game->vars.FreezeCountdown, 10);
  EXPECT_EQ(f.Game->panel.labMagic.Caption, "Laser");
  EXPECT_EQ(f.Game->panel.labMagic.ForeColor, QbColor(9));
  EXPECT_TRUE(f.Game->Checked("mnuLasers"));
  EXPECT_FALSE(f.Game->Checked("mnuEsp"));
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
}

TEST(Towers, OpenCustomTowerLoadsTheChosenFileAndCancelChangesNothing) {
  GameFixture f;
  f.Start();
  WriteTower(f.Folder / "towers/mine.nbt", "Mine", 2);
  f.Platform.Answer("cancel");
  f.Game->RunMenu("mloadtow");
  EXPECT_EQ(f.State.TowerTitle, "Start Tower");

  f.Platform.Answer(f.Folder / "towers/mine.nbt");
  f.Game->RunMenu("mloadtow");
  EXPECT_EQ(f.State.TowerTitle, "Mine");
  EXPECT_EQ(f.State.TowerFile, f.Folder / "towers/mine.nbt");
  EXPECT_EQ(f.State.CurRoom, 2);
  // Two entries, because the cancelled dialog was shown as well.
  EXPECT_EQ(f.Platform.Texts("open"), (std::vector<std::string>{"Open Nibbet 3 Tower", "Open Nibbet 3 Tower"}));
}

TEST(Help, OpensHelpTextAndReportsAViewerThatCannotStart) {
  GameFixture f;
  std::ofstream(f.Folder / "Help.TXT") << "help";
  f.Start();
  f.Game->RunMenu("mhow");
  ASSERT_EQ(f.Platform.Texts("viewer").size(), 1u);
  EXPECT_EQ(f.Platform.Texts("viewer")[0], f.Folder / "Help.TXT");
  EXPECT_TRUE(f.Platform.Texts("msgbox").empty());

  // Makes the next attempt to open the viewer fail, which must end in a message box and not in an
  // error that stops the game.
  f.Platform.ViewerStarts = false;
  f.Game->RunMenu("mhow");
  EXPECT_EQ(f.Platform.Texts("msgbox"),
            (std::vector<std::string>{"There was an error opening Help.txt with Notepad.exe."}));
}

TEST(Menu, OptionItemsFlipOnlyTheirOwnCheckMark) {
  GameFixture f;
  f.Start();
  for (const char* item : {"mSlide", "mnuShowText", "msound", "mmusic"}) {
    const bool before = f.Game->Checked(item);
    f.Game->RunMenu(item);
    EXPECT_NE(f.Game->Checked(item), before) << item;
    for (const char* other : {"mSlide", "mnuShowText", "msound", "mmusic"})
      if (std::string(other) != item) {
        // Expects the others to be on, not merely unchanged; this works because all four are on
        // after a plain start.
        EXPECT_TRUE(f.Game->Checked(other)) << item << " changed " << other;
      }
    // Flips the item back, so the next round again finds the other three switched on.
    f.Game->RunMenu(item);
  }
}

}  // namespace
}  // namespace nibbet::test

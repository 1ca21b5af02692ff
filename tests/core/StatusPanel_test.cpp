/*
 * Checks the status panel's waits, its message label with the shadow behind it, and the life and
 * power meters. Time is the fake platform's clock, which moves on while the panel waits, so the
 * length of a wait is read as a difference in clock time. Messages are judged by the labels' text
 * and place, and meters by the pixels of their picture.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace nibbet::test {
namespace {

TEST(Wait, LastsWholeTicksOfTheWaitTimer) {
  // 0.1 in single precision is a little above 0.1, so Wait 0.1 takes two ticks.
  struct Case {
    double amount;
    int ticks;
  } cases[] = {{0, 0}, {0.1, 2}, {0.2, 3}, {0.25, 3}};
  // 0.2 is a little above itself in single precision as well and needs a third tick; 0.25 is
  // exact, but two and a half ticks round up to three. An amount of 0 returns without a tick.
  for (const Case& c : cases) {
    GameFixture f;
    const int64_t before = f.Platform.Now();
    f.Game->panel.Wait(c.amount);
    EXPECT_EQ(f.Platform.Now() - before, c.ticks * StatusPanel::WaitTickMs) << c.amount;
    EXPECT_FALSE(f.Game->panel.WaitRunning());
  }
}

TEST(Wait, WaitForKeyRunsUntilTheFlagIsCleared) {
  GameFixture f;
  f.Platform.At(500, [&] { f.Game->vars.WaitingForKey = 0; });
  // The timer does nothing itself but brings an event every 50 ms while the wait runs.
  auto tick = f.Platform.CreateTimer([] {});
  tick->SetInterval(50);
  tick->SetEnabled(true);
  f.Game->panel.WaitForKey();
  EXPECT_EQ(f.Platform.Now(), 500);
}

TEST(Messages, PauseWithAnEmptyTextShowsNothingAndDoesNotWait) {
  GameFixture f;
  f.Game->panel.ShowTextPause("");
  EXPECT_FALSE(f.Game->panel.labText.Visible);
  EXPECT_FALSE(f.Game->panel.labShadow.Visible);
  EXPECT_EQ(f.Platform.Now(), 0);
}

TEST(Messages, TimedAndHeldTexts) {
  GameFixture f;
  StatusPanel& p = f.Game->panel;
  // 7 is a mark: ShowTextWait must leave the count alone, while ShowText starts it anew at 50.
  f.Game->vars.TextTicks = 7;
  p.ShowTextWait("Loading Tower...");
  EXPECT_EQ(p.MessageShown(), "Loading Tower...");
  EXPECT_EQ(f.Game->vars.TextTicks, 7);
  EXPECT_EQ(p.labShadow.Caption, "Loading Tower...");
  p.ShowText("Hello");
  EXPECT_EQ(f.Game->vars.TextTicks, 50);
  EXPECT_TRUE(p.labShadow.Visible);
  p.HideMessage();
  EXPECT_EQ(p.MessageShown(), "");
}

TEST(Messages, AreCentredOnPanelLine26) {
  GameFixture f;  // the fake measures 7 pixels a character, 16 a line
  StatusPanel& p = f.Game->panel;
  p.ShowText("Short");
  EXPECT_EQ(p.labText.Height, 16);
  EXPECT_EQ(p.labText.Top, 17);  // 26 - 8 - 1
  EXPECT_EQ(p.labShadow.Top, 18);
  EXPECT_EQ(p.labShadow.Left, p.labText.Left + 1);
  p.ShowText("Two lines\rof text");
  // Two lines are 32 high, so the top is 26 - 16 - 1 = 9.
  EXPECT_EQ(p.labText.Height, 32);
  EXPECT_EQ(p.labText.Top, 9);
  // 40 characters measure 280 pixels, and a single word without spaces is broken as well.
  p.ShowText(std::string(40, 'w'));  // wraps at the label's width
  EXPECT_EQ(p.labShadow.Height, 32);
}

TEST(Meters, LoseTheirTopRowsAsValuesFall) {
  struct Case {
    int16_t life, maxLife;
    int whiteRows;  // rows from row 2 that turn white
  } cases[] = {{10, 10, 0}, {9, 10, 4}, {0, 10, 31}, {5, 10, 16}, {-1, 10, 31}, {11, 11, 0}};
  for (const Case& c : cases) {
    GameFixture f;
    f.Start();
    f.State.Life = c.life;
    f.State.MaxLife = c.maxLife;
    f.Game->panel.DrawMeters();
    const CPictureDC& m = f.Game->panel.picNibbetLife.Picture;
    for (int y = 2; y <= 32 && y < m.Height; ++y) {
      // The bar has 31 rows, 2 to 32, and a part of a row counts as lost: 9 of 10 loses 3.1 rows,
      // so 4 turn white, and 5 of 10 loses 15.5, so 16. Life below 0 is drawn as 0.
      const bool white = y < 2 + c.whiteRows;
      EXPECT_EQ(m.At(5, y) == PixelWhite, white) << c.life << "/" << c.maxLife << " row " << y;
    }
    EXPECT_NE(m.At(19, 10), PixelWhite);  // power is full
  }
}

TEST(Messages, RoomTextsFollowTheOption) {
  GameFixture f;
  f.Start();
  f.State.Rooms[1].EnterText = "Welcome in.";
  f.Game->panel.ShowEnterText();
  EXPECT_EQ(f.Game->panel.MessageShown(), "Welcome in.");
  // The first text has to go, or the empty message at the end would prove nothing about the
  // option.
  f.Game->panel.HideMessage();
  f.Game->RunMenu("mnuShowText");
  f.Game->panel.ShowEnterText();
  f.State.Rooms[1].ExitText = "Bye.";
  f.Game->panel.ShowExitText();  // would wait for a key if it were shown
  EXPECT_EQ(f.Game->panel.MessageShown(), "");
}

}  // namespace
}  // namespace nibbet::test

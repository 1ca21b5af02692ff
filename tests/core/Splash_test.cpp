// The start-up splash: its stages and their repaints, the title's way in, the
// logo uncovered behind the stripes, and the game window shown only once its
// tower is loaded.

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "game/Lifecycle.h"
#include "game/frmStart.h"

namespace nibbet::test {
namespace {

using Stage = frmStart::Stage;
// Time is counted in repaints, so the expected numbers hold whatever the interval is.
constexpr int Tick = frmStart::RepaintMs;

TEST(Splash, StagesTakeTheirRepaintsOnTheTimerAndTheGameComesAfter) {
  FakePlatform platform;
  frmStart splash(platform);
  int loads = 0;
  int64_t loadedAt = -1;
  WindowState game;
  splash.LoadGameWindow = [&] {
    ++loads;
    loadedAt = platform.Now();
    EXPECT_TRUE(splash.Window.Visible) << "the splash stays while the game loads";
    return &game;
  };
  std::vector<int> moves;
  splash.TitlePlace.OnChanged = [&] { moves.push_back(splash.TitleLeft); };
  EXPECT_FALSE(splash.Window.Visible);
  splash.Show();
  EXPECT_TRUE(splash.Window.Visible);
  // Show paints the first frame itself, before the timer has fired, so repaints run one ahead of
  // ticks.
  EXPECT_EQ(splash.Repaints(), 1);
  EXPECT_EQ(splash.Window.Zoom, GameZoom(platform));

  const struct {
    int ticks;
    Stage after;
    int repaints;
  } stages[] = {{69, Stage::Pause, 70}, {101, Stage::Title, 171}, {32, Stage::Title, 203}, {1, Stage::Done, 204}};
  // At 272 wide the stripes move 272 / 60 = 4 columns at a time, which takes 272 / 4 + 1 = 69
  // repaints. With the one from Show that is 70; the pause brings it to 171 and the title's 33
  // moves to 204. The title stage is split into 32 ticks and 1 to show that the load waits for the
  // last move.
  for (const auto& s : stages) {
    EXPECT_EQ(loads, 0);
    platform.RunFor(s.ticks * Tick);
    EXPECT_EQ(splash.CurrentStage(), s.after);
    EXPECT_EQ(splash.Repaints(), s.repaints);
  }
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(loadedAt, 203 * Tick);  // about a second
  EXPECT_FALSE(splash.Window.Visible);
  EXPECT_TRUE(game.Visible);
  ASSERT_EQ(moves.size(), 33u);  // 280, 271, ... 1 in steps of 280 \ -30 = -9, then 0
  for (std::size_t i = 0; i + 1 < moves.size(); ++i) EXPECT_EQ(moves[i], 280 - 9 * static_cast<int>(i));
  EXPECT_EQ(moves.back(), 0);
  platform.RunFor(1000);
  EXPECT_EQ(splash.Repaints(), 204);  // the timer is off
}

TEST(Splash, TheTitleEndsAtZeroFromAnyDesignPositionAndANarrowWindowEndsToo) {
  const struct {
    int width;
    int start;
    std::vector<int> first;  // the first moves
    std::size_t count;
  } cases[] = {
      {272, 280, {280, 271}, 33},
      {272, 29, {29, 28, 27}, 31},  // 29 \ -30 = 0 counts as -1
      {272, 0, {0, 0}, 2},
      {272, -45, {-45, -44}, 47},   // -45 \ -30 = 1: from the left
      {50, 280, {280, 271}, 33},    // 50 \ 60 = 0 stripes counts as 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " wide, title from " + std::to_string(c.start));
    FakePlatform platform;
    frmStart splash(platform, c.width, 40);
    bool loaded = false;
    // With no game window to hand back, the splash still has to run to its end.
    splash.LoadGameWindow = [&] {
      loaded = true;
      return nullptr;
    };
    std::vector<int> moves;
    splash.TitlePlace.OnChanged = [&] { moves.push_back(splash.TitleLeft); };
    splash.TitleLeft = c.start;
    splash.Show();
    // Far longer than the slowest case, which takes 1 + 69 + 101 + 47 = 218 repaints.
    platform.RunFor(10000);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(splash.TitleLeft, 0);
    ASSERT_EQ(moves.size(), c.count);
    EXPECT_EQ(std::vector<int>(moves.begin(), moves.begin() + static_cast<long>(c.first.size())), c.first);
    EXPECT_EQ(moves.back(), 0);
    // The stripe step is width / 60, but at least 1: 272 gives step 4 and 69 stripes, 50 gives
    // step 1 and 51.
    const int stripes = c.width / 60 > 0 ? c.width / (c.width / 60) + 1 : c.width + 1;
    EXPECT_EQ(splash.Repaints(), 1 + stripes + frmStart::PauseRepaints + static_cast<int>(c.count));
  }
}

// The stripes at column g: black up to g, the dark stripe at g + 1, the light
// one at g + 2, as much of the logo as the black has passed, and nothing yet
// further right.
void ExpectStripeFrame(const frmStart& s, int g) {
  const CPictureDC& pic = s.Surface.Picture;
  const CPictureDC& logo = *s.picOmbrel;
  // Both halves are cut to whole pixels: a logo 120 wide in 272 columns starts at 136 - 60 = 76.
  const int left = pic.Width / 2 - logo.Width / 2, top = pic.Height / 2 - logo.Height / 2;
  for (int y = 0; y < pic.Height; ++y)
    for (int x = 0; x < pic.Width; ++x) {
      uint32_t want = PixelBlack;
      if (x == g + 1) want = Pixel(QbColor(1));
      if (x == g + 2) want = Pixel(QbColor(11));
      // Column g itself stays black, so the logo shows up to g - 1.
      if (x < g && x >= left && x < left + logo.Width && y >= top && y < top + logo.Height)
        want = logo.At(x - left, y - top);
      if (pic.At(x, y) != want) {
        // One report for each frame; without the return, a frame that is off by a column would
        // fail once for every wrong pixel.
        ADD_FAILURE() << "g " << g << ": pixel (" << x << ", " << y << ")";
        return;
      }
    }
}

TEST(Splash, TheStripesUncoverTheLogoFromLeftToRightAndNoMore) {
  FakePlatform platform;
  frmStart splash(platform);
  // The ticks chosen below rest on this width, which puts the logo in columns 76 to 195.
  ASSERT_EQ(splash.picOmbrel->Width, 120);
  splash.Show();
  // Tick k draws the stripes at g = 4 (k - 1); the logo starts at x = 76.
  for (const int ticks : {1, 19, 20, 30, 50, 69}) {
    // At tick 20 g is 76: the black has just reached the logo and none of it shows. Tick 30 has g
    // = 116 and shows its first 40 columns, tick 50 has g = 196 and shows it whole. At tick 69 g
    // is 272, so both stripes have left the picture.
    platform.RunUntil(ticks * Tick);
    ExpectStripeFrame(splash, 4 * (ticks - 1));
  }
}

TEST(Splash, TheTitlePictureCarriesItsLineAndCaptions) {
  FakePlatform platform;
  frmStart splash(platform);
  const CPictureDC& title = splash.picTitle.Picture;
  EXPECT_EQ(title.Width, 272);
  EXPECT_EQ(title.Height, 101);
  for (int x : {0, 100, 271}) {
    EXPECT_EQ(title.At(x, 72), PixelWhite);
    EXPECT_EQ(title.At(x, 73), PixelWhite);
  }
  EXPECT_EQ(splash.labTitle.Caption, "Nibbet");
  EXPECT_EQ(splash.labTitle.FontName, "Arial");
  EXPECT_EQ(splash.labTitle.FontSize, 36);
  EXPECT_EQ(splash.labTitle.ForeColor, QbColor(15));
  EXPECT_EQ(splash.labVersion.Caption, "3");
  EXPECT_EQ(splash.labVersion.FontSize, 48);
  EXPECT_EQ(splash.labVersion.ForeColor, QbColor(12));
  EXPECT_GT(splash.labVersion.Left, splash.labTitle.Left);
  // Eight columns past the 272 of the splash, so the title starts out of sight on the right.
  EXPECT_EQ(splash.TitleLeft, 280);
}

TEST(Splash, TheGameWindowShowsOnlyOnceItsTowerIsLoaded) {
  TempProgramFolder folder;
  WriteTower(folder / "towers/start.nbt", "Splash Tower", 3);
  FakePlatform platform(folder.Path.string());
  GameState state;
  frmStart splash(platform);
  std::unique_ptr<frmMain> game;
  std::vector<std::string> seen;  // what the game window showed when it came up
  splash.LoadGameWindow = [&] {
    // The window is owned outside the callback because the splash still uses the returned pointer
    // after the callback has ended.
    game = std::make_unique<frmMain>(state, platform);
    // Hooked up before the tower is loaded, so a window that came up too early would be recorded
    // too, with the wrong title or the splash still up.
    game->Window.OnChanged = [&] {
      if (game->Window.Visible)
        seen.push_back(state.TowerTitle + (splash.Window.Visible ? ", splash still up" : ""));
    };
    EXPECT_FALSE(game->Window.Visible);
    game->lifecycle.Form_Load("");
    EXPECT_FALSE(game->Window.Visible);
    return &game->Window;
  };
  splash.Show();
  platform.RunFor(2000);
  ASSERT_TRUE(game);
  // One entry without the suffix means the window came up once, after the title was read and the
  // splash was hidden.
  EXPECT_EQ(seen, std::vector<std::string>{"Splash Tower"});
  EXPECT_EQ(state.CurRoom, 3);
}

}  // namespace
}  // namespace nibbet::test

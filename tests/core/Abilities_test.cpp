// The hero's abilities: the ability label, ESP, Time Freeze, Light, their
// ring, and dropping and picking up bombs.

#include <gtest/gtest.h>

#include <numeric>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

// The expected colours come from Abilities itself, so changing the label's colours there needs no
// change to these tests.
constexpr Rgb Red = Abilities::InUseColour;
constexpr Rgb Blue = Abilities::RestColour;

// Fake walls at (2, 2) and (7, 8), a breaking floor at (5, 3); the hero starts on (5, 5).
const std::vector<std::string> SecretRoom = {
    "##########", "#=.......#", "#...,....#", "#........#", "#...@....#",
    "#........#", "#........#", "#.....=..#", "#........#", "##########",
};

// Rooms 1 and 2 share one layout, but the extra fields go to room 1 alone. Room 2 then serves as a
// control: a tile that changes there shows that an ability reached beyond the current room.
std::string Tower(const std::string& fields = "") {
  return RoomSource(1, SecretRoom, fields) + RoomSource(2, SecretRoom);
}

// Each case compares the whole sequence of colours the label receives from one key. An ability
// that runs and finishes gives Red then Blue, a freeze that starts leaves Red standing, and one
// that ends gives a single Blue. An empty list means the label was not touched, as when Light or
// Ctrl is pressed while a freeze already keeps it red.
TEST(AbilityLabel, RedWhileAnAbilityRunsAndWhileAFreezeRuns) {
  struct Case {
    const char* what;
    int16_t key;
    const char* checked;  // the Attack item checked before the key; "" none
    bool frozen;
    int16_t power;
    std::vector<Rgb> colours;
  } cases[] = {
      {"keypad 0 leaves the label alone", Vk::Pad0, "mnuLasers", false, 10, {}},
      {"the keys 1 to 5 only select", Vk::Digit1 + 2, "mnuLasers", false, 10, {}},
      {"Ctrl with nothing checked", Vk::Ctrl, "", false, 10, {Red, Blue}},
      {"Ctrl with the bomb", Vk::Ctrl, "mnuBombs", false, 10, {Red, Blue}},
      {"the separator with the laser", Vk::PadSeparator, "mnuLasers", false, 10, {Red, Blue}},
      {"ESP refused for power", Vk::Enter, "mnuLasers", false, 0, {Red, Blue}},
      {"the laser key", Vk::Pad1, "mnuLasers", false, 10, {Red, Blue}},
      {"a freeze starts", Vk::CapsLock, "mnuLasers", false, 10, {Red}},
      {"a freeze ends", Vk::Pad9, "mnuLasers", true, 10, {Blue}},
      {"Light during a freeze", Vk::Insert, "mnuLasers", true, 10, {}},
      {"Ctrl during a freeze", Vk::Ctrl, "mnuFreeze", true, 0, {}},
  };
  for (const Case& c : cases) {
    WatchedPlay f(Tower());
    // With the clock stopped, no tick can move enemies or charge for a freeze between the set-up
    // and the checks.
    f.Game->clock.SetEnabled(false);
    f.State.Inventory[0] = 1;
    f.State.Power = c.power;
    // The empty name matches no item, so that case leaves all five unchecked. Any other name
    // leaves exactly one checked.
    for (const char* item : {"mnuLasers", "mnuBombs", "mnuEsp", "mnuFreeze", "mnuLight"})
      f.Game->Item(item)->SetChecked(std::string(item) == c.checked);
    // The running freeze is set up by hand, so the label has to be turned red here too, as it
    // would be after a real start.
    if (c.frozen) {
      f.Game->vars.FreezeActive = VbTrue;
      f.Game->panel.labMagic.SetForeColor(Red);
    }
    // Cleared after the set-up, so that the red painted for a frozen case does not count as a
    // colour the key caused.
    f.LabelColours.clear();
    f.Platform.ClearLog();
    f.Tap(c.key);
    EXPECT_EQ(f.LabelColours, c.colours) << c.what;
    // Refused and ignored keys are held to this as well: a busy flag left set by one of those
    // paths would fail here.
    EXPECT_EQ(f.State.KeyBusy, 0) << c.what;
  }
}

// The play starts with 10 Power, so the expected values show the prices: a laser shot costs 1 (10
// to 9) and ESP costs 2 (10 to 8). Starting a freeze takes nothing at once, and dropping a bomb
// uses up the bomb instead of Power.
TEST(AbilityLabel, CtrlRunsTheCheckedAbilityOrNothing) {
  struct Case {
    const char* checked;
    int16_t bombsAfter;
    int16_t powerAfter;
    std::size_t shots;
    bool frozen;
    std::string caption;
  } cases[] = {
      {"", 1, 10, 0, false, "Laser"},  // a caption with no check mark: only the colour changes
      {"mnuLasers", 1, 9, 1, false, "Laser"},
      {"mnuBombs", 0, 10, 0, false, "Bomb"},
      {"mnuEsp", 1, 8, 0, false, "ESP"},
      {"mnuFreeze", 1, 10, 0, true, "Freeze"},
      {"mnuLight", 1, 10, 0, false, "Light"},  // a lit room: nothing to do
  };
  for (const Case& c : cases) {
    WatchedPlay f(Tower());
    f.Game->clock.SetEnabled(false);
    f.State.Inventory[0] = 1;
    // Choosing an item from the menu also sets the caption. The first case instead removes the
    // check mark directly, which leaves the caption at Laser with nothing selected.
    if (*c.checked) f.Game->RunMenu(c.checked);
    else f.Game->Item("mnuLasers")->SetChecked(false);
    EXPECT_EQ(f.Game->panel.labMagic.Caption, c.caption);
    f.Tap(Vk::Ctrl);
    EXPECT_EQ(f.State.Inventory[0], c.bombsAfter) << c.checked;
    EXPECT_EQ(f.State.Power, c.powerAfter) << c.checked;
    EXPECT_EQ(f.Shots.size(), c.shots) << c.checked;
    EXPECT_EQ(f.Game->vars.FreezeActive != 0, c.frozen) << c.checked;
  }
}

// ESP and Light need 2 Power and take 2, while a freeze needs 1 and takes none when it starts.
// Light goes one step at a time, from No Light to Little Light to fully lit, and keeps unrelated
// tags: No Light with Spiral and 3 Power becomes Little Light with Spiral and 1 Power. A refusal
// draws no ring, and of the refusals here just the No ESP room gives a message.
TEST(RingAbilities, PowerRulesRefusalsAndTags) {
  struct Case {
    const char* what;
    int16_t key;
    int16_t power;
    bool infinite;
    int16_t tags;
    int16_t powerAfter;
    int16_t tagsAfter;
    std::size_t rings;
    std::string message;
  } cases[] = {
      {"ESP with 2", Vk::Enter, 2, false, 0, 0, 0, 1, ""},
      {"ESP with 1", Vk::Pad7, 1, false, 0, 1, 0, 0, ""},
      {"ESP, infinite power", Vk::Enter, 2, true, 0, 2, 0, 1, ""},
      {"ESP in a No ESP room", Vk::Enter, 5, false, TagNoEsp, 5, TagNoEsp, 0,
       "Nibbet is unable to perform ESP right now."},
      {"Light from No Light with 3", Vk::Insert, 3, false, TagNoLight | TagSpiral, 1, TagLittleLight | TagSpiral, 1,
       ""},
      {"Light from Little Light", Vk::Pad3, 2, false, TagLittleLight, 0, 0, 1, ""},
      {"Light with both bits", Vk::Insert, 4, false, TagLittleLight | TagNoLight, 2, TagLittleLight, 1, ""},
      {"Light, infinite power", Vk::Insert, 2, true, TagNoLight, 2, TagLittleLight, 1, ""},
      {"Light with 1", Vk::Insert, 1, false, TagNoLight, 1, TagNoLight, 0, ""},
      {"Light in a lit room", Vk::Insert, 5, false, 0, 5, 0, 0, ""},
      {"Freeze with 1", Vk::CapsLock, 1, false, 0, 1, 0, 1, ""},
      {"Freeze with 0", Vk::Pad9, 0, false, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    WatchedPlay f(Tower("tags " + std::to_string(c.tags)));
    f.Game->clock.SetEnabled(false);
    f.State.Power = c.power;
    f.Game->vars.InfinitePower = c.infinite ? VbTrue : 0;
    // Removes any message left from the start of play, so that the text compared below can come
    // only from the key.
    f.Game->panel.HideMessage();
    f.Platform.ClearLog();
    f.Tap(c.key);
    EXPECT_EQ(f.State.Power, c.powerAfter) << c.what;
    EXPECT_EQ(f.State.Rooms[1].Tags, c.tagsAfter) << c.what;
    EXPECT_EQ(f.Rings.size(), c.rings) << c.what;
    EXPECT_EQ(f.Game->panel.MessageShown(), c.message) << c.what;
    EXPECT_TRUE(f.Sounds().empty()) << c.what;
    // The expected centre is 16 pixels right of and below the hero's position. Refused cases have
    // no ring, so element 0 is read only when one is expected.
    if (c.rings) {
      EXPECT_EQ(f.Rings[0], std::make_pair(f.State.HeroX + 16, f.State.HeroY + 16)) << c.what;
    }
  }
}

TEST(RingAbilities, EspShowsFakeWallsAndBreakingFloorsForGood) {
  WatchedPlay f(Tower());
  f.Game->clock.SetEnabled(false);
  // Exactly the price of one ESP, so the second Enter below finds 0 Power and must be refused.
  f.State.Power = 2;
  f.Tap(Vk::Enter);
  EXPECT_EQ(f.Tile(2, 2), Tile::Floor);
  EXPECT_EQ(f.Tile(7, 8), Tile::Floor);
  EXPECT_EQ(f.Tile(5, 3), Tile::VisibleHole);
  EXPECT_EQ(f.Tile(2, 2, 2), Tile::FakeWall);  // only this room
  EXPECT_EQ(f.Tile(5, 3, 2), Tile::BreakingFloor);
  // The background shows the new tiles.
  const CPictureDC& hole = *f.State.BlockPics[Tile::VisibleHole];
  // Cell (5, 3) starts at pixel (128, 64) because cells count from 1 and are 32 pixels wide. The
  // sample at (133, 71) must therefore match the tile picture at (5, 7).
  EXPECT_EQ(f.Game->renderer.picCurScreen.At(4 * 32 + 5, 2 * 32 + 7), hole.At(5, 7));
  // The ring takes its colour from the top-left pixel of the Dark picture. The mask keeps the low
  // 24 bits, so that the pixel can be compared with an Rgb.
  EXPECT_EQ(f.RingColours, std::vector<Rgb>{f.Game->sprites.Dark->At(0, 0) & 0xFFFFFFu});
  EXPECT_EQ(f.State.Power, 0);
  f.Tap(Vk::Enter);  // no power left
  EXPECT_EQ(f.Rings.size(), 1u);
}

TEST(RingAbilities, LightRepaintsTheRoomInItsNewLight) {
  WatchedPlay f(Tower("tags 2"));
  f.Game->clock.SetEnabled(false);
  // Enough for one use with 1 left over: the second Insert is refused for lack of Power, although
  // the room could still be made lighter.
  f.State.Power = 3;
  const CPictureDC& screen = f.Game->renderer.picCurScreen;
  const CPictureDC& floor = *f.State.BlockPics[Tile::Floor];
  ASSERT_EQ(screen.At(3 * 32 + 1, 4 * 32), PixelBlack);  // No Light: all black
  f.Tap(Vk::Insert);
  EXPECT_EQ(f.State.Rooms[1].Tags, TagLittleLight);
  // The samples are in cell (4, 5), a plain floor beside the hero's cell that starts at pixel (96,
  // 128). Here x + y is 97 + 128 = 225, and one pixel to the left it is 224.
  EXPECT_EQ(screen.At(3 * 32 + 1, 4 * 32), floor.At(1, 0));  // x + y odd: lit
  EXPECT_EQ(screen.At(3 * 32, 4 * 32), PixelBlack);          // x + y even: dark
  EXPECT_EQ(f.State.Power, 1);
  f.Tap(Vk::Insert);  // power below 2
  EXPECT_EQ(f.State.Rooms[1].Tags, TagLittleLight);
  EXPECT_EQ(f.Rings.size(), 1u);
}

// Ten ticks run the countdown down and the eleventh takes the last Power point. The freeze then
// lasts a second full period, and ends on tick 22 because nothing is left to pay with.
TEST(RingAbilities, AFreezeFromOnePowerEndsByItselfOnTheTwentySecondTick) {
  WatchedPlay f(Tower());
  f.AddActor(KindBowlingBall, 3, 7);
  f.State.Power = 1;
  // The tick counts below hold only if the first period starts from 10, so a different starting
  // value stops the test here.
  ASSERT_EQ(f.Game->vars.FreezeCountdown, 10);
  f.Tap(Vk::CapsLock);
  ASSERT_TRUE(f.Game->vars.FreezeActive);
  // A copy, not a reference: it has to keep the ball's position from the start of the freeze for
  // the comparison after 21 ticks.
  const Actor ball = f.State.Actors[1];
  f.State.TickCount = 0;  // no blink pause in between
  f.Ticks(10);
  EXPECT_EQ(f.State.Power, 1);
  f.Ticks(1);
  EXPECT_EQ(f.State.Power, 0);
  f.Tap(Vk::CapsLock);  // no power: the key cannot end it
  EXPECT_TRUE(f.Game->vars.FreezeActive);
  EXPECT_EQ(f.Rings.size(), 1u);
  f.State.TickCount = 0;
  f.Ticks(10);
  EXPECT_TRUE(f.Game->vars.FreezeActive);
  EXPECT_EQ(f.Game->panel.labMagic.ForeColor, Red);
  EXPECT_EQ(f.State.Actors[1].X, ball.X);  // nothing moves meanwhile
  EXPECT_EQ(f.State.Actors[1].Y, ball.Y);
  f.Ticks(1);
  EXPECT_FALSE(f.Game->vars.FreezeActive);
  EXPECT_EQ(f.Game->panel.labMagic.ForeColor, Blue);
}

// The hero at (0, -16) puts the centre of the rings at (16, 0). A ring of size n then has its
// right side at x = 16 + n and its bottom at y = n, which leaves two sides to look for inside the
// field.
TEST(AbilityRing, GrowsFromTheHeroAndIsClippedAtTheField) {
  // The hero in the top-left corner: most of every ring lies outside.
  const std::vector<std::string> corner = {
      "@.........", "..........", "..........", "..........", "..........",
      "..........", "..........", "..........", "..........", "..........",
  };
  WatchedPlay f(RoomSource(1, corner));
  f.Game->clock.SetEnabled(false);
  ASSERT_EQ(f.State.HeroX, 0);
  ASSERT_EQ(f.State.HeroY, -16);
  std::vector<Image> frames;
  PictureBox& field = f.Game->renderer.PlayField;
  // Hooked up after the play has started, so the first image kept is the first ring and the index
  // in frames equals k.
  field.OnChanged = [&] { frames.push_back(field.Picture.ToImage()); };
  f.Tap(Vk::CapsLock);
  ASSERT_GE(frames.size(), 19u);
  const Rgb ring = f.RingColours.at(0);
  const CPictureDC& room = f.Game->renderer.picCurScreen;
  // If the floor had the ring's colour, the checks for ring pixels could pass with no ring drawn.
  ASSERT_NE(room.At(40, 20) & 0xFFFFFFu, ring) << "pick a ring colour the floor does not have";
  // Frame k shows the ring of n = 32 + 16k: its right side at x = 15 - n + 2n + 1,
  // its bottom at y = -1 - n + 2n + 1; the left and top sides lie outside.
  for (int k : {0, 8, 13}) {
    // For k = 0, 8 and 13 the right side lies at 48, 176 and 256. A larger k must keep it inside
    // the field, because the loop below reads that column without a check of its own.
    const int n = 32 + 16 * k, right = 16 + n, bottom = n;
    const Image& frame = frames[static_cast<std::size_t>(k)];
    // Starts at y = 16, below the hero, whose picture could hide the room in column 0. The pixel
    // just inside the right side must still show the room, which proves that the ring is an
    // outline and not a filled square.
    for (int y = 16; y < bottom && y < FieldSize; y += 7) {
      EXPECT_EQ(frame.At(right, y) & 0xFFFFFFu, ring) << k << " " << y;
      EXPECT_EQ(frame.At(right - 1, y), room.At(right - 1, y)) << k << " " << y;
      EXPECT_EQ(frame.At(0, y), room.At(0, y)) << k << " " << y;
    }
    // Starts at x = 32 for the same reason, to the right of the hero. Row 0 runs through the
    // middle of the rings and must show the plain room.
    for (int x = 32; x < right && x < FieldSize; x += 7) {
      if (bottom < FieldSize) {
        EXPECT_EQ(frame.At(x, bottom) & 0xFFFFFFu, ring) << k << " " << x;
      }
      EXPECT_EQ(frame.At(x, 0), room.At(x, 0)) << k << " " << x;
    }
  }
  // Afterwards the room is shown again without the ring.
  EXPECT_EQ(field.Picture.At(16 + 32 + 16 * 8, 40), room.At(16 + 32 + 16 * 8, 40));
}

TEST(AbilityRing, DrawsBombsEnemiesTheFlyingHeroAndTheBossOverIt) {
  WatchedPlay f(Tower());
  f.Game->clock.SetEnabled(false);
  f.PutBomb(0, 3, 5);
  f.PutBomb(1, 3, 5, 2);  // another room's: not drawn
  f.AddActor(KindSlug, 7, 5);
  f.PutMecha(192, 160);
  f.State.Power = 5;
  std::vector<Image> frames;
  PictureBox& field = f.Game->renderer.PlayField;
  field.OnChanged = [&] { frames.push_back(field.Picture.ToImage()); };
  f.Tap(Vk::Enter);
  // The last rings lie outside the field: the frame before the room is
  // shown again is the composed frame with the hero flying.
  ASSERT_GE(frames.size(), 2u);
  const Image last = frames[frames.size() - 2];
  Renderer& r = f.Game->renderer;
  // The pose is set by hand to rebuild the frame in picTemp. Comparing all pixels then covers the
  // bomb, the slug, the hero and the boss at once, and a bomb wrongly drawn from room 2 would show
  // up too.
  f.State.HeroPose = 8;
  r.RefreshRoom();
  EXPECT_EQ(last.Pixels, r.picTemp.ToImage().Pixels);
}

// A bomb lying on the hero's cell is picked up, and one is dropped only where none lies. Dropping
// searches from the lowest slot, so 0, 1 and 3 being taken gives slot 2. Picking up takes the
// highest match, so 3 and 7 give slot 7. With all 101 slots taken the key changes nothing and
// makes no sound.
TEST(ToggleBomb, DropsIntoTheFirstFreeSlotAndPicksUpTheLastLyingHere) {
  std::vector<int> all(101);
  std::iota(all.begin(), all.end(), 0);
  struct Case {
    const char* what;
    int16_t key;
    std::vector<int> busy;   // slots lying elsewhere
    std::vector<int> here;   // slots lying on the hero's cell
    int16_t carried;
    int slotAfter;           // the slot that changed; -1 none
    bool dropped;
    int16_t carriedAfter;
    std::vector<int> sounds;
  } cases[] = {
      {"drop into the first free slot", Vk::Pad0, {0, 1, 3}, {}, 2, 2, true, 1, {9}},
      {"pick up the last of two", Vk::Pad0, {}, {3, 7}, 0, 7, false, 1, {2}},
      {"pick up with none carried", Vk::Pad0, {}, {5}, 0, 5, false, 1, {2}},
      {"nothing carried, nothing here", Vk::Pad0, {}, {}, 0, -1, false, 0, {}},
      {"all 101 slots full", Vk::Pad0, all, {}, 3, -1, false, 3, {}},
      {"the action key on the floor", Vk::Space, {}, {}, 1, 0, true, 0, {9}},
  };
  for (const Case& c : cases) {
    WatchedPlay f(Tower());
    f.Game->clock.SetEnabled(false);
    for (int k : c.busy) f.PutBomb(k, 2, 9);
    for (int k : c.here) f.PutBomb(k, 5, 5, 1, 3);
    f.State.Inventory[0] = c.carried;
    // Writing the inventory directly does not go through the panel, so the caption is set to
    // match. The cases in which nothing happens can then check it as well.
    f.Game->panel.sbomb.SetCaption(std::to_string(c.carried));
    f.Platform.ClearLog();
    // Taken once the bombs are in place, so that each slot other than the expected one can be
    // shown to be untouched.
    const auto before = f.State.BombList;
    f.Tap(c.key);
    EXPECT_EQ(f.State.Inventory[0], c.carriedAfter) << c.what;
    EXPECT_EQ(f.Game->panel.sbomb.Caption, std::to_string(c.carriedAfter)) << c.what;
    EXPECT_EQ(f.Sounds(), c.sounds) << c.what;
    for (int k = 0; k <= 100; ++k) {
      if (k != c.slotAfter) {
        EXPECT_EQ(f.State.BombList[k], before[k]) << c.what << " slot " << k;
        continue;
      }
      const PlacedBomb& b = f.State.BombList[k];
      if (c.dropped) {
        EXPECT_EQ(b, (PlacedBomb{5, 5, 4, 0, Tile::Floor, VbTrue, 1})) << c.what;
      } else {
        // A picked-up bomb counts as gone once Active is 0. What remains in its other fields is
        // left open here.
        EXPECT_EQ(b.Active, 0) << c.what;
      }
    }
  }
}

// On the switch at (6, 5) the action key works the switch, and on the warp tile at (7, 5) it does
// nothing. Pad0 and Ctrl drop the bomb on both and leave the switch as it was.
TEST(ToggleBomb, OnASwitchOrAWarpTileOnlyTheBombKeysDrop) {
  const std::vector<std::string> room = {
      "##########", "#........#", "#........#", "#........#", "#...@s~..#",
      "#........#", "#........#", "#........#", "#........#", "##########",
  };
  struct Case {
    int column;
    int16_t key;
    const char* checked;
    bool drops;
    uint8_t switchState;
  } cases[] = {
      {6, Vk::Pad0, "mnuLasers", true, 0}, {6, Vk::Ctrl, "mnuBombs", true, 0}, {6, Vk::Space, "mnuBombs", false, 1},
      {7, Vk::Pad0, "mnuLasers", true, 0}, {7, Vk::Ctrl, "mnuBombs", true, 0}, {7, Vk::Space, "mnuBombs", false, 0},
  };
  for (const Case& c : cases) {
    WatchedPlay f(RoomSource(1, room));
    f.Game->clock.SetEnabled(false);
    // The bomb is checked for the action key too, so that its not dropping one is due to the tile
    // and not to another ability being selected.
    f.Game->RunMenu(c.checked);
    f.PutHero(c.column, 5);
    f.State.LastCellX = c.column;  // standing there already: the warp tile does not fire
    f.State.LastCellY = 5;
    f.State.Inventory[0] = 1;
    f.Tap(c.key);
    EXPECT_EQ(f.State.BombList[0].Active != 0, c.drops) << c.column << " " << c.key;
    if (c.drops) {
      // The bomb has to remember the special tile it lies on, not plain floor.
      EXPECT_EQ(f.State.BombList[0].TileUnder, f.Tile(c.column, 5));
    }
    EXPECT_EQ(f.State.SwitchState, c.switchState) << c.column << " " << c.key;
  }
}

}  // namespace
}  // namespace nibbet::test

// What the desktop adds around the rules: the player's keys, the zoom that
// fits the screen, full screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlaySupport.h"
#include "game/Gamepad.h"
#include "game/HeadlessRunner.h"
#include "game/KeyBindings.h"
#include "play/Keyboard.h"
#include "state/ProgramPaths.h"

namespace nibbet::test {
namespace {

constexpr int16_t KeyA = 'A', KeyP = 'P', KeyQ = 'Q', F2 = 113, F11 = 122;

TEST(KeyBindings, KeysTranslateToTheCodesTheKeyMapExpects) {
  KeyBindings keys;
  keys.Bind(0, 0, KeyA);  // step left on A instead of the arrow
  keys.Bind(2, 1, Vk::Left);  // the left arrow now steps right
  struct Case {
    int16_t pressed, expected;
  } cases[] = {
      {KeyA, Vk::Left},        // bound elsewhere: the action's code
      {Vk::Pad4, Vk::Pad4},    // still bound, the key map's own code
      {Vk::Left, Vk::Right},   // moved to another action
      {Vk::Right, Vk::Right},
      {KeyP, Vk::Pause},       // P pauses by default
      {Vk::Pause, Vk::Pause},
      {Vk::Escape, Vk::Escape},  // bound to nothing: passes unchanged
      {KeyQ, KeyQ},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keys.Translate(c.pressed), c.expected) << c.pressed;

  // A key of the key map whose action has other keys now means nothing.
  keys.Bind(4, 0, KeyQ);  // Space is no longer the action key
  EXPECT_EQ(keys.Translate(Vk::Space), 0);
  EXPECT_EQ(keys.Translate(KeyQ), Vk::Space);

  keys.RestoreDefaults();
  for (int16_t k : {KeyA, Vk::Left, Vk::Space, Vk::Pad0, Vk::Home}) EXPECT_EQ(keys.Translate(k), k);
}

TEST(KeyBindings, AKeyHasOnePlaceAndMenuShortcutsAreRefused) {
  KeyBindings keys;
  EXPECT_EQ(keys.TakingQuestion(5, Vk::Space),
            std::string("Space is used by ") + KeyActions[4].Caption + ". Use it for " + KeyActions[5].Caption +
                " instead?");
  EXPECT_EQ(keys.TakingQuestion(4, Vk::Space), "");  // its own key
  EXPECT_EQ(keys.TakingQuestion(5, 'J'), "");        // a free key
  keys.Bind(5, 1, Vk::Space);  // Space moves from the action key to "use the ability"
  EXPECT_EQ(keys.Keys(4)[0], 0);
  EXPECT_EQ(keys.Keys(5)[1], Vk::Space);

  GameFixture f;
  const MenuItem& bar = f.Game->Menu;
  EXPECT_EQ(KeyBindings::Refusal(F2, bar), "F2 is the menu shortcut of \"Restart Tower\". Choose another key.");
  EXPECT_NE(KeyBindings::Refusal(F11, bar), "");
  EXPECT_NE(KeyBindings::Refusal(Vk::Escape, bar), "");
  EXPECT_EQ(KeyBindings::Refusal(KeyQ, bar), "");  // Ctrl+Q quits; Q alone is free
  EXPECT_EQ(KeyBindings::Refusal(Vk::Left, bar), "");
}

TEST(KeyBindings, StoredByNameAndReadBack) {
  FakePlatform platform;
  KeyBindings keys;
  keys.Bind(0, 0, KeyA);
  keys.Bind(1, 1, 108);  // keypad separator, whose name holds a comma
  keys.Save(platform);
  EXPECT_EQ(platform.Settings["Nibbet3/Keys/StepLeft"], "A; Keypad 4");
  KeyBindings read;
  read.Load(platform);
  for (int a = 0; a < KeyActionCount; ++a) EXPECT_EQ(read.Keys(a), keys.Keys(a)) << KeyActions[a].Key;
  // A damaged entry keeps no key it cannot name.
  platform.Settings["Nibbet3/Keys/Pause"] = "nonsense; P";
  read.Load(platform);
  EXPECT_EQ(read.Keys(KeyActionCount - 1), (std::array<int16_t, 2>{0, KeyP}));
  for (int16_t k = 1; k < 256; ++k) {
    const std::string name = KeyBindings::KeyName(k);
    if (name.empty()) continue;
    EXPECT_EQ(KeyBindings::KeyFromName(name), k) << name;
  }
}

TEST(Zoom, OnlyZoomsWhoseWindowFitsAreOfferedAndAStoredOneIsKept) {
  struct Case {
    int width, height;
    int stored;      // 0: none
    int start;       // the zoom the game starts at
    int largestFit;  // the largest zoom offered
  } cases[] = {
      {1600, 970, 4, 2, 2}, {1600, 970, 0, 2, 2}, {1920, 1050, 3, 2, 2},
      {2560, 1400, 3, 3, 3}, {3840, 2100, 0, 4, 4}, {800, 570, 2, 1, 1},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.Platform.ScreenWidth = c.width;
    f.Platform.ScreenHeight = c.height;
    if (c.stored) f.Platform.Settings["Nibbet3/Options/Zoom"] = std::to_string(c.stored);
    f.Start();
    EXPECT_EQ(f.Game->Window.Zoom, c.start) << c.width << "x" << c.height;
    for (int z = 1; z <= 4; ++z)
      EXPECT_EQ(f.Game->Item("mzoom" + std::to_string(z))->Enabled, z <= c.largestFit) << c.width << " " << z;
    f.Game->lifecycle.SaveOptions();
    EXPECT_EQ(f.Platform.Settings["Nibbet3/Options/Zoom"], std::to_string(c.stored ? c.stored : c.start));
  }
}

TEST(FullScreen, LargestWholeZoomThatFits) {
  struct Case {
    int width, height, zoom;
  } cases[] = {{1920, 1080, 2}, {1920, 1200, 3}, {1600, 1000, 2}, {3840, 2160, 5}, {640, 480, 1}, {200, 200, 1}};
  for (const Case& c : cases) EXPECT_EQ(FullScreenZoom(c.width, c.height), c.zoom) << c.width << "x" << c.height;
}

TEST(FullScreen, TogglesEscLeavesAndTheWindowsZoomComesBack) {
  GameFixture f;
  f.Platform.ScreenWidth = 1920;
  f.Platform.ScreenHeight = 1200;
  f.Start();
  f.Game->lifecycle.mzoom_Click(1);
  ASSERT_TRUE(f.Game->RunMenu("mnuFullScreen"));
  EXPECT_TRUE(f.Game->Window.FullScreen);
  EXPECT_EQ(f.Game->Window.Zoom, 3);
  EXPECT_TRUE(f.Game->Checked("mnuFullScreen"));
  EXPECT_FALSE(f.Game->Item("mzoom1")->Enabled);
  const int16_t x = f.State.HeroX;
  f.Game->Form_KeyDown(Vk::Escape, 0);
  EXPECT_FALSE(f.Game->Window.FullScreen);
  EXPECT_EQ(f.Game->Window.Zoom, 1);
  EXPECT_EQ(f.State.HeroX, x);
  f.Game->Form_KeyDown(Vk::Escape, 0);  // windowed, Esc is the game's again
  EXPECT_FALSE(f.Game->Window.FullScreen);

  f.Game->RunMenu("mnuFullScreen");
  f.Game->lifecycle.SaveOptions();
  EXPECT_EQ(f.Platform.Settings["Nibbet3/Options/FullScreen"], "True");
  GameFixture next;
  next.Platform.Settings = f.Platform.Settings;
  next.Start();
  EXPECT_TRUE(next.Game->Window.FullScreen);
}

TEST(WindowPlace, RememberedWithTheScreen) {
  GameFixture f;
  f.Start();
  f.Game->Window.Left = 40;
  f.Game->Window.Top = 30;
  f.Game->Window.Screen = "HDMI-1";
  f.Game->lifecycle.SaveOptions();
  GameFixture next;
  next.Platform.Settings = f.Platform.Settings;
  next.Start();
  EXPECT_EQ(next.Game->Window.Left, 40);
  EXPECT_EQ(next.Game->Window.Top, 30);
  EXPECT_EQ(next.Game->Window.Screen, "HDMI-1");
}

TEST(Gamepad, TheDPadWalksLikeAHeldKeyAndButtonsAreKeys) {
  PlayFixture f(RoomSource(1, OpenRoom));
  Gamepad pad(*f.Game);
  pad.Button("dpright", true);
  EXPECT_EQ(f.State.HeroX, 138);
  f.Ticks(2);
  EXPECT_EQ(f.State.HeroX, 158);
  pad.Button("dpup", true);  // the last direction pressed walks
  EXPECT_EQ(f.Game->vars.HeldKey, Vk::Up);
  pad.Button("dpup", false);  // the one still down takes over
  EXPECT_EQ(f.Game->vars.HeldKey, Vk::Right);
  pad.Button("dpright", false);
  EXPECT_EQ(f.Game->vars.HeldKey, 0);
  const int32_t x = f.State.HeroX;
  f.Ticks(2);
  EXPECT_EQ(f.State.HeroX, x);

  // x picks the next ability, round the five.
  const char* order[] = {"mnuBombs", "mnuEsp", "mnuFreeze", "mnuLight", "mnuLasers"};
  for (const char* next : order) {
    pad.Button("x", true);
    pad.Button("x", false);
    EXPECT_TRUE(f.Game->Checked(next)) << next;
  }
  EXPECT_FALSE(pad.Button("z", true));
  EXPECT_FALSE(pad.Axis("rightx", 100));
}

TEST(Gamepad, TheStickWalksBeyondItsDeadZoneAlongTheAxisPushedFurther) {
  PlayFixture f(RoomSource(1, OpenRoom));
  Gamepad pad(*f.Game);
  struct Case {
    int x, y;
    int16_t held;
  } cases[] = {
      {0, 0, 0},           {7999, 0, 0},          {0, -8000, 0},           {8001, 0, Vk::Right},
      {-9000, 0, Vk::Left}, {0, -20000, Vk::Up},  {0, 32767, Vk::Down},    {20000, -10000, Vk::Right},
      {10000, -20000, Vk::Up}, {-20000, -20000, Vk::Up},  // an exact diagonal keeps the way walked
      {-20000, 20000, Vk::Left}, {-32768, 0, Vk::Left}, {100, -100, 0},
  };
  for (const Case& c : cases) {
    pad.Axis("leftx", c.x);
    pad.Axis("lefty", c.y);
    EXPECT_EQ(pad.HeldKey(), c.held) << c.x << ", " << c.y;
    EXPECT_EQ(f.Game->vars.HeldKey, c.held) << c.x << ", " << c.y;
  }
}

TEST(PlayerFiles, GoToTheUsersFolderWhenTheProgramsIsNotTheirs) {
  TempProgramFolder root;
  namespace fs = std::filesystem;
  const std::string user = root / "data/nibbet3";
  const std::string portable = root / "game";
  const std::string installed = root / "prefix/share/nibbet3";
  fs::create_directories(portable + "/savegame");
  fs::create_directories(installed + "/towers");
  EXPECT_EQ(PlayerFolder(portable, user, "savegame"), portable + "/savegame");
  EXPECT_EQ(PlayerFolder(installed, user, "savegame"), user + "/savegame");
  EXPECT_TRUE(fs::is_directory(user + "/savegame"));
  EXPECT_EQ(PlayerFolder(installed, user, "towers"), user + "/towers");
  EXPECT_EQ(PlayerFolder(installed, "", "savegame"), installed + "/savegame");  // no user folder known
  if (::geteuid() != 0) {  // permissions do not stop root
    fs::permissions(portable, fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(portable + "/savegame", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(PlayerFolder(portable, user, "savegame"), user + "/savegame");
    fs::permissions(portable, fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(portable + "/savegame", fs::perms::owner_write, fs::perm_options::add);
  }

  // A link finds a tower in either place, the program's first.
  WriteTower(installed + "/towers/shared.nbt", "Shipped");
  WriteTower(user + "/towers/Mine.nbt", "Mine");
  WriteTower(user + "/towers/shared.nbt", "Copy");
  EXPECT_EQ(LinkedTowerPath(installed, user, "shared.nbt"), installed + "/towers/shared.nbt");
  EXPECT_EQ(LinkedTowerPath(installed, user, "mine.NBT"), user + "/towers/Mine.nbt");
  EXPECT_EQ(LinkedTowerPath(installed, user, "gone.nbt"), installed + "/towers/gone.nbt");

  // The programs of an installed game (prefix/games) find the data under
  // prefix/share/nibbet3; a portable one beside them.
  fs::create_directories(root / "prefix/games");
  fs::create_directories(portable + "/towers");
  EXPECT_EQ(GameDataFolder(root / "prefix/games"), fs::canonical(installed).string());
  EXPECT_EQ(GameDataFolder(portable), portable);
  EXPECT_EQ(GameDataFolder(root / "nowhere"), root / "nowhere");
}

// Runs a script headless; the last dump, and the recording when asked.
nlohmann::json RunAndDump(TempProgramFolder& folder, const std::string& script, std::string* recording = nullptr) {
  const std::string path = folder / "script.txt";
  std::ofstream(path) << script;
  HeadlessOptions options;
  options.ScriptPath = path;
  options.ProgramFolder = folder.Path.string();
  if (recording) options.Record = [recording](const std::string& text) { *recording = text; };
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  std::string last;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) last = line;
  return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
}

TEST(Recording, ASessionReplaysToTheSameEnd) {
  TempProgramFolder folder;
  WriteTowerSource(folder / "towers/start.nbt",
                   "title \"Replay\"\nstartRoom 1\n" + RoomSource(1, OpenRoom) + RoomSource(2, PlainRoom));
  WriteTowerSource(folder / "towers/other.nbt", "title \"Other\"\nstartRoom 3\n" + RoomSource(3, OpenRoom));
  const std::string session =
      "seed 7\n"
      "key 39 down\n"
      "tick 3\n"
      "key 39 up\n"
      "ms 120\n"
      "pad dpdown down\n"
      "ms 230\n"
      "pad dpdown up\n"
      "menu mSlide\n"
      "answer no\n"
      "dialogms 1500\n"
      "menu mLevEdit        # a question, answered no after a while\n"
      "sync\n"
      "click 2 150 150      # on the hero's cell the Secret pop-up opens (and is closed)\n"
      "ms 70\n"
      "key 38 down shift\n"
      "tick 2\n"
      "key 38 up\n"
      "menu mnew\n"
      "key 37 down\n"
      "key 37 up\n"
      "menu mnuTowerBook\n"
      "answer yes\n"
      "book 2               # the other tower, the hero having moved\n"
      "key 40 down\n"
      "key 40 up\n";
  std::string recording;
  nlohmann::json played = RunAndDump(folder, session + "tick 10\ndump\n", &recording);
  EXPECT_EQ(recording.rfind("seed 7\n", 0), 0u) << recording;
  EXPECT_NE(recording.find("answer no\nmenu mLevEdit\n"), std::string::npos) << recording;
  nlohmann::json replayed = RunAndDump(folder, recording + "tick 10\ndump\n");
  ASSERT_FALSE(played.is_null());
  // The recording counts game time: the time the question was open is not in it.
  EXPECT_EQ(played["clock"].get<int64_t>() - replayed["clock"].get<int64_t>(), 1500);
  replayed["clock"] = played["clock"];
  // The book's tower comes back through Open Custom Tower's file dialog.
  ASSERT_EQ(replayed["fileDialogs"].size(), 1u);
  EXPECT_EQ(replayed["fileDialogs"][0]["title"], "Open Nibbet 3 Tower");
  for (nlohmann::json* dump : {&played, &replayed}) {
    dump->erase("dialogs");
    dump->erase("fileDialogs");
  }
  EXPECT_EQ(replayed, played);
  EXPECT_NE(played["HeroY"], 112);
  EXPECT_EQ(played["TowerTitle"], "Other");
}

}  // namespace
}  // namespace nibbet::test

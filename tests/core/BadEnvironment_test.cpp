// The game in a poor program folder or on a machine without a sound font:
// it starts, says what it must once, and plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "game/Lifecycle.h"
#include "game/SoundMusic.h"
#include "play/Keyboard.h"

namespace nibbet::test {
namespace {

namespace fs = std::filesystem;

// A start tower that uses the folders: room music and a picture of its own.
void WriteStartTower(const fs::path& folder) {
  TowerInfo info;
  info.TowerTitle = "Start";
  info.StartRoom = 1;
  info.FileVersion = 3;
  info.NewGraphics[0] = "lever.bmp";
  info.Rooms[1].Music = "cave.mid";
  info.Rooms[1].EnterText = "Hello";
  TileMap map;
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x)
      map(x, y, 1) = x == 1 || x == RoomSide || y == 1 || y == RoomSide ? Tile::Wall : Tile::Floor;
  WriteTowerFile((folder / "towers/start.nbt").string(), map, info);
}

// A minute of play: walking about, the action key, an ability, the clock.
void PlayAMinute(GameFixture& f) {
  for (const int16_t key : {Vk::Left, Vk::Up, Vk::Right, Vk::Down, Vk::Space, Vk::Ctrl}) {
    f.Platform.At(f.Platform.Now() + 10, [&f, key] { f.Game->Form_KeyDown(key, 0); });
    f.Platform.At(f.Platform.Now() + 400, [&f, key] { f.Game->Form_KeyUp(key, 0); });
    f.Platform.RunFor(500);
  }
  f.Platform.RunFor(57000);
}

TEST(BadEnvironment, MissingOrEmptyFoldersAndAMissingStartTower) {
  const std::string startPath = "towers/start.nbt";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    bool startTowerGone;
  };
  const Case cases[] = {
      {"sound missing", [](const fs::path& p) { fs::remove_all(p / "sound"); }, false},
      {"midi missing", [](const fs::path& p) { fs::remove_all(p / "midi"); }, false},
      {"PICS missing", [](const fs::path& p) { fs::remove_all(p / "PICS"); }, false},
      {"all three empty",
       [](const fs::path& p) {
         for (const char* d : {"sound", "midi", "PICS"}) {
           fs::remove_all(p / d);
           fs::create_directory(p / d);
         }
       },
       false},
      {"start tower missing", [](const fs::path& p) { fs::remove(p / "towers/start.nbt"); }, true},
      {"towers missing", [](const fs::path& p) { fs::remove_all(p / "towers"); }, true},
      {"towers empty",
       [](const fs::path& p) {
         fs::remove_all(p / "towers");
         fs::create_directory(p / "towers");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    const fs::path folder = f.Folder.Path;
    WriteStartTower(folder);
    for (const char* d : {"sound", "midi", "PICS"}) fs::create_directories(folder / d);
    WriteBytes(folder / "sound/key.wav", std::vector<uint8_t>(64, 1));
    WriteBytes(folder / "midi/cave.mid", std::vector<uint8_t>(64, 1));
    c.spoil(folder);
    f.Platform.Decoder = [](const std::string& path) -> std::optional<Image> {
      if (!fs::is_regular_file(path)) return std::nullopt;
      Image image;
      image.Width = image.Height = CellSize;
      image.Pixels.assign(CellSize * CellSize, 0xFF00FF);
      return image;
    };
    f.Start();
    PlayAMinute(f);
    f.Game->RunMenu("mnew");
    PlayAMinute(f);

    // The restart asks first: the hero walked since the start.
    std::vector<std::string> expected{Lifecycle::RestartQuestion};
    if (c.startTowerGone) {
      // Once per load: at start-up and at the restart.
      const std::string said = "Their was an unexpected error while loading the tower " + (f.Folder / startPath) +
                               "Nibbet 3 will try and continue.";
      expected = {said, Lifecycle::RestartQuestion, said};
    }
    EXPECT_EQ(f.Platform.Texts("msgbox"), expected);
    EXPECT_TRUE(f.Game->Window.Visible);
    EXPECT_TRUE(f.Game->clock.Enabled());
    EXPECT_EQ(f.State.CurRoom, 1);
  }
}

TEST(BadEnvironment, WithoutASoundFontTheMessageLineSaysSoOnce) {
  GameFixture f;
  WriteStartTower(f.Folder.Path);
  f.Platform.MusicDeviceFake.NoSoundFont = true;
  std::vector<std::string> shown;
  f.Game->panel.OnMessage = [&](const std::string& text) { shown.push_back(text); };
  f.Start();
  // Music off and on again, another song, a restart: still said only once.
  f.Game->RunMenu("mmusic");
  f.Game->RunMenu("mmusic");
  f.State.Rooms[2].Music = "other.mid";
  f.Game->nav.GoToRoom(2);
  f.Game->RunMenu("mnew");
  PlayAMinute(f);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), SoundMusic::NoSoundFontText), 1);
  EXPECT_EQ(f.Platform.Texts("msgbox"), std::vector<std::string>{Lifecycle::RestartQuestion});

  // With a sound font nothing is said.
  GameFixture quiet;
  WriteStartTower(quiet.Folder.Path);
  shown.clear();
  quiet.Game->panel.OnMessage = [&](const std::string& text) { shown.push_back(text); };
  quiet.Start();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), SoundMusic::NoSoundFontText), 0);
}

}  // namespace
}  // namespace nibbet::test

// Towers and saved games pass between players, so every name in them is
// outside input: a name may only reach the folder it is relative to, never
// a FIFO or a device, and never takes long to look up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlaySupport.h"
#include "game/SavedGames.h"
#include "gfx/SpriteBank.h"
#include "state/ProgramPaths.h"
#include "state/SavedGameFile.h"

namespace nibbet::test {
namespace {

namespace fs = std::filesystem;

// Where a name is used.
enum Place : unsigned {
  Link = 1,        // a tower's top link (exit 106)
  Picture = 2,     // a custom tile picture in PICS
  Music = 4,       // a room's music in midi
  SavedTower = 8,  // a saved game's tower path, used by Restart Tower
  SavedMusic = 16, // a saved game's music path
  Everywhere = 31,
};

// A file of the fixture: `folder` is the towers, PICS or midi folder the
// name is relative to; `outside` a folder beside the program's folder.
struct Files {
  fs::path Folder;
  fs::path Outside;
  std::string Ext;
  fs::path Inside(const std::string& name) const { return Folder / name; }
};

struct HostileName {
  const char* Label;
  std::function<std::string(const Files&)> Make;  // makes its files, gives the name
  unsigned UsedBy;  // the places where the file it names is used; refused elsewhere
};

std::string Repeat(const std::string& part, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

// Every name but the last is made so that a reader that follows it finds a
// file: only the rule keeps it out.
const HostileName Names[] = {
    {"climbing", [](const Files& f) { return "../../" + f.Outside.filename().string() + "/evil" + f.Ext; }, 0},
    {"climbing with backslashes",
     [](const Files& f) { return "..\\..\\" + f.Outside.filename().string() + "\\evil" + f.Ext; }, 0},
    {"absolute", [](const Files& f) { return (f.Outside / ("evil" + f.Ext)).string(); }, SavedTower},
    {"FIFO",
     [](const Files& f) {
       ::mkfifo(f.Inside("fifo" + f.Ext).c_str(), 0600);
       return "fifo" + f.Ext;
     },
     0},
    {"device",
     [](const Files& f) {
       fs::create_symlink("/dev/zero", f.Inside("zero" + f.Ext));
       return "zero" + f.Ext;
     },
     0},
    {"a component over 255 bytes", [](const Files& f) { return std::string(300, 'a') + f.Ext; }, 0},
    {"16,000 components", [](const Files& f) { return Repeat("a/", 16000) + "x" + f.Ext; }, 0},
    {"NUL",
     [](const Files& f) {
       return "inside" + f.Ext + std::string(1, '\0') + "/../x" + f.Ext;
     },
     0},
    {"accented", [](const Files& f) { return "caf\u00e9" + f.Ext; }, Everywhere},
    // A saved game file keeps its paths as Windows-1252 text, which has no
    // room for a byte that is not UTF-8 here: the tower path read back is
    // another one.
    {"not UTF-8", [](const Files& f) { return "caf\xE9" + f.Ext; }, Link | Picture | Music | SavedMusic},
};

// A game whose program folder has a file at every name, and a file outside
// it that a climbing or absolute name reaches.
struct HostileFixture : PlayFixture {
  fs::path Outside;
  std::vector<std::string> Decoded;  // every picture the decoder was asked for

  HostileFixture() : PlayFixture(RoomSource(1, std::vector<std::string>{
                                                    "##########", "#........#", "#........#", "#........#",
                                                    "#...@.....", "#........#", "#........#", "#........#",
                                                    "#........#", "##########"},
                                                "exitRight 106")) {
    Outside = Folder.Path.string() + "-outside";
    fs::create_directories(Outside);
    for (const char* d : {"PICS", "midi"}) fs::create_directories(Folder.Path / d);
    Platform.Decoder = [this](const std::string& path) -> std::optional<Image> {
      Decoded.push_back(path);
      return std::nullopt;
    };
    Game->RunMenu("mSlide");  // rooms appear at once
  }
  ~HostileFixture() {
    std::error_code ec;
    fs::remove_all(Outside, ec);
  }
  // The name of a case for files of ext in folder; the towers it may reach
  // are titled after where they lie.
  std::string Make(const HostileName& c, const std::string& folder, const std::string& ext) {
    const Files files{Folder.Path / folder, Outside, ext};
    for (const auto& [path, title] : {std::pair{Outside / ("evil" + ext), "Outside"},
                                      std::pair{files.Inside("inside" + ext), "Inside"},
                                      std::pair{files.Inside("caf\xE9" + ext), "Legal"},
                                      std::pair{files.Inside("caf\u00e9" + ext), "Legal"}})
      WriteTower(path.string(), title);
    return c.Make(files);
  }
  void WalkIntoTheLink() {
    PutHero(10, 5);
    Tap(Vk::Right);
    Tap(Vk::Right);
  }
};

// The one message a refused tower gives, and nothing else said.
void ExpectMissingTower(const FakePlatform& platform) {
  const auto shown = platform.Texts("msgbox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("The Tower ")) << shown[0].substr(0, 200);
  EXPECT_NE(shown[0].find(" was not found! \rNibbet 3 will load "), std::string::npos) << shown[0].substr(0, 200);
  EXPECT_LT(shown[0].size(), 6000u);  // a refused name is quoted short
}

TEST(HostileNames, ATowerLinkReachesOnlyTheTowersFolder) {
  for (const HostileName& c : Names) {
    SCOPED_TRACE(c.Label);
    HostileFixture f;
    f.State.LinkTop = f.Make(c, "towers", ".nbt");
    f.Platform.ClearLog();
    f.WalkIntoTheLink();
    if (c.UsedBy & Link) {
      EXPECT_EQ(f.State.TowerTitle, "Legal");
      EXPECT_TRUE(f.Platform.Texts("msgbox").empty());
    } else {
      EXPECT_EQ(f.State.TowerTitle, "Play");
      ExpectMissingTower(f.Platform);
    }
  }
}

TEST(HostileNames, APictureNameReachesOnlyThePicsFolder) {
  for (const HostileName& c : Names) {
    SCOPED_TRACE(c.Label);
    HostileFixture f;
    const std::string name = f.Make(c, "PICS", ".bmp");
    f.State.NewGraphics[5] = name;
    f.Decoded.clear();
    f.Game->sprites.LoadNewGraphics();
    const std::vector<std::string> expected{(f.Folder.Path / "PICS" / name).string()};
    EXPECT_EQ(f.Decoded, (c.UsedBy & Picture) ? expected : std::vector<std::string>{});
  }
}

TEST(HostileNames, RoomMusicReachesOnlyTheMidiFolder) {
  for (const HostileName& c : Names) {
    SCOPED_TRACE(c.Label);
    HostileFixture f;
    const std::string name = f.Make(c, "midi", ".mid");
    f.State.Rooms[2].Music = name;
    f.Game->nav.GoToRoom(2);
    EXPECT_EQ(f.Platform.MusicDeviceFake.FileName(), (c.UsedBy & Music) ? (f.Folder.Path / "midi" / name).string() : "");
  }
}

TEST(HostileNames, ASavedGamesPathsAreFullPathsButNeverAFifoOrADevice) {
  for (const HostileName& c : Names) {
    SCOPED_TRACE(c.Label);
    HostileFixture f;
    const std::string tower = f.Make(c, "towers", ".nbt");
    const std::string music = f.Make(c, "midi", ".mid");
    const auto full = [&](const std::string& folder, const std::string& name) {
      return name.starts_with('/') ? name : (f.Folder.Path / folder).string() + "/" + name;
    };
    EXPECT_EQ(f.Game->saves.MusicFromSave(full("midi", music)), (c.UsedBy & SavedMusic) ? full("midi", music) : "");

    // The game goes on from the save; Restart Tower then reads the path.
    GameState saved = f.State;
    saved.TowerFile = full("towers", tower);
    const std::string file = (f.Folder.Path / "hostile.nb3").string();
    WriteBytes(file, SerializeSavedGame(saved, NoMusicName));
    ASSERT_TRUE(f.Game->saves.LoadGame(file));
    f.Platform.ClearLog();
    f.Game->RunMenu("mnew");
    if (c.UsedBy & SavedTower) {
      EXPECT_EQ(f.State.TowerTitle, c.Label == std::string("absolute") ? "Outside" : "Legal");
      EXPECT_TRUE(f.Platform.Texts("msgbox").empty());
    } else {
      EXPECT_EQ(f.State.TowerTitle, "Play");
      ExpectMissingTower(f.Platform);
    }
  }
}

TEST(HostileNames, AnUnstorableLinkIsMissingAndEveryLaterSaveWorks) {
  HostileFixture f;
  f.State.LinkTop = std::string(65531, 'a') + ".nbt";
  f.Platform.ClearLog();
  f.WalkIntoTheLink();
  ExpectMissingTower(f.Platform);
  EXPECT_EQ(f.State.TowerFile, StartTowerPath(f.Folder.Path.string()));
  f.Platform.ClearLog();
  f.Platform.Answer((f.Folder.Path / "after.nb3").string());
  f.Game->RunMenu("mSaveAs");
  EXPECT_TRUE(f.Platform.Texts("msgbox").empty());
  EXPECT_TRUE(fs::is_regular_file(f.Folder.Path / "after.nb3"));
}

TEST(NameRule, WhatStaysInsideAFolder) {
  struct Case {
    std::string name;
    bool inside;
  } cases[] = {
      {"tower.nbt", true},
      {"sub\\tower.nbt", true},
      {"a/./b.nbt", true},
      {Repeat("d/", 7) + "x.nbt", true},
      {Repeat("d/", 8) + "x.nbt", false},
      {std::string(255, 'n'), true},
      {std::string(256, 'n'), false},
      {Repeat(std::string(200, 'n') + "/", 6) + "x", false},  // over 1,024 in all
      {"", false},
      {"/etc/passwd", false},
      {"\\etc\\passwd", false},
      {"..", false},
      {"a/../../b", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNameInsideFolder(c.name), c.inside) << c.name.substr(0, 40);
}

TEST(NameRule, TheCaseInsensitiveLookUpFollowsLongPathsOnce) {
  TempProgramFolder folder;
  std::string deep = folder.Path.string();
  std::string asked = deep;
  for (int i = 0; i < 40; ++i) {
    deep += "/Level";
    asked += "/LEVEL";
  }
  fs::create_directories(deep);
  WriteBytes(deep + "/File.nbt", std::vector<uint8_t>{1});
  EXPECT_EQ(ResolveCaseInsensitive(asked + "/file.NBT"), deep + "/File.nbt");
  // Past the first missing component the rest is kept as written.
  EXPECT_EQ(ResolveCaseInsensitive(asked + "/gone/x/"), deep + "/gone/x/");
  const std::string many = folder.Path.string() + "/" + Repeat("a/", 16000) + "x";
  EXPECT_EQ(ResolveCaseInsensitive(many), many);
}

}  // namespace
}  // namespace nibbet::test

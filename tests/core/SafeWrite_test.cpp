// Nothing saved is ever lost: a save that fails at any step leaves the
// previous file whole and says so, and a save killed part of the way leaves
// either the old or the new file, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "EditorSupport.h"
#include "editor/DMain.h"
#include "state/ProgramPaths.h"

namespace nibbet::test {
namespace {

namespace fs = std::filesystem;

// One way for a save to fail. Either a step of the write is refused (the
// file system will not fail an fsync or a rename on demand) or the
// surroundings make it fail.
struct Failure {
  const char* Name;
  std::optional<ReplaceStep> Step;
  int Error = EIO;
  bool ReadOnlyFolder = false;
  bool DiskFull = false;
  bool TargetIsFolder = false;
  // The second line of the message: the system's reason ("" for the target
  // is not a regular file).
  const char* Reason = "Input/output error";
};

const Failure Failures[] = {
    {"temporary file refused", ReplaceStep::Create},
    {"write fails", ReplaceStep::Write, ENOSPC, false, false, false, "No space left on device"},
    {"fsync fails", ReplaceStep::Sync},
    {"rename fails", ReplaceStep::Rename},
    {"read-only folder", std::nullopt, EIO, true, false, false, "Permission denied"},
    {"disk full", std::nullopt, EIO, false, true, false, "File too large"},
    {"target is a folder", std::nullopt, EIO, false, false, true, ""},
};

// What a failed save's message says on its second line.
std::string ReasonLine(const Failure& f, const fs::path& target) {
  return "\r" + (*f.Reason ? std::string(f.Reason) : target.string() + " is not a regular file");
}

// Sets a failure up around one save into folder and takes it down again.
class FailingWrite {
 public:
  FailingWrite(const Failure& f, const fs::path& folder) : folder_(folder) {
    std::optional<ReplaceStep> step = f.Step;
    int error = f.Error;
    if (f.ReadOnlyFolder) {
      fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      // The superuser writes into a read-only folder anyway: refuse as the
      // folder would.
      if (::access(folder.c_str(), W_OK) == 0) step = ReplaceStep::Create, error = EACCES;
    }
    if (f.DiskFull) {
      // A file size limit fails the write part of the way, like a full disk.
      oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
      ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
      rlimit limit = oldLimit_;
      limit.rlim_cur = 1000;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      limited_ = true;
    }
    if (step)
      ReplaceFileFault = [step, error](ReplaceStep s) {
        return s == *step ? std::error_code(error, std::generic_category()) : std::error_code();
      };
  }
  ~FailingWrite() {
    ReplaceFileFault = nullptr;
    if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
      std::signal(SIGXFSZ, oldSignal_);
    }
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
  }

 private:
  fs::path folder_;
  bool limited_ = false;
  rlimit oldLimit_{};
  void (*oldSignal_)(int) = SIG_DFL;
};

// The target of a save: an existing file with known bytes, or a folder.
fs::path PrepareTarget(const Failure& f, const fs::path& folder, const std::vector<uint8_t>& previous) {
  if (f.TargetIsFolder) {
    fs::create_directories(folder / "taken.nbt");
    return folder / "taken.nbt";
  }
  WriteBytes(folder / "old.nbt", previous);
  return folder / "old.nbt";
}

void ExpectTargetUntouched(const Failure& f, const fs::path& target, const std::vector<uint8_t>& previous) {
  if (f.TargetIsFolder) {
    EXPECT_TRUE(fs::is_directory(target));
  } else {
    EXPECT_EQ(ReadBytes(target), previous);
  }
  for (const auto& entry : fs::directory_iterator(target.parent_path()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

TEST(FailedSave, TheEditorKeepsItsEditsMarkedAndTheOldFile) {
  for (const Failure& f : Failures) {
    SCOPED_TRACE(f.Name);
    EditorFixture game;
    DMain& e = game.Open();
    const fs::path folder = game.Folder.Path / "saves";
    fs::create_directories(folder);
    const std::vector<uint8_t> previous(3000, 0x5A);
    const fs::path target = PrepareTarget(f, folder, previous);
    e.Picture1_MouseDown(1, 0, 40, 40);
    ASSERT_TRUE(e.Modified);
    game.Platform.ClearLog();
    {
      FailingWrite failing(f, folder);
      game.Answers({target.c_str()});
      e.RunMenu("mnuSaveAs");
    }
    const bool access = f.ReadOnlyFolder;
    EXPECT_EQ(game.Dialogs(), (std::vector<std::string>{
                                  "save:Save Nibbet 3 Tower As",
                                  "msgbox:The Tower " + target.string() +
                                      (access ? " is read only and could not be saved."
                                              : " can not be saved! Please try again.") +
                                      ReasonLine(f, target)}));
    EXPECT_TRUE(e.Modified);
    EXPECT_EQ(game.State.TowerFile, game.TowerPath);
    ExpectTargetUntouched(f, target, previous);
  }
}

TEST(FailedSave, ASavedGameIsNotReportedAndTheOldFileStays) {
  for (const Failure& f : Failures) {
    SCOPED_TRACE(f.Name);
    GameFixture game;
    game.Start();
    const fs::path folder = game.Folder.Path / "saves";
    fs::create_directories(folder);
    const std::vector<uint8_t> previous(3000, 0xA5);
    const fs::path target = PrepareTarget(f, folder, previous);
    game.State.LastSaveFile = "/before.nb3";
    game.Game->panel.HideMessage();
    game.Platform.ClearLog();
    {
      FailingWrite failing(f, folder);
      game.Platform.Answer(target.string());
      game.Game->RunMenu("mSaveAs");
    }
    EXPECT_EQ(game.Platform.Texts("msgbox"),
              std::vector<std::string>{"Nibbet 3 could not save the file " + target.string() + "." +
                                       ReasonLine(f, target)});
    EXPECT_NE(game.Game->panel.MessageShown(), "Game Saved.");
    EXPECT_EQ(game.State.LastSaveFile, "/before.nb3");
    ExpectTargetUntouched(f, target, previous);
  }
}

// How many saves are killed: the suite kills a few dozen,
// scripts/kill-save.sh asks for a thousand.
int KillCount() {
  const char* n = std::getenv("NIBBET3_KILL_SAVE_ITERATIONS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 40;
}

TEST(KilledSave, TheFileIsAlwaysTheOldOrTheNewOneWhole) {
  TempProgramFolder folder;
  const std::string path = folder / "towers/t.nbt";
  // Two towers of very different lengths, so that a kill lands inside a
  // write often and a mix of the two would show.
  TowerInfo small;
  small.TowerTitle = "Small";
  small.FileVersion = 3;
  TowerInfo large = small;
  large.TowerTitle = "Large";
  large.EndMessage = std::string(60000, 'x');
  TileMap walls;
  walls.Bytes.fill(Tile::Wall);
  const std::vector<uint8_t> before = SerializeTower(TileMap{}, small);
  const std::vector<uint8_t> after = SerializeTower(walls, large);
  WriteBytes(path, before);

  std::mt19937 rng(16);
  int sawBefore = 0, sawAfter = 0;
  const int kills = KillCount();
  for (int i = 0; i < kills; ++i) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      for (int n = 0;; ++n) {
        ReplaceFileBytes(path, n % 2 ? before : after);
        if (n == 0) (void)!::write(ready[1], "s", 1);  // one save done: the kills may begin
      }
    }
    ::close(ready[1]);
    char started = 0;
    ASSERT_EQ(::read(ready[0], &started, 1), 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<unsigned>(0, 4000)(rng));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const std::vector<uint8_t> now = ReadBytes(path);
    ASSERT_TRUE(now == before || now == after) << "kill " << i << " left " << now.size() << " bytes";
    ++(now == before ? sawBefore : sawAfter);
    // The killed save's temporary file is all that may be left beside it.
    for (const auto& entry : fs::directory_iterator(folder.Path / "towers"))
      if (entry.path() != fs::path(path)) fs::remove(entry.path());
  }
  if (kills >= 20) {
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
  }
}

// ---- what is not ours to replace ---------------------------------------------

// The kind of file at a path, without following a last link.
std::string KindOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "missing";
  if (S_ISDIR(info.st_mode)) return "folder";
  if (S_ISFIFO(info.st_mode)) return "FIFO";
  if (S_ISCHR(info.st_mode)) return "device";
  if (S_ISSOCK(info.st_mode)) return "socket";
  return S_ISREG(info.st_mode) ? "file" : "other";
}

TEST(SafeWrite, WhatIsNotARegularFileIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& target, const fs::path& folder)> make;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }},
      {"FIFO", [](const fs::path& t, const fs::path&) { ::mkfifo(t.c_str(), 0600); }},
      {"socket",
       [](const fs::path& t, const fs::path&) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", t.c_str());
         ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
         ::close(fd);
       }},
      {"link to a FIFO",
       [](const fs::path& t, const fs::path& folder) {
         ::mkfifo((folder / "real-fifo").c_str(), 0600);
         fs::create_symlink(folder / "real-fifo", t);
       }},
      {"link to a folder",
       [](const fs::path& t, const fs::path& folder) {
         fs::create_directory(folder / "real-folder");
         fs::create_symlink(folder / "real-folder", t);
       }},
      // A device node of the temp folder where one may be made (the
      // superuser); elsewhere a link to one, which that user cannot replace
      // in any case.
      {"link to a device",
       [](const fs::path& t, const fs::path& folder) {
         const fs::path node = folder / "null-device";
         if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
           fs::create_symlink(node, t);
         else
           fs::create_symlink("/dev/null", t);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder folder;
    const fs::path target = folder.Path / "out.nbt";
    c.make(target, folder.Path);
    const std::string kind = KindOf(target);
    ASSERT_NE(kind, "missing");
    const std::vector<uint8_t> bytes(100, 7);
    const std::error_code ec = ReplaceFileBytes(target.string(), bytes);
    EXPECT_TRUE(ec == NotRegularFileError() || ec == std::errc::is_a_directory) << ec.message();
    EXPECT_EQ(WriteFailureReason(target.string(), ec), target.string() + " is not a regular file");
    EXPECT_EQ(KindOf(target), kind);
    for (const auto& entry : fs::directory_iterator(folder.Path))
      EXPECT_EQ(entry.path().filename().string().find(TemporaryFileMark), std::string::npos) << entry.path();
  }
}

TEST(SafeWrite, OldLeftOversOfKilledSavesGoAtTheNextSaveOrStart) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  const std::vector<std::string> leftOvers = {".a.nb3.nibbet3-tmp-Ab12Cd", ".b.nbt.nibbet3-tmp-xxxxxx"};
  const std::vector<std::string> kept = {".c.nb3.nibbet3-tmp-young1", ".d.nbt.Ab12Cd", "e.nibbet3-tmp-Ab12Cd",
                                         ".f.nibbet3-tmp-toolong"};
  const auto prepare = [&](const fs::path& folder) {
    fs::create_directories(folder);
    for (const std::string& name : leftOvers) {
      WriteBytes(folder / name, std::vector<uint8_t>(10, 1));
      fs::last_write_time(folder / name, old);
    }
    for (const std::string& name : kept) {
      WriteBytes(folder / name, std::vector<uint8_t>(10, 1));
      if (name != ".c.nb3.nibbet3-tmp-young1") fs::last_write_time(folder / name, old);
    }
  };
  const auto left = [](const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().front() == '.' || entry.path().filename().string().starts_with("e."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());

  TempProgramFolder save;
  prepare(save.Path / "saves");
  ASSERT_FALSE(ReplaceFileBytes((save.Path / "saves/game.nb3").string(), std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(left(save.Path / "saves"), expected);

  GameFixture start;
  prepare(start.Folder.Path / "savegame");
  start.Start();
  EXPECT_EQ(left(start.Folder.Path / "savegame"), expected);
}

}  // namespace
}  // namespace nibbet::test

// Nothing saved is ever lost: a save that fails at any step leaves the
// previous file whole and says so, and a save killed part of the way leaves
// either the old or the new file, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
};

const Failure Failures[] = {
    {"temporary file refused", ReplaceStep::Create},
    {"write fails", ReplaceStep::Write, ENOSPC},
    {"fsync fails", ReplaceStep::Sync},
    {"rename fails", ReplaceStep::Rename},
    {"read-only folder", std::nullopt, EIO, true},
    {"disk full", std::nullopt, EIO, false, true},
    {"target is a folder", std::nullopt, EIO, false, false, true},
};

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
                                              : " can not be saved! Please try again.")}));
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
              std::vector<std::string>{"Nibbet 3 could not save the file " + target.string() + "."});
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

}  // namespace
}  // namespace nibbet::test

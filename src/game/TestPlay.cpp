#include "game/TestPlay.h"

#include "game/frmMain.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace {

// The game's commands that would load, save or leave the tower: test play
// plays the editor's tower only.
constexpr const char* LeavingCommands[] = {"mnewgame", "mnew",     "mOpenLast", "mopen",
                                           "mSave",    "mSaveAs",  "mloadtow",  "mLevEdit"};

const std::string TestPlayCaption = AppTitle + " - Test Play";

}  // namespace

TestPlay::TestPlay(frmMain& f) : f_(f) {}

TestPlay::~TestPlay() = default;

void TestPlay::Start(const TestPlayStart& start) {
  if (active_) return;
  GameState& g = f_.g;
  editor_ = std::make_unique<EditorTower>(
      EditorTower{g.RoomMap, g.SwitchMap, g.Tower(), g.TowerFile, g.CurRoom, g.BlockPics});
  music_ = f_.platform.Music().FileName();
  start_ = start;
  active_ = true;
  loaded_ = false;
  ending_ = false;
  for (const char* name : LeavingCommands)
    if (MenuItem* item = f_.Item(name)) item->SetEnabled(false);
  f_.Window.Caption = TestPlayCaption;
  f_.Window.Changed();
  f_.Window.SetVisible(true);
  f_.clock.SetEnabled(true);
  // A fresh hero, as a restart gives him, in the copy of the tower.
  f_.lifecycle.mnew_Click();
}

void TestPlay::LoadCopy() {
  GameState& g = f_.g;
  // Loading the tower once more means the game is over: the tower was left,
  // beaten or lost.
  if (loaded_) End();
  loaded_ = true;
  g.RoomMap = editor_->Map;
  g.Tower() = editor_->Info;
  g.TowerFile = editor_->TowerFile;
  g.StartRoom = start_.Room;
  DerivePlayState(g);
  f_.sprites.LoadNewGraphics();
  // On the start cell; a Nibbet Start in the room takes him there anyway.
  g.HeroX = CellSize * start_.X - 32;
  g.HeroY = CellSize * start_.Y - 48;
}

void TestPlay::End() {
  if (!active_ || ending_) return;
  ending_ = true;
  if (!returnTimer_) {
    returnTimer_ = f_.platform.CreateTimer([this] { ReturnWhenCalm(); });
    returnTimer_->SetInterval(1);
  }
  returnTimer_->SetEnabled(true);
}

void TestPlay::ReturnWhenCalm() {
  // A rule waiting in the middle of a move (a slide, a pause, a question)
  // goes on with the copy; the editor takes its tower back once none does.
  if (f_.platform.EventLoopDepth() > 0) return;
  returnTimer_->SetEnabled(false);
  Return();
}

void TestPlay::Return() {
  GameState& g = f_.g;
  f_.keys.HeldKey = 0;
  f_.clock.SetEnabled(false);
  f_.Window.SetVisible(false);
  f_.Window.Caption = AppTitle;
  f_.Window.Changed();
  for (const char* name : LeavingCommands)
    if (MenuItem* item = f_.Item(name)) item->SetEnabled(true);
  if (f_.platform.Music().FileName() != music_) f_.sound.SwitchFile(music_);
  g.RoomMap = editor_->Map;
  g.SwitchMap = editor_->Switch;
  g.Tower() = editor_->Info;
  g.TowerFile = editor_->TowerFile;
  g.CurRoom = editor_->Room;
  g.BlockPics = editor_->Pictures;
  editor_.reset();
  active_ = loaded_ = ending_ = false;
  if (f_.Editor) f_.Editor->TestPlayEnded();
}

}  // namespace nibbet

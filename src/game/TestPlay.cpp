#include "game/TestPlay.h"

#include "game/SoundMusic.h"
#include "gfx/SpriteBank.h"
#include "platform/ControlModels.h"
#include "state/TowerFile.h"
#include "state/WindowCommands.h"
#include "state/WindowVars.h"

namespace nibbet {

namespace {

// The game's commands that would load, save or leave the tower: test play
// plays the editor's tower only.
constexpr const char* LeavingCommands[] = {"mnewgame", "mnew",     "mOpenLast", "mopen",
                                           "mSave",    "mSaveAs",  "mloadtow",  "mLevEdit"};

const std::string TestPlayCaption = AppTitle + " - Test Play";

}  // namespace

TestPlay::TestPlay(GameState& g, WindowVars& vars, Platform& platform, WindowState& window, MenuItem& menu,
                   WindowCommands& commands, SpriteBank& sprites, SoundMusic& sound)
    : g_(g),
      vars_(vars),
      platform_(platform),
      window_(window),
      menu_(menu),
      commands_(commands),
      sprites_(sprites),
      sound_(sound) {}

TestPlay::~TestPlay() = default;

void TestPlay::Start(const TestPlayStart& start) {
  if (active_) return;
  editor_ = std::make_unique<EditorTower>(
      EditorTower{g_.RoomMap, g_.SwitchMap, g_.Tower(), g_.TowerFile, g_.CurRoom, g_.BlockPics});
  music_ = platform_.Music().FileName();
  start_ = start;
  active_ = true;
  loaded_ = false;
  ending_ = false;
  for (const char* name : LeavingCommands)
    if (MenuItem* item = menu_.Find(name)) item->SetEnabled(false);
  window_.Caption = TestPlayCaption;
  window_.Changed();
  window_.SetVisible(true);
  commands_.SetClockEnabled(true);
  // A fresh hero, as a restart gives him, in the copy of the tower.
  commands_.mnew_Click();
}

void TestPlay::LoadCopy() {
  // Loading the tower once more means the game is over: the tower was left,
  // beaten or lost.
  if (loaded_) End();
  loaded_ = true;
  g_.RoomMap = editor_->Map;
  g_.Tower() = editor_->Info;
  g_.TowerFile = editor_->TowerFile;
  g_.StartRoom = start_.Room;
  DerivePlayState(g_);
  sprites_.LoadNewGraphics();
  // On the start cell; a Nibbet Start in the room takes him there anyway.
  g_.HeroX = CellSize * start_.X - 32;
  g_.HeroY = CellSize * start_.Y - 48;
}

void TestPlay::End() {
  if (!active_ || ending_) return;
  ending_ = true;
  if (!returnTimer_) {
    returnTimer_ = platform_.CreateTimer([this] { ReturnWhenCalm(); });
    returnTimer_->SetInterval(1);
  }
  returnTimer_->SetEnabled(true);
}

void TestPlay::ReturnWhenCalm() {
  // A rule waiting in the middle of a move (a slide, a pause, a question)
  // goes on with the copy; the editor takes its tower back once none does.
  if (platform_.EventLoopDepth() > 0) return;
  returnTimer_->SetEnabled(false);
  Return();
}

void TestPlay::Return() {
  vars_.HeldKey = 0;
  commands_.SetClockEnabled(false);
  window_.SetVisible(false);
  window_.Caption = AppTitle;
  window_.Changed();
  for (const char* name : LeavingCommands)
    if (MenuItem* item = menu_.Find(name)) item->SetEnabled(true);
  if (platform_.Music().FileName() != music_) sound_.SwitchFile(music_);
  g_.RoomMap = editor_->Map;
  g_.SwitchMap = editor_->Switch;
  g_.Tower() = editor_->Info;
  g_.TowerFile = editor_->TowerFile;
  g_.CurRoom = editor_->Room;
  g_.BlockPics = editor_->Pictures;
  editor_.reset();
  active_ = loaded_ = ending_ = false;
  if (OnReturned) OnReturned();
}

}  // namespace nibbet

/*
 * Builds the game window and joins its areas: the constructor hands each area the others it uses,
 * sets the hooks between them and fills the menu. Menu clicks, keys and mouse buttons come in here
 * and are passed to the area that handles them, while the rules reach back through the short
 * overrides at the end. The tower editor takes turns with the game: opening it hides the window
 * and stops the clock, closing it restarts the tower from its file. A closed editor is destroyed
 * later, from a timer, because its own code is still running when it reports the close.
 */
#include "game/frmMain.h"

namespace nibbet {

// Members are built in the order the header declares them, whatever the order here. Several areas
// receive references to ones built later, as renderer does with panel, so an area's constructor
// may keep such a reference but must not use it yet. The lambdas look up their members only when
// called.
frmMain::frmMain(GameState& state, Platform& platform_)
    : g(state),
      platform(platform_),
      ProgramFolder(platform_.ProgramFolder()),
      towers(state, platform_),
      sprites(state, platform_, ProgramFolder),
      renderer(state, sprites, panel),
      effects(state, vars, platform_, Menu, renderer, panel, sprites),
      panel(state, vars, platform_, Window, Menu, sprites, *this),
      abilities(state, vars, Menu, *this, panel, renderer, sprites, laser),
      keys(state, vars, platform_, Menu, *this, panel, renderer, cells, abilities, damage),
      cells(state, vars, Menu, *this, panel, renderer, sprites, damage, abilities),
      damage(state, vars, platform_, *this, panel, renderer),
      floors(state, vars, *this, renderer, panel, clock, damage),
      cheats(state, vars, platform_, *this, panel, renderer, cells, end),
      explosion(state, vars, *this, renderer, panel, cells, damage, boss),
      boss(state, vars, *this, renderer, panel, explosion, clock, end),
      progress(state, platform_, Window, [this] { return testPlay.Active(); }),
      nav(state, vars, platform_, ProgramFolder, towers, panel, renderer, sprites, effects, cells, damage, floors,
          explosion, clock, sound, testPlay, lifecycle, progress),
      sound(state, platform_, ProgramFolder, Menu, panel),
      saves(state, vars, platform_, ProgramFolder, *this, panel, effects, sprites, sound, progress),
      lifecycle(state, vars, platform_, ProgramFolder, Window, Menu, towers, sprites, renderer, effects, panel, abilities,
                nav, sound, testPlay, progress),
      clock(state, vars, platform_, Window, *this, panel, renderer, keys, cells, damage, floors, explosion, boss),
      laser(state, vars, *this, renderer, panel, explosion, keys),
      end(state, vars, *this, renderer, effects, panel, floors, clock),
      testPlay(state, vars, platform_, Window, Menu, *this, sprites, sound),
      towerBook(
          state, platform_, ProgramFolder, [this]() -> const ProgressRecords& { return progress.Records(); },
          [this](const std::string& path) {
        // As Open Custom Tower: the game in hand is thrown away. It is
        // recorded as that command on the same file, which plays back the
        // same however the book was sorted.
        Recorder::Input input(recorder, "menu mloadtow");
        // A refusal returns before the path is recorded or the tower started, and the false result
        // tells the book that the running game goes on.
        if (!lifecycle.MayLeaveGame(Lifecycle::LeaveQuestion)) return false;
        if (recorder) recorder->Answer(path);
        lifecycle.PlayTower(path);
        return true;
      }) {
  Window.Caption = AppTitle;
  Window.ClientWidth = FieldSize;
  Window.ClientHeight = StatusPanel::WindowHeight;
  BuildMenu();
  // These hooks are set once every area exists. They capture this and find their target at the
  // time of the call, so the editor's is tested for null: it comes and goes while the window
  // lives.
  towers.LoadNewGraphics = [this] { sprites.LoadNewGraphics(); };
  testPlay.OnReturned = [this] {
    if (Editor) Editor->TestPlayEnded();
  };
  lifecycle.OpenEditor = [this] { OpenEditor(); };
  keys.OnPause = [this](bool on) { progress.Paused(on); };
  cheats.OnCountedCheat = [this] { progress.CheatUsed(); };
  end.OnBegin = [this] { progress.EndScreenBegins(); };
  progress.OnRoomSeen = [this] { towerBook.RefreshMap(); };
  // Without a record the empty set is used, so no room counts as seen. The copy is cut to the
  // box's height: a map 900 pixels tall in a box of 600 gives its top 600 rows and a Height of
  // 600. A current room with an empty rectangle on the map gives a FocusY of -1.
  towerBook.DrawMap = [this](PictureBox& box) {
    static const std::set<int> none;
    const TowerRecord* record = progress.Current();
    const CPictureDC& drawn = towerMap_.Draw(g.RoomMap, g.Tower(), g.BlockPics, record ? record->RoomsSeen : none, g.CurRoom);
    const int height = std::min(drawn.Height, box.Picture.Height);
    BitBlt(box.Picture, 0, 0, drawn.Width, height, &drawn, 0, 0, RasterOp::SrcCopy);
    box.Touch(0, 0, drawn.Width, height);
    const PixelRect current = towerMap_.RoomRect(g.CurRoom);
    return frmTowerBook::MapExtent{height, current.Empty() ? -1 : current.Y};
  };
  // EditorOpen comes first so that a missing or closed editor is never asked; the answer is then
  // false and nothing holds up the close.
  lifecycle.EditorStaysOpen = [this] { return EditorOpen() && Editor->Form_QueryUnload(); };
}

// The menu bar: every command of the window and the area that runs it.
void frmMain::BuildMenu() {
  MenuItem& bar = Menu;
  bar.Name = "menubar";
  // Returns the item so that a check mark can be set in the same statement.
  auto click = [](MenuItem& item, std::function<void()> command) -> MenuItem& {
    item.Click = std::move(command);
    return item;
  };

  MenuItem& file = bar.Add("mfile", "&File");
  // The commands that throw the running game away ask first when there is
  // progress to lose; the death's own restart never does.
  const auto askFirst = [this](const char* question, std::function<void()> run) {
    // The command is moved into the closure, which the menu item then keeps. The question is kept
    // as a bare pointer, so its text must live as long as the menu.
    return [this, question, run = std::move(run)] {
      if (lifecycle.MayLeaveGame(question)) run();
    };
  };
  click(file.Add("mnewgame", "&New Game"), askFirst(Lifecycle::NewGameQuestion, [this] { lifecycle.mnewgame_Click(); }));
  click(file.Add("mnew", "&Restart Tower", "F2"), askFirst(Lifecycle::RestartQuestion, [this] { lifecycle.mnew_Click(); }));
  click(file.Add("mOpenLast", "Open &Last Saved Game", "F3"), askFirst(Lifecycle::LeaveQuestion, [this] { saves.mOpenLast_Click(); }));
  click(file.Add("mopen", "&Open Saved Game...", "Shift+F3"), askFirst(Lifecycle::LeaveQuestion, [this] { saves.mopen_Click(); }));
  click(file.Add("mSave", "&Save Game", "F4"), [this] { saves.mSave_Click(); });
  click(file.Add("mSaveAs", "Save Game &As...", "Shift+F4"), [this] { saves.mSaveAs_Click(); });
  file.Add("sep1", "-").Separator = true;
  click(file.Add("mquit", "&Quit", "Ctrl+X; Ctrl+Q"), [this] { lifecycle.mquit_Click(); });

  MenuItem& options = bar.Add("moptions", "&Options");
  // The check marks set here are the options' starting values, not just their look: Checked()
  // reads them back by item name.
  click(options.Add("mSlide", "3d Room &Effects", "F5"), [this] { lifecycle.mSlide_Click(); }).Checked = true;
  click(options.Add("mnuShowText", "Enter/Exit Room Text", "F6"), [this] { lifecycle.mnuShowText_Click(); }).Checked = true;
  click(options.Add("msound", "&Sound Effects", "F7"), [this] { lifecycle.msound_Click(); }).Checked = true;
  click(options.Add("mmusic", "&Music", "F8"), [this] { sound.mmusic_Click(); }).Checked = true;
  MenuItem& tunes = options.Add("mtunes", "&Tunes");
  tunes.Visible = false;
  // Names count from 0 and captions from 1: k = 2 makes msong2 with the caption "&3". k is
  // captured by value, so each item keeps its own number.
  for (int k = 0; k < 4; ++k)
    click(tunes.Add("msong" + std::to_string(k), "&" + std::to_string(k + 1)), [this, k] { sound.msong_Click(k); });
  tunes.Items[0]->Checked = true;
  MenuItem& zoom = options.Add("mzoom", "&Zoom");
  for (int z = 1; z <= MaxZoom; ++z)
    click(zoom.Add("mzoom" + std::to_string(z), "&" + std::to_string(z) + "\u00d7"), [this, z] { lifecycle.mzoom_Click(z); });
  // Reads the window's state at the click, so the one command switches both ways.
  click(options.Add("mnuFullScreen", "&Full Screen", "F11; Alt+Return"), [this] { lifecycle.SetFullScreen(!Window.FullScreen); });
  // Dialogs of the desktop front end, which gives them their commands.
  options.Add("mnuControls", "&Controls\u2026");
  options.Add("mnuVolume", "&Volume\u2026");

  // From here to the end of the function this local hides the member of the same name: towers
  // means the menu, not the tower files.
  MenuItem& towers = bar.Add("mlevels", "&Towers");
  click(towers.Add("mloadtow", "Open Custom &Tower..."), askFirst(Lifecycle::LeaveQuestion, [this] { lifecycle.mloadtow_Click(); }));
  click(towers.Add("mLevEdit", "&Start Tower Editor..."), [this] { lifecycle.mLevEdit_Click(); });
  click(towers.Add("mnuTowerBook", "&Tower Book...", "Ctrl+B"), [this] { towerBook.Show(); });
  click(towers.Add("mnuTowerMap", "Tower &Map", "F10"), [this] { towerBook.ShowMap(); });

  MenuItem& secret = bar.Add("RCLICK", "&Secret");
  secret.Visible = false;
  click(secret.Add("mpws", "Enter Cheat..."), [this] { cheats.mpws_Click(); });

  MenuItem& attack = bar.Add("mnuMagic", "&Attack");
  click(attack.Add("mnuLasers", "&Laser 1"), [this] { abilities.mnuLasers_Click(); }).Checked = true;
  click(attack.Add("mnuBombs", "&Bomb 2"), [this] { abilities.mnuBombs_Click(); });
  click(attack.Add("mnuEsp", "&ESP 3"), [this] { abilities.mnuEsp_Click(); });
  click(attack.Add("mnuFreeze", "Time &Freeze 4"), [this] { abilities.mnuFreeze_Click(); });
  click(attack.Add("mnuLight", "L&ight 5"), [this] { abilities.mnuLight_Click(); });

  MenuItem& help = bar.Add("mhelp", "&Help");
  click(help.Add("mhow", "&Help File...", "F1"), [this] { lifecycle.mhow_Click(); });
  click(help.Add("mnuRoomText", "Room &Text Again", "F9"), [this] { panel.mnuRoomText_Click(); });
}

frmMain::~frmMain() = default;

bool frmMain::RunMenu(const std::string& name) { return Menu.Run(name); }

namespace {
// Key 37 pressed with a modifier mask of 1 gives "key 37 down shift". Any mask other than 0 adds
// the same word.
std::string KeyLine(int16_t keyCode, bool down, int16_t shift) {
  return "key " + std::to_string(keyCode) + (down ? " down" : " up") + (shift ? " shift" : "");
}
}  // namespace

void frmMain::Form_KeyDown(int16_t keyCode, int16_t shift) {
  // The input object lives until the handler returns, so it spans everything the key sets off, by
  // the early return as well.
  Recorder::Input input(recorder, KeyLine(keyCode, true, shift));
  // Esc leaves full screen; in test play it goes back to the editor first.
  if (keyCode == Vk::Escape && Window.FullScreen && !testPlay.Active()) return lifecycle.SetFullScreen(false);
  keys.Form_KeyDown(keyCode, shift);
}

void frmMain::Form_KeyUp(int16_t keyCode, int16_t shift) {
  Recorder::Input input(recorder, KeyLine(keyCode, false, shift));
  keys.Form_KeyUp(keyCode, shift);
}

void frmMain::Form_MouseDown(int16_t button, int16_t shift, double x, double y) {
  // The recorded position is cut to whole pixels, 12.9 to 12, while the handler below gets the
  // full values.
  Recorder::Input input(recorder, "click " + std::to_string(button) + " " + std::to_string(static_cast<int>(x)) + " " +
                                      std::to_string(static_cast<int>(y)));
  keys.Form_MouseDown(button, shift, x, y);
}

void frmMain::Image1_MouseDown() { keys.Image1_MouseDown(); }

void frmMain::Form_Unload() {
  Recorder::Input input(recorder, "close");
  lifecycle.Form_Unload();
}

void frmMain::OpenEditor() {
  ReapEditor();
  // After the reaping, an editor still here is either open or running a handler, so the request is
  // dropped and there is never a second one.
  if (Editor) return;
  Window.SetVisible(false);
  // Its towers are for play: one opened from it would take the editor's game.
  towerBook.Close();
  towerBeforeEditor_ = g.TowerFile;
  // The clock does nothing while the game window is hidden: it need not wake.
  clock.SetEnabled(false);
  progress.RunStops();  // the editor ends the game
  Editor = std::make_unique<DMain>(g, platform, [this] { EditorClosed(); }, &EditorClipboard);
  Editor->StartTestPlay = [this](const TestPlayStart& start) { testPlay.Start(start); };
  Editor->Window.Zoom = Window.Zoom;
  // The front end learns of the editor before it loads and shows itself, and after its zoom and
  // test play hook are set.
  if (OnEditor) OnEditor(Editor.get());
  Editor->Form_Load();
  Editor->Window.SetVisible(true);
}

void frmMain::EditorClosed() {
  // The closing command is still running: the editor goes once it returns.
  if (!editorReaper_) editorReaper_ = platform.CreateTimer([this] { ReapEditor(); });
  // The timer is made once and started again at each close.
  editorReaper_->SetEnabled(true);
  Window.SetVisible(true);
  clock.SetEnabled(true);
  // An import left unsaved has no tower file to play: the game goes back to
  // the tower it played before.
  if (Editor && Editor->HoldsUnsavedImport()) g.TowerFile = towerBeforeEditor_;
  // Called directly, not through the menu item, so no question is asked. It must follow the choice
  // of g.TowerFile above, which decides the tower that starts.
  lifecycle.mnew_Click();
}

void frmMain::ReapEditor() {
  // While a handler of the editor still runs this leaves the timer on, so the next tick tries
  // again.
  if (!Editor || Editor->Open() || Editor->Busy()) return;
  // Stopped but not destroyed, since this may be running as the timer's own callback.
  if (editorReaper_) editorReaper_->SetEnabled(false);
  if (OnEditor) OnEditor(nullptr);
  Editor.reset();
}

// The areas were given *this as WindowCommands and call these without knowing one another. The
// restarts here skip the question the menu asks.
void frmMain::Playsound(int n) { sound.Playsound(n); }
int frmMain::EnterRoom() { return nav.EnterRoom(); }
void frmMain::CheckRoomExit() { nav.CheckRoomExit(); }
void frmMain::GoUp() { nav.GoUp(); }
void frmMain::GoDown() { nav.GoDown(); }
void frmMain::mnew_Click() { lifecycle.mnew_Click(); }
void frmMain::mnewgame_Click() { lifecycle.mnewgame_Click(); }
void frmMain::LoadGameAfterDeath(const std::string& path) { saves.LoadGame(path, SavedGames::OnFailure::StartOver); }
bool frmMain::TestPlayActive() const { return testPlay.Active(); }
void frmMain::EndTestPlay() { testPlay.End(); }
bool frmMain::ClockEnabled() const { return clock.Enabled(); }
void frmMain::SetClockEnabled(bool on) { clock.SetEnabled(on); }

}  // namespace nibbet

#pragma once
// The tower editor window (DMain): one room of the shared tower as a 10 x 10
// map, a palette of tiles to paint with, the custom-picture controls, a room
// scroll bar and the menus. It edits the game's state in place while the
// game window is hidden; leaving hands back to the game, which restarts the
// tower from its file.
//
// The procedures are split by area: the window, palette and drawing here
// (DMain.cpp), painting the map (Painting.cpp), the room and tower property
// commands (PropertyCommands.cpp), the file commands (FileCommands.cpp) and
// the custom tile pictures (CustomGraphics.cpp) and the Edit menu: undo and
// redo, room copy and paste, test play, the tower check and the recovery
// copies (EditCommands.cpp). The room tags dialog is frmRoomTags, the Check
// Tower dialog frmCheckTower.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/Recovery.h"
#include "editor/frmCheckTower.h"
#include "editor/frmRoomTags.h"
#include "gfx/CPictureDC.h"
#include "gfx/PictureBox.h"
#include "platform/ControlModels.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/TowerFile.h"
#include "state/TowerText.h"

namespace nibbet {

// A copied room: its cells in both maps and its record, and the text it was
// put on the system clipboard as.
struct RoomCopy {
  RoomSource Room;
  std::array<uint8_t, RoomSide * RoomSide> Switch{};
  std::string Text;
};

// Where test play starts: a room and the cell the hero stands on.
struct TestPlayStart {
  uint8_t Room = 1;
  int X = 1, Y = 1;
};

class DMain {
 public:
  // Window layout, in the editor's own pixels.
  static constexpr int ClientWidth = 453;
  static constexpr int ClientHeight = 342;
  struct Rect {
    int X = 0, Y = 0, W = 0, H = 0;
  };
  static constexpr Rect ToolPanel{-1, 0, 106, 325};
  static constexpr Rect PaletteViewport{4, 4, 81, 225};  // inside the tool panel
  static constexpr Rect MapArea{108, 0, 325, 325};
  static constexpr int StripWidth = 77;
  static constexpr int StripHeight = 654;
  static constexpr int NoTile = -1;
  static constexpr int SelectingMarker = 36;  // SelectedTile while a new tile is being selected

  // gameState and platform are the game's; returnToGame runs when the
  // editor has closed (the game shows its window and restarts the tower).
  // clipboard keeps a copied room while the program runs (the editor's own
  // when none is given).
  DMain(GameState& gameState, Platform& platform, std::function<void()> returnToGame,
        std::optional<RoomCopy>* clipboard = nullptr);
  ~DMain();
  DMain(const DMain&) = delete;
  DMain& operator=(const DMain&) = delete;

  GameState& g;
  Platform& platform;
  const std::string ProgramFolder;

  // ---- the controls --------------------------------------------------------
  WindowState Window;   // 453 x 342 client area
  MenuItem Menu;        // the menu bar
  PictureBox Picture1;  // the map: black, cell (x, y) at ((x-1)*32, (y-1)*32)
  PictureBox picToolbar;  // the palette strip; it sits at -scrlToolbar.Value in its viewport
  PictureBox picOld, picNew;  // built-in and current picture of the selected tile
  Label BlockName, labOld, labNew;  // positions inside the tool panel
  Label curcolor;       // hidden; its caption is SelectedTile
  TextBox txtFile;      // inside the tool panel
  Label lblPictureNote;  // under the tool panel: the typed picture name matches no file
  ScrollBar scrlToolbar;  // inside the tool panel; the window moves the strip by it
  ScrollBar vsTower;      // its value is always -CurRoom
  frmRoomTags RoomTags;   // the room tags dialog; hidden until asked for
  frmCheckTower TowerCheck;  // the Check Tower dialog; hidden until asked for

  // ---- editor state --------------------------------------------------------
  int16_t Modified = 0;  // -1 while the tower differs from its file as last saved
  EditHistory History;
  const std::string& SelectedTile() const { return curcolor.Caption; }
  // The palette button that carries the frame (NoTile when none).
  int FramedButton() const { return framed_; }
  // False once the editor has closed; the game then destroys it.
  bool Open() const { return !closed_; }
  // True while one of the editor's handlers runs (it must not be destroyed then).
  bool Busy() const { return depth_ > 0; }
  // The tower is an import not yet saved as a tower file: the game cannot
  // play it from its file.
  bool HoldsUnsavedImport() const { return !importedFrom_.empty(); }

  // ---- the palette -----------------------------------------------------------
  // The rectangle of a tile's button on the strip; W = 0 for a code without
  // a button (16, 36 and above).
  static Rect PaletteButton(int code);
  // The code of the button under strip pixel (x, y), or NoTile.
  static int PaletteCodeAt(int x, int y);
  static const char* TileName(int code);

  // ---- window, palette and drawing -------------------------------------------
  void Form_Load();
  void Draw_Screen();
  void Drawtoolbar();
  void DrawToolButton(int code);
  void picBlock_Click(int code);
  void vsTower_Change();
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void timPalette_Timer();
  // The menu item with this control name, or nullptr.
  MenuItem* Item(const std::string& name) { return Menu.Find(name); }
  // Runs a menu command as a click on its item; false when no such item exists.
  bool RunMenu(const std::string& name);

  // ---- painting --------------------------------------------------------------
  // buttons: 1 left, 2 right, 4 middle; x, y in map pixels.
  void Picture1_MouseDown(int16_t buttons, int16_t shift, double x, double y);
  void Picture1_MouseMove(int16_t buttons, int16_t shift, double x, double y);
  void AddFake(CPictureDC& surface, bool dark, int x, int y);
  void AddSwitch(CPictureDC& surface, int x, int y);

  // ---- room and tower properties ----------------------------------------------
  void mnuMusic_Click();
  void mnuEnterText_Click();
  void mnuExitText_Click();
  void mnuTitle_Click();
  void mnuEndMessage_Click();
  void mnuLinkTop_Click();
  void mnuLinkBottom_Click();
  void mnuExitTop_Click();
  void mnuExitBottom_Click();
  void mnuExitLeft_Click();
  void mnuExitRight_Click();
  void mnuStartRoom_Click();
  // wall: the tile of the border (Wall, Wall A .. Wall D).
  void mnuClear_Click(uint8_t wall);
  void mnuClearAll_Click(uint8_t wall);
  void mnuPlaceDoors_Click();
  void mnuRoomTag_Click();

  // ---- file commands ---------------------------------------------------------
  void mnuNew_Click();
  void mnuOpen_Click();
  void mnuOpenAscii_Click();
  void mnuOpenNb2_Click();
  void mnuSave_Click();
  void mnuSaveAs_Click();
  void mnuExit_Click();
  // Closing the window in any way: the save questions, then the closing
  // question. True when the editor stays open.
  bool Form_QueryUnload();

  // ---- custom tile pictures --------------------------------------------------
  void LoadNewGraphics();
  void curcolor_Change();
  void txtFile_Change();

  // ---- the Edit menu ---------------------------------------------------------
  void mnuUndo_Click();
  void mnuRedo_Click();
  void mnuCopyRoom_Click();
  void mnuPasteRoom_Click();
  void mnuTestPlay_Click();
  void mnuCheckTower_Click();
  // A mouse button came up over the map; buttons are those still held. The
  // stroke of painting ends when none is.
  void Picture1_MouseUp(int16_t buttons, int16_t shift, double x, double y);
  // Shows a finding's room with its cell framed.
  void ShowFinding(const TowerFinding& finding);
  // The findings' window has closed: no cell stays framed.
  void FindingsClosed();
  // The cell framed on the map, (0, 0) when none.
  std::pair<int, int> FramedCell() const { return framedCell_; }
  // The cell test play puts the hero on in the current room: the first
  // Nibbet Start, else the first floor; nothing when there is neither.
  std::optional<TestPlayStart> TestPlayCell() const;
  // Starts test play (set by the game): hides nothing, the editor has done so.
  std::function<void(const TestPlayStart&)> StartTestPlay;
  // True from the start of test play until TestPlayEnded.
  bool TestPlaying() const { return testPlaying_; }
  // Test play is over and the tower is the editor's again: the editor comes back as it was.
  void TestPlayEnded();
  // Writes the recovery copy of the tower now, when it differs from its file.
  void WriteRecovery();
  // Where the recovery copies are kept ("" when nowhere).
  std::string RecoveryFolder() const { return recoveryFolder_; }
  static constexpr int RecoveryIntervalMs = 30000;

 private:
  // Counts the editor's handlers on the stack.
  class Entry {
   public:
    explicit Entry(DMain& d) : d_(d) { ++d_.depth_; }
    ~Entry() { --d_.depth_; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    DMain& d_;
  };

  void BuildMenu();
  void BuildControls();
  // A command run from a control: counted as an editor handler.
  std::function<void()> Handler(void (DMain::*method)());
  // The captions that echo current values, and the window caption.
  void ShowCaptions();
  // The menu captions that echo current values.
  void EchoCaptions();
  // The tile picture of a code (with its overlay) at (x, y) of a surface.
  void DrawTileAt(CPictureDC& surface, int x, int y, int code);
  // The codes whose picture carries an overlay in the editor, the overlay
  // drawn, and the tile's picture with it.
  static bool HasOverlay(int code);
  void DrawOverlay(CPictureDC& surface, int x, int y, int code);
  const CPictureDC* TileWithOverlay(int code);
  void DrawMapCell(int x, int y);
  void SetFrame(int code, bool on);
  void SetSelectedTile(const std::string& text);
  int SelectedCode() const;
  // The room shown for a start room: 1 when it lies outside the tower.
  int16_t RoomForStart() const;

  // Painting.
  void Paint(int16_t buttons, double x, double y);

  // Property commands.
  // Asks for a text with the field's value as default; the answer (empty
  // on Cancel) replaces it.
  void AskText(std::string& field, const char* prompt, const char* title);
  // Asks for a number, value the default: the answer rounded halves to
  // even, nothing when it is no number or lies outside min..max.
  std::optional<int> AskNumber(const char* prompt, const char* title, int value, int min, int max);
  // Asks for a room number 0..255; any other answer changes nothing.
  void AskExit(uint8_t& exit, const char* prompt, const char* title);
  // The current room cleared to Floor inside a border of wall.
  void ClearRoom(int room, uint8_t wall);
  void PlaceDoors();

  // File commands.
  // While the tower is modified: asks to save it (Yes saves and asks again if
  // the save did not happen). False on Cancel.
  bool OfferToSave();
  bool SaveTo(const std::string& path);
  // A file dialog on the towers folder, preset to the tower's file.
  FileDialogRequest TowerDialog(const std::string& title) const;
  // After a tower has been read: its start room, pictures and palette shown.
  void ShowLoadedTower();
  // Open ASCII Tower and Open NB2 Tower.
  void ImportTower(const std::string& title, bool nb2);

  // The Edit menu.
  // Runs an edit as one undo step: what it changes in the tower becomes the
  // step. An edit that changes nothing leaves no step and no mark.
  void Record(const char* name, const std::function<void()>& edit);
  // Puts a finished step into the history and marks the tower.
  void Commit(EditStep step);
  // After the history changed: Modified, the Edit menu, the recovery timer.
  void HistoryChanged();
  // The same after undo or redo, which may come back to the file.
  void HistoryMoved();
  void ShowHistoryItems();
  // Shows what a step undone or redone changed.
  void ShowStep(const EditStep& step);
  // A tag of the current room changed in the tags dialog.
  void TagsEdited(int16_t before);
  // A tile's picture name changed: typing a name goes into one step.
  void PictureNamed(int code, const std::string& before);
  // A stroke of painting, from a press to the release of the last button.
  void PaintCell(int x, int y, uint8_t code);
  void EndStroke();
  // Frames a cell of the map, or takes the frame away (x = 0).
  void FrameCell(int x, int y);
  // A new tower or file in the editor: no history; saved says whether it is
  // its file's. Offers the recovery copies of the tower file(s).
  void TowerReplaced(bool saved);
  // Asks about the recovery copies newer than their files; true when one
  // was restored.
  bool OfferRecovery(const std::string& onlyFor, bool all);
  // The edits of the tower are given up or saved: its copy goes.
  void DropRecovery(const std::string& towerFile);
  void timRecovery_Timer();

  // Custom pictures.
  std::shared_ptr<CPictureDC> TilePicture(int code, const std::string& fileName);
  void RedrawCellsOf(int code);
  // A tile's picture after its name changed: in the palette, the map and picNew.
  void ShowNewPicture(int code);
  // The note under the name box for the selected tile's picture name.
  void ShowPictureNote();
  // A tile picture's top-left cell in picOld or picNew.
  void ShowPicture(PictureBox& box, const CPictureDC* picture);

  std::function<void()> returnToGame_;
  // The file a tower was imported from until it is saved as a tower file;
  // saving never writes over it.
  std::string importedFrom_;
  TowerFiles towers_;
  std::array<std::shared_ptr<CPictureDC>, Tile::PictureCount> builtin_{};
  std::unique_ptr<CPictureDC> picFake_, picSwitch_;
  std::unique_ptr<Timer> timPalette_;
  struct Composed {
    std::shared_ptr<CPictureDC> Source;  // the tile's picture it was made from
    std::unique_ptr<CPictureDC> Picture;
  };
  std::array<Composed, Tile::PictureCount> composed_;
  int framed_ = NoTile;
  int depth_ = 0;
  bool closed_ = false;

  std::optional<RoomCopy> ownClipboard_;
  std::optional<RoomCopy>* clipboard_;
  std::optional<EditStep> stroke_;
  int16_t modifiedBeforeStroke_ = 0;
  int pictureTyping_ = -1;  // the tile whose picture name the last step is typing
  std::vector<int32_t> strokeSlot_;  // per cell: its change in the stroke, or -1
  bool applying_ = false;            // undo or redo puts values back: nothing is recorded
  std::pair<int, int> framedCell_{0, 0};
  bool testPlaying_ = false;
  bool tagsShownBeforePlay_ = false, checkShownBeforePlay_ = false;
  std::string recoveryFolder_;
  RecoveryCopies recovery_;
  std::unique_ptr<Timer> timRecovery_;
};

}  // namespace nibbet

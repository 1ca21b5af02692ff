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
// the custom tile pictures (CustomGraphics.cpp). The room tags dialog is
// frmRoomTags.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/frmRoomTags.h"
#include "game/Controls.h"
#include "gfx/CPictureDC.h"
#include "gfx/PictureBox.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/TowerFile.h"

namespace nibbet {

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
  DMain(GameState& gameState, Platform& platform, std::function<void()> returnToGame);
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
  ScrollBar scrlToolbar;  // inside the tool panel; the window moves the strip by it
  ScrollBar vsTower;      // its value is always -CurRoom
  frmRoomTags RoomTags;   // the room tags dialog; hidden until asked for

  // ---- editor state --------------------------------------------------------
  int16_t Modified = 0;  // -1 once edited since the last save
  const std::string& SelectedTile() const { return curcolor.Caption; }
  // The palette button that carries the frame (NoTile when none).
  int FramedButton() const { return framed_; }
  // False once the editor has closed; the game then destroys it.
  bool Open() const { return !closed_; }
  // True while one of the editor's handlers runs (it must not be destroyed then).
  bool Busy() const { return depth_ > 0; }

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

  // Custom pictures.
  std::shared_ptr<CPictureDC> TilePicture(int code, const std::string& fileName);
  void RedrawCellsOf(int code);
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
  int framed_ = NoTile;
  int depth_ = 0;
  bool closed_ = false;
};

}  // namespace nibbet

/*
 * Opens the tower editor from the shown game window, works its Qt widgets, and compares three
 * things: the widgets, the editor's own model (Editor()) and the GameState that editor and game
 * share. Events are sent straight to a widget or window. Where the code will ask a question, the
 * answer is queued on the fake platform before the step that asks, and RunFor moves that
 * platform's clock for work that is put off. Widget pixels are model pixels times the zoom, so
 * several tests open at zoom 2, where mixing up the two would show.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <memory>

#include "PaintLog.h"
#include "editor/DMain.h"
#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "qt/EditorWindow.h"
#include "qt/GameWindow.h"
#include "qt/MenuMirror.h"
#include "qt/PictureView.h"
#include "qt/CheckTowerDialog.h"
#include "qt/RoomTagsDialog.h"
#include "qt/WindowPlacement.h"
#include "ShownGameWindow.h"

namespace nibbet {
namespace {

// The game started from the game folder, its window shown; Open() opens the
// editor as "&Start Tower Editor..." does after Yes.
class EditorWindowTest : public ShownGameWindowTest {
 protected:
  // Sets the zoom before opening, so the editor is built at that size, and lets Qt handle its
  // pending events before a test measures anything. It throws because a gtest ASSERT cannot be
  // used in a function that returns a value.
  EditorWindow& Open(int zoom) {
    game.lifecycle.SetZoom(zoom);
    game.OpenEditor();
    QApplication::processEvents();
    if (!window.Editor()) throw std::runtime_error("no editor window");
    return *window.Editor();
  }
  DMain& Editor() { return *game.Editor; }
  // Finds a widget by its object name and throws if there is none. Callers static_cast the result
  // to the class they need, and that cast checks nothing, so the name must belong to a widget of
  // that class.
  QWidget& Child(const char* name) {
    auto* widget = window.Editor()->findChild<QWidget*>(QString::fromLatin1(name));
    if (!widget) throw std::runtime_error(std::string("no widget ") + name);
    return *widget;
  }
  // A mouse event at a point of a widget, in the widget's pixels, with these buttons held.
  static void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    // The button is the one that changed, NoButton for a move; held is the state after the event.
    // The point may lie outside the widget, as in a drag that leaves it.
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  }
  // Sends a press without a release, to the window's handle and not to a chosen widget, so the
  // editor's key handling is tested whichever widget has the focus.
  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window.Editor()->windowHandle(), &event);
  }
};

TEST_F(EditorWindowTest, ElementsSitAtTheirPlacesAtTheGamesZoom) {
  for (int z : {1, 2}) {
    SCOPED_TRACE(z);
    EditorWindow& editor = Open(z);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(window.isVisible());
    // Only the client area scales with the zoom: at zoom 2 it is 906 by 684, and the menu bar adds
    // its own unscaled height on top.
    EXPECT_EQ(editor.Client().size(), QSize(453 * z, 342 * z));
    EXPECT_EQ(editor.size(), QSize(453 * z, editor.menuBar()->height() + 342 * z));
    EXPECT_EQ(editor.windowTitle().toStdString(), Editor().Window.Caption);
    struct Case {
      const char* name;
      QRect at;  // in its parent's pixels at zoom 1
    } cases[] = {
        {"toolPanel", {-1, 0, 106, 325}}, {"paletteViewport", {4, 4, 81, 225}}, {"picToolbar", {0, 0, 77, 654}},
        {"scrlToolbar", {88, 4, 17, 225}}, {"BlockName", {4, 232, 105, 17}},    {"picOld", {4, 264, 32, 32}},
        {"picNew", {72, 264, 32, 32}},     {"txtFile", {4, 300, 100, 19}},      {"Picture1", {108, 0, 325, 325}},
        {"vsTower", {435, 0, 17, 323}},    {"lblPictureNote", {4, 325, 104, 16}},
    };
    // Position and size are both multiplied: at zoom 2 scrlToolbar is expected at (176, 8), 34
    // wide and 450 high.
    for (const Case& c : cases)
      EXPECT_EQ(Child(c.name).geometry(), QRect(c.at.topLeft() * z, c.at.size() * z)) << c.name;
    // The room bar holds the room number negated. A vertical bar has its minimum at the top, so
    // room 100 (-100) is at the top and room 1 (-1) at the bottom.
    auto& bar = static_cast<QScrollBar&>(Child("vsTower"));
    EXPECT_EQ(bar.minimum(), -100);
    EXPECT_EQ(bar.maximum(), -1);
    EXPECT_EQ(bar.value(), -state->CurRoom);
    auto& palette = static_cast<QScrollBar&>(Child("scrlToolbar"));
    // The farthest scroll is the strip's height less the viewport's, 654 - 225 = 429. It is in
    // strip pixels and stays the same at both zooms.
    EXPECT_EQ(palette.maximum(), 429);
    EXPECT_EQ(palette.singleStep(), 10);
    EXPECT_EQ(palette.pageStep(), 100);
    // Leave, for the next zoom.
    platform.Answer("yes");
    // Closing asks for confirmation, so the answer has to be queued already. The editor reference
    // must not be used once the clock has run, since the window is gone by then.
    editor.close();
    platform.RunFor(5);
    EXPECT_EQ(window.Editor(), nullptr);
    EXPECT_TRUE(window.isVisible());
  }
}

TEST_F(EditorWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
  EditorWindow& editor = Open(1);
  QStringList top;
  for (QAction* action : editor.menuBar()->actions()) top << action->text();
  // The Room menu's caption carries the current room's number, so the expected text is built from
  // the state.
  EXPECT_EQ(top, QStringList({"&File", "&Edit", "&Room (" + QString::number(state->CurRoom) + ")", "&Tower"}));
  struct Case {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    QKeySequence second = {};  // another key for the same command
  } cases[] = {
      {"mnuNew", "&New Tower", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"mnuOpen", "&Open Tower...", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"mnuOpenAscii", "Open &ASCII Tower...", {}},
      {"mnuOpenNb2", "Open NB&2 Tower...", {}},
      {"mnuSave", "&Save Tower", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"mnuSaveAs", "&Save Tower As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {"mnuExit", "&Exit back to Nibbet 3...", {}},
      {"mnuClear29", "Wall C", {}},
      {"mnuClearAll0", "Wall", {}},
      {"mnuLinkBottom", "Link Tower &Bottom To... ()", {}},
      {"mnuUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"mnuRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {"mnuCopyRoom", "&Copy Room", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"mnuPasteRoom", "&Paste Room", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"mnuTestPlay", "&Test Play", QKeySequence(Qt::Key_F5)},
      {"mnuCheckTower", "Chec&k Tower...", QKeySequence(Qt::Key_F7)},
  };
  // Each row checks the first key and the second. An empty QKeySequence means there is none, so a
  // row without a second key also fails if the action has gained one.
  for (const Case& c : cases) {
    QAction* action = editor.Menus().Action(c.name);
    ASSERT_NE(action, nullptr) << c.name;
    EXPECT_EQ(action->text(), c.caption) << c.name;
    EXPECT_EQ(action->shortcut(), c.shortcut) << c.name;
    const QList<QKeySequence> keys = action->shortcuts();
    EXPECT_EQ(keys.size() > 1 ? keys[1] : QKeySequence(), c.second) << c.name;
  }
  EXPECT_TRUE(editor.Menus().Action("mnuFileSep")->isSeparator());
  // Nothing to undo or redo yet: both are greyed.
  EXPECT_FALSE(editor.Menus().Action("mnuUndo")->isEnabled());
  EXPECT_FALSE(editor.Menus().Action("mnuRedo")->isEnabled());
  // Exit asks; No keeps the editor.
  platform.Answer("no");
  // The exit question has to be the last thing the platform logged for the next check to find it.
  editor.Menus().Action("mnuExit")->trigger();
  EXPECT_EQ(platform.Log.back().Text, "This will close the tower editor. Are you sure?");
  EXPECT_TRUE(editor.isVisible());
}

TEST_F(EditorWindowTest, TheMapGetsWholeMapPixelsAndTheButtonsHeld) {
  Open(2);
  QWidget& map = Child("Picture1");
  const uint8_t room = state->CurRoom;
  Editor().picBlock_Click(Tile::Key);
  const auto cell = [&](int x, int y) { return state->RoomMap(x, y, room); };
  // Map pixel (31, 31): still the first cell.
  Mouse(map, QEvent::MouseButtonPress, {63, 63}, Qt::LeftButton, Qt::LeftButton);
  // At zoom 2, widget pixel 63 is map pixel 31, and 31 / 32 = 0 gives cell 1. Widget pixel 64 is
  // map pixel 32, the first pixel of cell 2.
  EXPECT_EQ(cell(1, 1), Tile::Key);
  EXPECT_NE(cell(2, 2), Tile::Key);
  Mouse(map, QEvent::MouseButtonPress, {64, 64}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(cell(2, 2), Tile::Floor);
  // Right pressed while left is held: both are held, the selected tile.
  Mouse(map, QEvent::MouseButtonPress, {64, 64}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  // The tile follows from the buttons held, not from the one just pressed: the same right press
  // gave Floor when right was held alone.
  EXPECT_EQ(cell(2, 2), Tile::Key);
  // A drag paints where it is reported, and nothing left of the map.
  Mouse(map, QEvent::MouseMove, {200, 20}, Qt::NoButton, Qt::LeftButton);
  // Widget point (200, 20) is map pixel (100, 10): 100 / 32 = 3 gives column 4, and 10 / 32 = 0
  // gives row 1.
  EXPECT_EQ(cell(4, 1), Tile::Key);
  const TileMap before = state->RoomMap;
  Mouse(map, QEvent::MouseMove, {-10, 20}, Qt::NoButton, Qt::LeftButton);
  // This point is map pixel (150, 150), in cell (5, 5). With no button held, a move must leave the
  // map as it is.
  Mouse(map, QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(state->RoomMap, before);
  EXPECT_EQ(Editor().Modified, VbTrue);
}

TEST_F(EditorWindowTest, APaintRepaintsOnlyThePaintedCell) {
  Open(2);
  QWidget& map = Child("Picture1");
  PaintLog log(map);
  Mouse(map, QEvent::MouseButtonPress, {140, 140}, Qt::LeftButton, Qt::LeftButton);  // map pixel (70, 70): cell (3, 3)
  // Qt delivers repaints from the event loop, so the log stays empty until the events are
  // processed.
  QApplication::processEvents();
  // Cell 3 starts at map pixel 2 * 32 = 64, which is widget pixel 128, and a cell is 32 * 2 = 64
  // wide. A larger region would mean that neighbouring cells were repainted too.
  EXPECT_EQ(log.Painted, QRegion(128, 128, 64, 64));
  // The timer passes nothing on when there is nothing new.
  log.Painted = {};
  platform.RunFor(1000);
  QApplication::processEvents();
  EXPECT_TRUE(log.Painted.isEmpty());
}

TEST_F(EditorWindowTest, PaletteClicksSelectAndItsBarMovesTheStrip) {
  Open(2);
  QWidget& strip = Child("picToolbar");
  // Buttons start 4 pixels in and repeat every 36, and the extra 5 lands inside one. This is the
  // left column, second row.
  Mouse(strip, QEvent::MouseButtonPress, {(4 + 5) * 2, (4 + 36 + 5) * 2}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Editor().SelectedTile(), "3");
  EXPECT_EQ(Editor().BlockName.Caption, "Fake Wall");
  Mouse(strip, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(Editor().SelectedTile(), "3") << "only the left button picks";
  static_cast<QScrollBar&>(Child("scrlToolbar")).setValue(100);
  EXPECT_EQ(Editor().scrlToolbar.Value, 100);
  // The bar counts strip pixels, so a value of 100 moves the strip up by 200 widget pixels at zoom
  // 2.
  EXPECT_EQ(strip.geometry().top(), -200);
  // A click on the scrolled strip still means strip pixels.
  Mouse(strip, QEvent::MouseButtonPress, {(40 + 5) * 2, (4 + 36 * 6 + 5) * 2}, Qt::LeftButton, Qt::LeftButton);
  // The strip widget itself has moved, so its own coordinates already allow for the scroll and
  // nothing is added. The click is at strip pixel 225, inside the 100 to 325 now in view.
  EXPECT_EQ(Editor().SelectedTile(), "12");
}

TEST_F(EditorWindowTest, ArrowsChangeTheRoomEvenWhileTheNameBoxHasTheFocusAndTypingReachesIt) {
  EditorWindow& editor = Open(1);
  editor.activateWindow();
  auto& box = static_cast<QLineEdit&>(Child("txtFile"));
  box.setFocus();
  // Starts from room 1, so the Up and Down that follow have known results: 2, then 1 again.
  Editor().vsTower.SetValue(-1);
  Key(Qt::Key_Up);
  EXPECT_EQ(state->CurRoom, 2);
  EXPECT_EQ(static_cast<QScrollBar&>(Child("vsTower")).value(), -2);
  Key(Qt::Key_Down);
  EXPECT_EQ(state->CurRoom, 1);
  // Each keystroke is a change of the name (Wall is selected).
  QTest::keyClicks(&box, "ab");
  // The name goes into the entry of the selected tile, here Wall. With another tile selected the
  // same typing would land elsewhere.
  EXPECT_EQ(state->NewGraphics[Tile::Wall], "ab");
  EXPECT_EQ(Editor().Modified, VbTrue);
  // The room bar dragged by the user.
  static_cast<QScrollBar&>(Child("vsTower")).setValue(-100);
  EXPECT_EQ(state->CurRoom, 100);
}

TEST_F(EditorWindowTest, ClosingTheWindowRunsTheLeaveSequence) {
  EditorWindow& editor = Open(1);
  // Marks the tower as changed, so that closing takes more than the single "yes" that is enough
  // for an unchanged one. The first "cancel" has to stop the whole sequence and leave the editor
  // open.
  Editor().Modified = VbTrue;
  platform.Answer("cancel");
  editor.close();
  QApplication::processEvents();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(game.EditorOpen());

  platform.Answer("no");
  platform.Answer("yes");
  editor.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(game.EditorOpen());
  // The game window is back as soon as close() returns, but the editor's window and model are
  // checked after the clock has run. From here on neither editor nor Editor() may be used.
  platform.RunFor(5);
  EXPECT_EQ(window.Editor(), nullptr);
  EXPECT_EQ(game.Editor, nullptr);
}

// Takes the expected places from the model's boxes and scales them, so moving a box in the model
// needs no change here. The dialog exists, hidden, before the menu command shows it.
TEST_F(EditorWindowTest, TheRoomTagsDialogShowsItsBoxesAtTheirPlacesWithoutBlockingTheEditor) {
  for (int z : {1, 2}) {
    SCOPED_TRACE(z);
    EditorWindow& editor = Open(z);
    RoomTagsDialog& dialog = editor.RoomTags();
    EXPECT_FALSE(dialog.isVisible());
    Editor().RunMenu("mnuRoomTag");
    QApplication::processEvents();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.parentWidget(), &editor);
    EXPECT_EQ(dialog.size(), QSize(301 * z, 83 * z));
    EXPECT_EQ(dialog.windowTitle().toStdString(), Editor().RoomTags.Window.Caption);
    for (int i = 0; i < frmRoomTags::TagCount; ++i) {
      const CheckBox& model = Editor().RoomTags.chkTag[i];
      auto* box = dialog.findChild<QCheckBox*>(QString::fromStdString(model.Name));
      ASSERT_NE(box, nullptr) << model.Name;
      EXPECT_EQ(box->text().toStdString(), model.Caption);
      EXPECT_EQ(box->geometry(), QRect(model.Left * z, model.Top * z, model.Width * z, model.Height * z));
      // The size hint is the room the box wants for its caption; if it is wider than the box, the
      // text does not fit. The check runs at both zooms, as the font may not scale exactly as the
      // geometry does.
      EXPECT_LE(box->sizeHint().width(), box->width()) << "the caption is cut";
    }
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("btnClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    EXPECT_EQ(close->geometry(), QRect(228 * z, 4 * z, 69 * z, 25 * z));
    // Leaving the editor closes the dialog with it.
    platform.Answer("yes");
    editor.close();
    // Has to be read before the clock runs: the dialog is a child of the editor window and is
    // destroyed with it.
    EXPECT_FALSE(dialog.isVisible());
    platform.RunFor(5);
    ASSERT_EQ(window.Editor(), nullptr);
  }
}

TEST_F(EditorWindowTest, TheRoomTagsDialogTakesClicksFollowsTheRoomAndHidesEveryWayItIsClosed) {
  EditorWindow& editor = Open(1);
  RoomTagsDialog& dialog = editor.RoomTags();
  Editor().RunMenu("mnuRoomTag");
  auto* spiral = dialog.findChild<QCheckBox*>(QStringLiteral("chkTag8"));
  QTest::mouseClick(spiral, Qt::LeftButton);
  EXPECT_TRUE(spiral->isChecked());
  // The whole value is compared, so the room must have had no tags before the click.
  EXPECT_EQ(state->Rooms[state->CurRoom].Tags, 8);
  EXPECT_EQ(Editor().Modified, VbTrue);
  const std::string room = std::to_string(state->CurRoom);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Room Tags - " + room + " (8)");

  // Another room: its own boxes; then back.
  state->Rooms[state->CurRoom + 1].Tags = 16;
  // Up goes to the next higher room, the one just given tag 16 directly in the state. The open
  // dialog has to reload its boxes: 8 off, 16 on.
  Key(Qt::Key_Up);
  EXPECT_FALSE(spiral->isChecked());
  EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("chkTag16"))->isChecked());
  Key(Qt::Key_Down);
  EXPECT_TRUE(spiral->isChecked());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Room Tags - " + room + " (8)");

  // The Close button, Escape and the window's own close button all hide it.
  const auto hideBy = [&](const std::function<void()>& close) {
    // Each way of closing starts by opening the dialog again, which also shows that the one before
    // left it able to reopen.
    Editor().RunMenu("mnuRoomTag");
    QApplication::processEvents();
    ASSERT_TRUE(dialog.isVisible());
    close();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    // The model's flag is checked as well as the widget: a dialog hidden by Qt alone would leave
    // the model believing it is still open.
    EXPECT_FALSE(Editor().RoomTags.Window.Visible);
  };
  hideBy([&] { QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton); });
  hideBy([&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  hideBy([&] { dialog.close(); });
  EXPECT_TRUE(editor.isVisible());
}

TEST_F(EditorWindowTest, AStrokeFromPressToReleaseIsOneStep) {
  Open(2);
  QWidget& map = Child("Picture1");
  Editor().picBlock_Click(Tile::Key);
  Mouse(map, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  Mouse(map, QEvent::MouseMove, {180, 100}, Qt::NoButton, Qt::LeftButton);
  Mouse(map, QEvent::MouseMove, {260, 100}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Editor().History.Size(), 0u);  // still painting
  Mouse(map, QEvent::MouseButtonRelease, {260, 100}, Qt::LeftButton, Qt::NoButton);
  // The strokes are collected until the release, so a single undo takes back the whole drag.
  EXPECT_EQ(Editor().History.Size(), 1u);
  // At zoom 2 the three points are map columns 50, 90 and 130, so cells 2, 3 and 5 of row 2. Cell
  // 4 is passed over without an event and is not painted.
  EXPECT_EQ(Editor().History.NextUndo()->Cells.size(), 3u);
}

TEST_F(EditorWindowTest, TheEditKeysWorkOnTheNameBoxWhileItHasTheFocus) {
  EditorWindow& editor = Open(1);
  editor.activateWindow();
  // Keyboard focus and shortcuts depend on the active window, so the test stops here if the editor
  // does not become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  Editor().Picture1_MouseDown(2, 0, 16, 16);  // a step of the editor's: Floor on the corner wall
  Editor().Picture1_MouseUp(0, 0, 16, 16);
  auto& box = static_cast<QLineEdit&>(Child("txtFile"));
  box.setFocus();
  QTest::keyClicks(&box, "ab");
  box.selectAll();
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  // The box copies to Qt's clipboard and the room goes to the fake platform's, which is how the
  // test tells which of the two handled the key.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab");  // the text copied, not the room
  QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(box.text(), "ab");  // the box took its own undo
  // The editor has a step of its own to undo, made above. Had Ctrl+Z reached it, this corner would
  // be a wall again.
  EXPECT_EQ(state->RoomMap(1, 1, state->CurRoom), Tile::Floor);
  // Elsewhere the keys are the Edit menu's.
  QTest::mouseClick(&Child("Picture1"), Qt::RightButton, {}, {50, 50});  // the map takes the keyboard
  EXPECT_EQ(QApplication::focusWidget(), &Child("Picture1"));
  QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
  // A search backwards from position 0 can match only at the very start, so a result of 0 means
  // the text begins with "room 1".
  EXPECT_EQ(platform.Clipboard.rfind("room 1\n", 0), 0u);  // the room (on the fake platform's clipboard)
  // Read after the click on the map, because painting there can add a step of its own.
  const std::size_t steps = Editor().History.Position();
  QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Editor().History.Position(), steps - 1);
  QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Editor().History.Position(), steps);
  QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  // The position is already at the end. Were Ctrl+Shift+Z taken as an undo, it would be steps - 1.
  EXPECT_EQ(Editor().History.Position(), steps);  // nothing more to redo
}

TEST_F(EditorWindowTest, TestPlayShowsTheGameWindowUntilEsc) {
  EditorWindow& editor = Open(1);
  // Button 2 is the right one and paints Floor; map pixel (80, 80) is in cell (3, 3). The release
  // ends the stroke before the test play starts.
  Editor().Picture1_MouseDown(2, 0, 80, 80);  // Floor to stand on
  Editor().Picture1_MouseUp(0, 0, 80, 80);
  editor.Menus().Action("mnuTestPlay")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.windowTitle().startsWith("Nibbet 3 - ")) << window.windowTitle().toStdString();
  EXPECT_TRUE(window.windowTitle().endsWith(" - Test Play")) << window.windowTitle().toStdString();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Esc goes to the game's window, as the editor is hidden during the test play. The clock then
  // has to run before the editor is back.
  QApplication::sendEvent(window.windowHandle(), &esc);
  platform.RunFor(10);
  QApplication::processEvents();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Nibbet 3");
}

TEST_F(EditorWindowTest, CheckTowerListsTheFindingsAndADoubleClickShowsTheRoom) {
  EditorWindow& editor = Open(1);
  state->RoomMap(5, 5, 99) = Tile::Key;  // a room nothing leads into
  Editor().RunMenu("mnuCheckTower");
  QApplication::processEvents();
  CheckTowerDialog& dialog = editor.CheckTower();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Check Tower - 1 finding");
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstFindings"));
  // Exactly one finding is expected, so the loaded tower must bring none of its own.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Room 99: Nothing leads into this room from the start room.");
  EXPECT_LE(list->geometry().right(), dialog.width());
  // Item rectangles are in the coordinates of the list's viewport, so the clicks are sent to the
  // viewport and not to the list itself.
  const QPoint at = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(state->CurRoom, 99);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(Editor().TowerCheck.Window.Visible);
}

TEST_F(EditorWindowTest, TheListMovesOffTheFramedCellOfAFinding) {
  EditorWindow& editor = Open(1);
  // One room: a locked elevator and no key for it.
  state->RoomMap = TileMap{};
  // The tower's data is cleared along with the map, so that no finding from the loaded tower joins
  // the one made here.
  state->Tower() = TowerInfo{};
  state->StartRoom = 1;
  for (int y = 2; y <= 9; ++y)
    for (int x = 2; x <= 9; ++x) state->RoomMap(x, y, 1) = Tile::Floor;
  state->RoomMap(2, 2, 1) = Tile::NibbetStart;
  state->RoomMap(5, 6, 1) = Tile::LockedUpElevator;
  // The map was changed directly in the state, so the picture is redrawn before one of its pixels
  // is kept for comparison.
  Editor().Draw_Screen();
  Editor().RunMenu("mnuCheckTower");
  QApplication::processEvents();
  CheckTowerDialog& dialog = editor.CheckTower();
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstFindings"));
  ASSERT_EQ(list->count(), 1);
  ASSERT_EQ(Editor().TowerCheck.Findings[0].X, 5);
  const int cell = CellSize;
  // Cells count from 1, so cell (5, 6) begins at map pixel (4 * 32, 5 * 32) = (128, 160). It is
  // turned into screen coordinates to compare with the dialog's frame.
  const QRect framed(Child("Picture1").mapToGlobal(QPoint(4 * cell, 5 * cell)), QSize(cell, cell));
  // The list lies over the cell until the finding is shown.
  dialog.move(framed.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  QApplication::processEvents();
  // Without this overlap the later check that the dialog has moved away would pass without proving
  // anything.
  ASSERT_TRUE(dialog.frameGeometry().intersects(framed));
  const uint32_t corner = Editor().Picture1.Picture.At(4 * CellSize, 5 * CellSize);  // as drawn, unframed
  const QPoint at = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  // Cells count from 1, which leaves (0, 0) free to mean that no cell is framed, as checked after
  // closing.
  EXPECT_EQ(Editor().FramedCell(), std::make_pair(5, 6));
  EXPECT_FALSE(dialog.frameGeometry().intersects(framed));
  EXPECT_TRUE(dialog.isVisible());
  // Closed, it takes the frame with it.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Editor().FramedCell(), std::make_pair(0, 0));
  EXPECT_EQ(Editor().Picture1.Picture.At(4 * CellSize, 5 * CellSize), corner);
}

// The right side comes first, with a gap of 4: an owner at 100, 460 wide, ends at 560, so the
// window goes to 564. If that does not fit, the left is tried: 700 - 4 - 460 = 236.
TEST(WindowPlacement, AToolWindowGoesBesideItsOwnerWhereTheScreenHasRoom) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize frame(460, 230);
  struct Case {
    const char* name;
    QRect owner;
    QPoint at;
  } cases[] = {
      {"room on the right", {100, 200, 460, 400}, {564, 200}},
      {"room only on the left", {700, 100, 460, 400}, {236, 100}},
      {"no room either side: inside the owner's right edge", {300, 100, 800, 400}, {640, 100}},
      {"kept inside the screen at the bottom", {100, 900, 460, 120}, {564, 794}},
  };
  // With no room on either side the right edges are aligned: 300 + 800 - 460 = 640. At the bottom,
  // a frame 230 high on a screen of 1024 can start no lower than 794.
  for (const Case& c : cases) EXPECT_EQ(BesidePosition(screen, c.owner, frame), c.at) << c.name;
}

TEST_F(EditorWindowTest, RoomTagsAndCheckTowerOpenBesideTheEditor) {
  EditorWindow& editor = Open(1);
  Editor().RunMenu("mnuRoomTag");
  Editor().RunMenu("mnuCheckTower");
  QApplication::processEvents();
  const QRect screen = editor.screen()->availableGeometry();
  // The title bar and borders, measured on the editor and assumed equal for the dialogs. They are
  // added because a window's pos() is that of its frame, while size() leaves the frame out.
  const QSize decoration = editor.frameGeometry().size() - editor.geometry().size();
  for (QWidget* dialog : {static_cast<QWidget*>(editor.findChild<RoomTagsDialog*>()),
                          static_cast<QWidget*>(&editor.CheckTower())}) {
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pos(), BesidePosition(screen, editor.frameGeometry(), dialog->size() + decoration))
        << dialog->objectName().toStdString();
  }
}

TEST_F(EditorWindowTest, ThePaletteScrollsWithTheWheelAndNamesItsTiles) {
  EditorWindow& editor = Open(1);
  QWidget& strip = Child("picToolbar");
  const QPoint over(10, 10);
  // An angle of -120 is one notch of a common wheel, turned towards the user, which scrolls down.
  // The test asks for some movement and leaves the step open.
  QWheelEvent down(over, strip.mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&strip, &down);
  EXPECT_GT(Editor().scrlToolbar.Value, 0);
  EXPECT_EQ(static_cast<QScrollBar&>(Child("scrlToolbar")).value(), Editor().scrlToolbar.Value);

  // The button's rectangle is in strip pixels, which are widget pixels too because the editor is
  // open at zoom 1.
  const DMain::Rect key = DMain::PaletteButton(Tile::Key);
  const QPoint at(key.X + key.W / 2, key.Y + key.H / 2);
  // Sending the help event directly saves the wait for Qt's hover delay.
  QHelpEvent help(QEvent::ToolTip, at, strip.mapToGlobal(at));
  QApplication::sendEvent(&strip, &help);
  EXPECT_EQ(QToolTip::text().toStdString(), DMain::TileName(Tile::Key));
  (void)editor;
}

}  // namespace
}  // namespace nibbet

/*
 * Drives a game window by menu actions, mouse presses and key events and checks that model and
 * widgets stay in step, in both directions: a change in the game's model must show in the widgets,
 * and an event at a widget must reach the game. Most tests share a fixture that pairs the window
 * with a fake platform, whose log tells which pop-up menus were asked for. A test that reads
 * laid-out or painted widgets shows the window through the model first and lets pending events
 * run. Positions are given in game pixels times the zoom, with the menu bar's height added outside
 * that product. The pop-up placement and keyboard tests use setups of their own.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>

#include "PaintLog.h"
#include "ShownGameWindow.h"
#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "qt/ClientArea.h"
#include "qt/GameWindow.h"
#include "qt/MenuMirror.h"
#include "qt/PictureView.h"
#include "qt/QtPlatform.h"
#include "qt/StatusPanelView.h"

namespace nibbet {
namespace {

// The order of the members matters: the game keeps to the state and platform made before it, and
// the window to the game. They go in reverse, so the window is destroyed while its game still
// exists.
class GameWindowTest : public testing::Test {
 protected:
  FakePlatform platform;
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  frmMain game{*state, platform};
  GameWindow window{game};

  // Throws for an unknown name instead of returning null, so a misspelt or missing item fails the
  // one test with that name in the message and does not crash the whole run.
  QAction& Action(const std::string& name) {
    QAction* action = window.Menus().Action(name);
    if (!action) throw std::runtime_error("no action " + name);
    return *action;
  }
  // Searches the panel at any depth by object name, so labels nested in a child of the panel are
  // found too.
  QLabel& LabelView(const char* name) {
    auto* label = window.Client().Panel().findChild<QLabel*>(QString::fromLatin1(name));
    if (!label) throw std::runtime_error(std::string("no label ") + name);
    return *label;
  }
  // Shows the window through the model, not by calling the widget, so the mirroring is part of
  // each test that uses it. The events run here because geometry and painting are settled only
  // once they have been handled.
  void Show() {
    game.Window.SetVisible(true);
    QApplication::processEvents();
  }
  // Looks through the whole window, not just the panel, and asks for no particular widget type;
  // the play field and the icons are reached this way.
  QWidget& Child(const char* name) {
    auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!widget) throw std::runtime_error(std::string("no widget ") + name);
    return *widget;
  }
  // A mouse button pressed at a point of a widget, in the widget's pixels.
  static void Press(QWidget& widget, QPoint at, Qt::MouseButton button) {
    // Only a press is sent, never a release. sendEvent delivers it before returning, so the caller
    // can check the result on its next line, and the event may live on the stack.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
  }
  // The pop-up menus the game asked the platform for, by their captions.
  std::vector<std::string> Popups() const { return platform.Texts("popup"); }
};

TEST_F(GameWindowTest, MenuBarShowsTheTopLevelMenusInOrder) {
  QStringList shown, hidden;
  // The conditional picks one of the two lists by reference, so both keep the order of the bar and
  // one pass sorts every menu.
  for (QAction* action : window.menuBar()->actions()) (action->isVisible() ? shown : hidden) << action->text();
  EXPECT_EQ(shown, QStringList({"&File", "&Options", "&Towers", "&Attack", "&Help"}));
  EXPECT_EQ(hidden, QStringList({"&Secret"}));
  // The hidden menu is still there, for its pop-up.
  ASSERT_NE(window.Menus().Menu("RCLICK"), nullptr);
  EXPECT_EQ(window.Menus().Menu("RCLICK")->actions().at(0)->text(), "Enter Cheat...");
}

TEST_F(GameWindowTest, MenuItemsMirrorCaptionsShortcutsAndCheckMarks) {
  struct Case {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    bool checked;
  };
  const Case cases[] = {
      {"mnewgame", "&New Game", {}, false},
      {"mnew", "&Restart Tower", QKeySequence(Qt::Key_F2), false},
      {"mOpenLast", "Open &Last Saved Game", QKeySequence(Qt::Key_F3), false},
      {"mopen", "&Open Saved Game...", QKeySequence(Qt::SHIFT | Qt::Key_F3), false},
      {"mSaveAs", "Save Game &As...", QKeySequence(Qt::SHIFT | Qt::Key_F4), false},
      {"mquit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_X), false},
      {"mSlide", "3d Room &Effects", QKeySequence(Qt::Key_F5), true},
      {"mnuShowText", "Enter/Exit Room Text", QKeySequence(Qt::Key_F6), true},
      {"msound", "&Sound Effects", QKeySequence(Qt::Key_F7), true},
      {"mmusic", "&Music", QKeySequence(Qt::Key_F8), true},
      {"mloadtow", "Open Custom &Tower...", {}, false},
      {"mLevEdit", "&Start Tower Editor...", {}, false},
      {"mnuLasers", "&Laser 1", {}, true},
      {"mnuBombs", "&Bomb 2", {}, false},
      {"mnuLight", "L&ight 5", {}, false},
      {"mhow", "&Help File...", QKeySequence(Qt::Key_F1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAction& action = Action(c.name);
    EXPECT_EQ(action.text(), c.caption);
    EXPECT_EQ(action.shortcut(), c.shortcut);
    EXPECT_EQ(action.isChecked(), c.checked);
    // This is the action's own flag, not whether it is on screen: the window is never shown in
    // this test.
    EXPECT_TRUE(action.isVisible());
  }
  EXPECT_TRUE(Action("sep1").isSeparator());
  EXPECT_FALSE(Action("mtunes").isVisible());
  EXPECT_TRUE(Action("msong0").isChecked());
}

TEST_F(GameWindowTest, ChoosingAnOptionFlipsItsCheckMarkOnce) {
  MenuItem& item = *game.Item("mSlide");
  QAction& action = Action("mSlide");
  // The item starts ticked, so three choices give false, true, false. If Qt's own toggle and the
  // game's both took effect, the two flips would cancel out and the first round would already
  // fail.
  for (bool expected : {false, true, false}) {
    action.trigger();
    EXPECT_EQ(item.Checked, expected);
    EXPECT_EQ(action.isChecked(), expected);
  }
}

TEST_F(GameWindowTest, ChoosingAnAbilityMovesTheCheckMark) {
  Action("mnuBombs").trigger();
  EXPECT_TRUE(Action("mnuBombs").isChecked());
  EXPECT_FALSE(Action("mnuLasers").isChecked());
  // Choosing the ticked one again keeps it ticked.
  Action("mnuBombs").trigger();
  // Both sides are checked, since a checkable action can flip itself when triggered and so drift
  // from a model that stayed ticked.
  EXPECT_TRUE(game.Item("mnuBombs")->Checked);
  EXPECT_TRUE(Action("mnuBombs").isChecked());
}

TEST_F(GameWindowTest, ItemsWithoutCommandDoNothing) {
  // Compared with its earlier value, so the test asks for no change whatever the item starts with.
  const bool before = game.Item("mOpenLast")->Checked;
  Action("mOpenLast").trigger();
  EXPECT_EQ(game.Item("mOpenLast")->Checked, before);
  EXPECT_FALSE(Action("mOpenLast").isChecked());
}

TEST_F(GameWindowTest, ModelChangesUpdateTheActions) {
  MenuItem& music = *game.Item("mmusic");
  music.SetChecked(false);
  EXPECT_FALSE(Action("mmusic").isChecked());
  music.SetCaption("&Music Off");
  EXPECT_EQ(Action("mmusic").text(), "&Music Off");

  MenuItem& secret = *game.Item("RCLICK");
  // A field written directly tells nobody; Changed() is what carries it to the action. The setters
  // used above need no such call.
  secret.Visible = true;
  secret.Changed();
  EXPECT_TRUE(Action("RCLICK").isVisible());

  MenuItem& save = *game.Item("mSave");
  save.Enabled = false;
  save.Changed();
  EXPECT_FALSE(Action("mSave").isEnabled());
}

// An open menu of the bar stops game time, as a dialog does. A command
// chosen from it runs once the menu has gone, with game time going again:
// a command that waits (a restart's room effects) would otherwise wait for
// ever.
TEST_F(GameWindowTest, AnOpenMenuStopsGameTimeUntilItCloses) {
  Show();
  QMenu& options = *window.Menus().Menu("moptions");
  int chosen = 0;
  // Starts as true so that the last check cannot pass unless the command really ran and saw game
  // time going.
  bool stoppedInCommand = true;
  // Replaces the item's own command. The lambda holds references to locals of this test, so it
  // must not be called after the test body ends.
  game.Item("mSlide")->Click = [&] {
    ++chosen;
    stoppedInCommand = platform.GameTimeStopped();
  };
  for (const bool choose : {true, false}) {
    SCOPED_TRACE(choose);
    // popup() returns at once, unlike exec(), which would hold the test here until the menu
    // closed.
    options.popup(window.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    ASSERT_TRUE(options.isVisible());
    EXPECT_TRUE(platform.GameTimeStopped());
    if (choose) {
      // Return triggers the active entry of a menu, so the entry has to be made active first.
      options.setActiveAction(&Action("mSlide"));
      QTest::keyClick(&options, Qt::Key_Return);
    } else {
      QTest::keyClick(&options, Qt::Key_Escape);
    }
    QApplication::processEvents();
    EXPECT_FALSE(options.isVisible());
    EXPECT_FALSE(platform.GameTimeStopped());
  }
  // One count from two rounds: the Return round ran the command, the Escape round must not.
  EXPECT_EQ(chosen, 1);
  EXPECT_FALSE(stoppedInCommand);
}

TEST_F(GameWindowTest, WindowHasAFixedClientAreaBelowTheMenuBar) {
  Show();
  EXPECT_EQ(window.windowTitle(), "Nibbet 3");
  const int menuHeight = window.menuBar()->height();
  EXPECT_GT(menuHeight, 0);
  EXPECT_EQ(window.centralWidget()->geometry(), QRect(0, menuHeight, 320, 374));
  // Equal limits are what make the window impossible to resize by hand.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.size(), QSize(320, menuHeight + 374));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // The panel fills the rest of the client area: 1 + 319 = 320 across and 321 + 53 = 374 down.
  EXPECT_EQ(window.Client().Panel().geometry(), QRect(1, 321, 319, 53));
}

TEST_F(GameWindowTest, TallerClientAreaUncoversMoreOfThePanel) {
  game.Window.ClientHeight = 444;
  game.Window.Changed();
  EXPECT_EQ(window.centralWidget()->size(), QSize(320, 444));
  // Only the height grows: 444 - 321 = 123, which is the same 70 pixels the client area gained.
  EXPECT_EQ(window.Client().Panel().geometry(), QRect(1, 321, 319, 123));
}

TEST_F(GameWindowTest, ClientAreaIsDrawnBlackWithWhiteEdgesAndAGreyPanel) {
  Show();
  // grab() renders the widget and its children into a picture, so other windows on the screen
  // cannot disturb the colours.
  const QImage client = window.centralWidget()->grab().toImage();
  ASSERT_EQ(client.size(), QSize(320, 374));
  struct Case {
    int x, y;
    QColor colour;
  };
  // The points sit on both sides of each border: row 320 is white, column 0 is white from there
  // down, and the grey begins at (1, 321).
  const Case cases[] = {
      {0, 0, Qt::black},        {319, 319, Qt::black},      {160, 160, Qt::black},
      {0, 320, Qt::white},      {319, 320, Qt::white},      {0, 321, Qt::white},
      {0, 373, Qt::white},      {1, 321, QColor(192, 192, 192)}, {318, 373, QColor(192, 192, 192)},
      {319, 373, QColor(192, 192, 192)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(client.pixelColor(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(GameWindowTest, WindowFollowsAndReportsItsState) {
  Show();
  EXPECT_TRUE(window.isVisible());
  window.showMinimized();
  EXPECT_TRUE(game.Window.Minimised);
  // A minimised window still counts as visible for the game; the two flags are independent.
  EXPECT_TRUE(game.Window.Visible);
  window.showNormal();
  EXPECT_FALSE(game.Window.Minimised);

  // Written without Changed(), so the title follows only with the update that SetVisible makes
  // next. That call must therefore pass on the whole state and not just the visibility.
  game.Window.Caption = "Nibbet 3 (editing)";
  game.Window.SetVisible(false);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Nibbet 3 (editing)");
}

TEST_F(GameWindowTest, PanelLabelsMirrorTheirModels) {
  Show();
  StatusPanel& panel = game.panel;
  QLabel& magic = LabelView("labMagic");
  // The label ends at 264 + 58 = 322, past the panel's width of 319, so the panel cuts off its
  // last pixels.
  EXPECT_EQ(magic.geometry(), QRect(264, 31, 58, 21));
  EXPECT_EQ(magic.text(), "Laser");
  EXPECT_EQ(magic.palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(magic.font().bold());
  EXPECT_TRUE(magic.autoFillBackground());
  EXPECT_TRUE(magic.alignment().testFlag(Qt::AlignHCenter));

  panel.sbomb.SetCaption("7");
  EXPECT_EQ(LabelView("sbomb").text(), "7");

  panel.ShowTextWait("Nibbet 3\rsee you");
  QLabel& text = LabelView("labText");
  EXPECT_TRUE(text.isVisible());
  EXPECT_EQ(text.text(), "Nibbet 3\nsee you");
  EXPECT_EQ(panel.labText.Caption, "Nibbet 3\rsee you");  // the model keeps its own text
  EXPECT_FALSE(text.autoFillBackground());
  EXPECT_TRUE(text.wordWrap());
  EXPECT_EQ(text.palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(LabelView("labShadow").palette().color(QPalette::WindowText), QColor(255, 255, 255));
  // Two lines need more height than one.
  const int twoLines = text.height();
  panel.ShowTextWait("one line");
  EXPECT_LT(text.height(), twoLines);
  // The red text lies on its white shadow.
  EXPECT_GT(window.Client().Panel().children().indexOf(&text),
            window.Client().Panel().children().indexOf(&LabelView("labShadow")));

  panel.HideMessage();
  EXPECT_FALSE(text.isVisible());
  EXPECT_FALSE(LabelView("labShadow").isVisible());
}

}  // namespace
}  // namespace nibbet

namespace nibbet {
namespace {

TEST_F(GameWindowTest, ClientAreaPanelAndPicturesFollowTheZoom) {
  Show();
  // The zoom starts at 1, so this order makes every step a real change and includes one that
  // shrinks the window, where an old minimum size would get in the way.
  for (int z : {2, 1, 3}) {
    SCOPED_TRACE(z);
    game.lifecycle.SetZoom(z);
    const int menuHeight = window.menuBar()->height();
    EXPECT_EQ(window.centralWidget()->geometry(), QRect(0, menuHeight, 320 * z, 374 * z));
    EXPECT_EQ(window.size(), QSize(320 * z, menuHeight + 374 * z));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(Child("playField").geometry(), QRect(0, 0, 320 * z, 320 * z));
    // At zoom 2 this is (2, 642) with size 638 by 106, ending at 748, twice 374.
    EXPECT_EQ(window.Client().Panel().geometry(), QRect(z, 321 * z, 319 * z, 53 * z));
    // Panel positions, in panel pixels times the zoom.
    EXPECT_EQ(Child("picNibbetLife").geometry(), QRect(7 * z, 4 * z, 25 * z, 42 * z));
    EXPECT_EQ(Child("BombIcon").geometry(), QRect(40 * z, 7 * z, 16 * z, 16 * z));
    EXPECT_EQ(Child("KeyIcon").geometry(), QRect(40 * z, 28 * z, 16 * z, 16 * z));
    EXPECT_EQ(Child("Image1").geometry(), QRect(276 * z, 3 * z, 33 * z, 33 * z));
    EXPECT_EQ(LabelView("labMagic").geometry(), QRect(264 * z, 31 * z, 58 * z, 21 * z));
    EXPECT_EQ(LabelView("sbomb").geometry(), QRect(60 * z, 3 * z, 41 * z, 21 * z));
    // Texts are drawn at the zoomed size, not scaled up.
    EXPECT_EQ(LabelView("labMagic").font().pixelSize(), 13 * z);
    // Re-centred on the screen.
    const QPoint centre = window.screen()->availableGeometry().center();
    // Centring an odd size loses half a pixel to rounding, so a small distance, x and y added
    // together, is allowed.
    EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 2);
  }
}

TEST_F(GameWindowTest, DeveloperStripShowsOnlyInTheTallPanel) {
  Show();
  QWidget& strip = window.Client().Panel().DeveloperStrip();
  EXPECT_FALSE(strip.isVisible());
  game.Window.ClientHeight = 444;
  game.lifecycle.SetZoom(2);
  game.Window.Changed();
  EXPECT_TRUE(strip.isVisible());
  auto* room = strip.findChild<QLabel*>(QStringLiteral("RoomCaption"));
  auto* pos = strip.findChild<QLabel*>(QStringLiteral("NibbetPosCaption"));
  ASSERT_TRUE(room && pos);
  EXPECT_EQ(room->text(), "Room:");
  EXPECT_EQ(pos->text(), "Nibbet Pos:");
  // mapTo gives the position in panel pixels whatever the label's parent is. At zoom 2 it is (196,
  // 80) in game pixels: below the short panel's 53 rows, but within the tall one's 123.
  EXPECT_EQ(room->mapTo(&window.Client().Panel(), QPoint()), QPoint(392, 160));
  EXPECT_EQ(room->size(), QSize(98, 50));
  EXPECT_EQ(pos->geometry(), QRect(488, 160, 130, 50));
  EXPECT_TRUE(pos->alignment().testFlag(Qt::AlignRight));
  EXPECT_TRUE(LabelView("sRoom").isVisible());
  EXPECT_EQ(LabelView("sNibbetPos").geometry(), QRect(488, 192, 138, 50));
  EXPECT_EQ(LabelView("sNibbetPos").text(), "1,1");

  game.Window.ClientHeight = 374;
  game.Window.Changed();
  EXPECT_FALSE(strip.isVisible());
  EXPECT_FALSE(LabelView("sRoom").isVisible());
}

TEST_F(GameWindowTest, PlayFieldRepaintsOnlyWhatChangedPixelForPixel) {
  game.lifecycle.SetZoom(2);
  Show();
  PictureBox& field = game.renderer.PlayField;
  // Made after the window has been shown, so the first full painting is not in the log.
  PaintLog log(Child("playField"));
  for (int y = 20; y < 26; ++y)
    for (int x = 10; x < 15; ++x) field.Picture.At(x, y) = Pixel(MakeRgb(255, 255, 0));
  field.Picture.At(10, 20) = Pixel(MakeRgb(0, 0, 255));
  field.Touch(10, 20, 5, 6);
  // Checked before any events run: the rectangle is taken during Touch itself, while the painting
  // waits for the event loop.
  EXPECT_EQ(field.Dirty.W, 0) << "the mirror takes the changed rectangle";
  QApplication::processEvents();
  // The changed rectangle, at zoom 2.
  EXPECT_EQ(log.Painted, QRegion(20, 40, 10, 12));

  const QImage shown = Child("playField").grab().toImage();
  // Game pixel (10, 20) covers widget pixels 20 to 21 across and 40 to 41 down, so both corners
  // are blue and (22, 40) belongs to the yellow neighbour.
  EXPECT_EQ(shown.pixelColor(20, 40), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(21, 41), QColor(0, 0, 255));
  EXPECT_EQ(shown.pixelColor(22, 40), QColor(255, 255, 0));
  EXPECT_EQ(shown.pixelColor(29, 51), QColor(255, 255, 0));
  // This is game pixel (15, 25), the first one right of the changed block.
  EXPECT_EQ(shown.pixelColor(30, 51), QColor(0, 0, 0));
}

TEST_F(GameWindowTest, MousePressesReachTheGameInGamePixels) {
  struct Case {
    int zoom;
    QPoint at;           // in the play field widget's pixels
    int heroX, heroY;    // the hero's cell
    bool secretMenu;     // a right click on the hero's cell opens it
  };
  const Case cases[] = {
      {2, {100, 60}, 2, 1, true},   // game pixel (50, 30)
      {1, {100, 60}, 2, 1, false},  // game pixel (100, 60) is cell (4, 2)
      {1, {100, 60}, 4, 2, true},
      {2, {63, 63}, 1, 1, true},    // game pixel (31, 31), not rounded into the next cell
      {2, {63, 63}, 2, 2, false},
      {3, {959, 959}, 10, 10, true},
  };
  Show();
  state->HeroW = state->HeroH = 32;  // as start-up sets them
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " at " << c.at.x() << "," << c.at.y());
    game.lifecycle.SetZoom(c.zoom);
    // Cells are 32 pixels wide and counted from 1, and the hero's top lies 16 pixels above its
    // cell. Cell (2, 1) gives HeroX 32 and HeroY -16.
    state->HeroX = 32 * c.heroX - 32;
    state->HeroY = 32 * c.heroY - 48;
    // Without this, a pop-up from an earlier case would still be counted.
    platform.ClearLog();
    Press(Child("playField"), c.at, Qt::RightButton);
    EXPECT_EQ(Popups(), c.secretMenu ? std::vector<std::string>{"Enter Cheat..."} : std::vector<std::string>{});
  }
  // The left button on the hero does not open it.
  platform.ClearLog();
  // The last case left zoom 3 and the hero in cell (10, 10), and 959 / 3 = 319 falls in that cell,
  // so only the button differs from a press that opens the menu.
  Press(Child("playField"), {959, 959}, Qt::LeftButton);
  EXPECT_TRUE(Popups().empty());
}

TEST_F(GameWindowTest, AnyButtonOnThePortraitOpensTheAttackMenu) {
  game.lifecycle.SetZoom(2);
  Show();
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    platform.ClearLog();
    Press(Child("Image1"), {10, 10}, button);
    // Stops the test when the list is empty, since the next line reads its first entry.
    ASSERT_EQ(Popups().size(), 1u);
    // rfind from position 0 can match only at the start, so this asks for a prefix and leaves the
    // later captions open.
    EXPECT_EQ(Popups()[0].rfind("&Laser 1|", 0), 0u) << Popups()[0];
  }
}

// Needs the real platform object, so it builds its own game and not the fixture's. The inner block
// destroys the window while platform and game live on, which lets the last check see the hook
// cleared.
TEST(GameWindowPopups, PopUpsArePlacedAtTheZoomedClientPoint) {
  QtPlatform platform;
  auto state = std::make_unique<GameState>();
  frmMain game(*state, platform);
  {
    GameWindow window(game);
    game.lifecycle.SetZoom(3);
    ASSERT_TRUE(platform.PopupToGlobal);
    EXPECT_EQ(platform.PopupToGlobal(10, 20), window.Client().mapToGlobal(QPoint(30, 60)));
  }
  EXPECT_FALSE(platform.PopupToGlobal) << "the hook goes with the window";
}

class PlayingWindowTest : public ShownGameWindowTest {
 protected:
  // Sends to the native window's handle and not to a widget, so the key takes Qt's usual path from
  // window to widget and a child that grabbed the focus would show up.
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    QApplication::sendEvent(window.windowHandle(), &event);
  }
};

TEST_F(PlayingWindowTest, KeysReachTheGameAndRepeatedReleasesDoNot) {
  // A precondition: the steps below assume a hero that is alive and can walk.
  ASSERT_GT(state->Life, 0);
  const int32_t x = state->HeroX;
  Key(QEvent::KeyPress, Qt::Key_Right);
  EXPECT_EQ(state->HeroX, x + 10);
  EXPECT_EQ(game.vars.HeldKey, 39);
  // The window system's repeat: a release and a press, both marked.
  Key(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, true);
  Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
  EXPECT_EQ(game.vars.HeldKey, 39) << "still walking";
  EXPECT_EQ(state->HeroX, x + 10) << "the game ignores a repeat of the key it holds";
  Key(QEvent::KeyRelease, Qt::Key_Right);
  EXPECT_EQ(game.vars.HeldKey, 0);

  // A modifier makes the step longer; keypad 4 walks left as itself.
  Key(QEvent::KeyPress, Qt::Key_4, Qt::KeypadModifier | Qt::ShiftModifier);
  // The keypad digit keeps a code of its own, 100, and still moves the hero to the left.
  EXPECT_EQ(game.vars.HeldKey, 100);
  EXPECT_EQ(game.vars.HeldShift, -1);
  // The step is 16 with Shift held against 10 without, so the hero ends 6 pixels left of where it
  // began.
  EXPECT_EQ(state->HeroX, x + 10 - 16);
  // Shift is already up in this release, yet it must still end the walk: the held key is matched
  // without its modifiers.
  Key(QEvent::KeyRelease, Qt::Key_4, Qt::KeypadModifier);
  EXPECT_EQ(game.vars.HeldKey, 0);

  // The digit keys choose abilities, as in the Attack menu.
  Key(QEvent::KeyPress, Qt::Key_2);
  EXPECT_TRUE(game.Checked("mnuBombs"));
  EXPECT_EQ(game.panel.labMagic.Caption, "Bomb");

  // Nothing in the window takes the keyboard focus from it, but the
  // developer strip's text boxes when they are clicked.
  for (QWidget* child : window.centralWidget()->findChildren<QWidget*>()) {
    const bool textBox = qobject_cast<QLineEdit*>(child) != nullptr;
    EXPECT_EQ(child->focusPolicy(), textBox ? Qt::ClickFocus : Qt::NoFocus) << child->objectName().toStdString();
  }
  // Checked separately because the menu bar is not inside the central widget that the loop
  // searched.
  EXPECT_EQ(window.menuBar()->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace nibbet

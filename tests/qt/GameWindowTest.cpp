#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "qt/ClientArea.h"
#include "qt/GameWindow.h"
#include "qt/MenuMirror.h"
#include "qt/StatusPanelView.h"

namespace nibbet {
namespace {

class GameWindowTest : public testing::Test {
 protected:
  FakePlatform platform;
  std::unique_ptr<GameState> state = std::make_unique<GameState>();
  frmMain game{*state, platform};
  GameWindow window{game};

  QAction& Action(const std::string& name) {
    QAction* action = window.Menus().Action(name);
    if (!action) throw std::runtime_error("no action " + name);
    return *action;
  }
  QLabel& LabelView(const char* name) {
    auto* label = window.Client().Panel().findChild<QLabel*>(QString::fromLatin1(name));
    if (!label) throw std::runtime_error(std::string("no label ") + name);
    return *label;
  }
  void Show() {
    game.Window.SetVisible(true);
    QApplication::processEvents();
  }
};

TEST_F(GameWindowTest, MenuBarShowsTheTopLevelMenusInOrder) {
  QStringList shown, hidden;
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
    EXPECT_TRUE(action.isVisible());
  }
  EXPECT_TRUE(Action("sep1").isSeparator());
  EXPECT_FALSE(Action("mtunes").isVisible());
  EXPECT_TRUE(Action("msong0").isChecked());
}

TEST_F(GameWindowTest, ChoosingAnOptionFlipsItsCheckMarkOnce) {
  MenuItem& item = *game.Item("mSlide");
  QAction& action = Action("mSlide");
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
  EXPECT_TRUE(game.Item("mnuBombs")->Checked);
  EXPECT_TRUE(Action("mnuBombs").isChecked());
}

TEST_F(GameWindowTest, ItemsWithoutCommandDoNothing) {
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
  secret.Visible = true;
  secret.Changed();
  EXPECT_TRUE(Action("RCLICK").isVisible());

  MenuItem& save = *game.Item("mSave");
  save.Enabled = false;
  save.Changed();
  EXPECT_FALSE(Action("mSave").isEnabled());
}

TEST_F(GameWindowTest, WindowHasAFixedClientAreaBelowTheMenuBar) {
  Show();
  EXPECT_EQ(window.windowTitle(), "Nibbet 3");
  const int menuHeight = window.menuBar()->height();
  EXPECT_GT(menuHeight, 0);
  EXPECT_EQ(window.centralWidget()->geometry(), QRect(0, menuHeight, 320, 374));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.size(), QSize(320, menuHeight + 374));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window.Client().Panel().geometry(), QRect(1, 321, 319, 53));
}

TEST_F(GameWindowTest, TallerClientAreaUncoversMoreOfThePanel) {
  game.Window.ClientHeight = 444;
  game.Window.Changed();
  EXPECT_EQ(window.centralWidget()->size(), QSize(320, 444));
  EXPECT_EQ(window.Client().Panel().geometry(), QRect(1, 321, 319, 123));
}

TEST_F(GameWindowTest, ClientAreaIsDrawnBlackWithWhiteEdgesAndAGreyPanel) {
  Show();
  const QImage client = window.centralWidget()->grab().toImage();
  ASSERT_EQ(client.size(), QSize(320, 374));
  struct Case {
    int x, y;
    QColor colour;
  };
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
  EXPECT_TRUE(game.Window.Visible);
  window.showNormal();
  EXPECT_FALSE(game.Window.Minimised);

  game.Window.Caption = "Nibbet 3 (editing)";
  game.Window.SetVisible(false);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Nibbet 3 (editing)");
}

TEST_F(GameWindowTest, PanelLabelsMirrorTheirModels) {
  Show();
  StatusPanel& panel = game.panel;
  QLabel& magic = LabelView("labMagic");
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

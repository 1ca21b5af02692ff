// The desktop's comforts around the game window: the Controls and Volume
// dialogs, the sound font search, full screen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "ShownGameWindow.h"
#include "TempFolder.h"
#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "qt/ClientArea.h"
#include "qt/ControlsDialog.h"
#include "qt/GameWindow.h"
#include "qt/GamepadWatcher.h"
#include "qt/SoundFonts.h"
#include "qt/VolumeDialog.h"

namespace nibbet {
namespace {

class DesktopWindowTest : public ShownGameWindowTest {
 protected:
  void Key(QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &event);
  }
};

TEST_F(DesktopWindowTest, ControlsDialogBindsAKeyRefusesAShortcutAndRestoresDefaults) {
  ControlsDialog dialog(window.Keys(), game.Menu);
  QTableWidget& table = dialog.Table();
  ASSERT_EQ(table.rowCount(), KeyActionCount);
  EXPECT_EQ(table.item(0, 0)->text(), "Step left");
  EXPECT_EQ(table.item(0, 1)->text(), "Left");
  EXPECT_EQ(table.item(0, 2)->text(), "Keypad 4");
  EXPECT_EQ(table.item(KeyActionCount - 1, 2)->text(), "P");

  // Click the first key of "Step left", press A.
  const QRect cell = table.visualItemRect(table.item(0, 1));
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(table.item(0, 1)->text(), QString::fromUtf8("Press a key\u2026"));
  QTest::keyClick(&table, Qt::Key_A);
  EXPECT_EQ(table.item(0, 1)->text(), "A");
  EXPECT_EQ(dialog.Keys().Keys(0)[0], 'A');

  // F2 restarts the tower: refused with a message, the key stays as it was.
  dialog.Choose(1, 0);
  bool told = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        told = box->text().contains("Restart Tower");
        box->accept();
      }
  });
  EXPECT_FALSE(dialog.Press(113));  // F2
  EXPECT_TRUE(told);
  EXPECT_EQ(table.item(1, 1)->text(), "Up");

  // Keypad 4 walks left: taking it for another action asks; No keeps both
  // as they were, Yes moves it.
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    dialog.Choose(1, 0);
    QString asked;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          asked = box->text();
          box->button(answer)->click();
        }
    });
    EXPECT_EQ(dialog.Press(100), answer == QMessageBox::Yes);
    EXPECT_TRUE(asked.startsWith("Keypad 4 is used by Step left. Use it for ")) << asked.toStdString();
    EXPECT_EQ(table.item(0, 2)->text(), answer == QMessageBox::Yes ? "" : "Keypad 4");
    EXPECT_EQ(table.item(1, 1)->text(), answer == QMessageBox::Yes ? "Keypad 4" : "Up");
  }
  dialog.Choose(1, 0);
  dialog.Press(38);  // Up back where it was

  // The window walks with the dialog's keys once they are taken.
  window.Keys() = dialog.Keys();
  const int32_t x = state->HeroX;
  Key(QEvent::KeyPress, Qt::Key_A);
  EXPECT_EQ(state->HeroX, x - 10);
  EXPECT_EQ(game.vars.HeldKey, 37);
  Key(QEvent::KeyRelease, Qt::Key_A);
  EXPECT_EQ(game.vars.HeldKey, 0);
  Key(QEvent::KeyPress, Qt::Key_Left);  // the arrow no longer walks
  Key(QEvent::KeyRelease, Qt::Key_Left);
  EXPECT_EQ(state->HeroX, x - 10);

  dialog.RestoreDefaults();
  EXPECT_EQ(table.item(0, 1)->text(), "Left");
}

TEST_F(DesktopWindowTest, VolumeSlidersStartAtTheStoredValuesAndAreKept) {
  platform.Settings["Nibbet3/Options/EffectsVolume"] = "40";
  VolumeDialog dialog(platform);
  EXPECT_EQ(dialog.Effects().value(), 40);
  EXPECT_EQ(dialog.Music().value(), 100);
  EXPECT_EQ(dialog.Effects().maximum(), 100);
  dialog.Music().setValue(25);
  EXPECT_EQ(platform.Settings["Nibbet3/Options/MusicVolume"], "25");
  EXPECT_EQ(platform.Settings["Nibbet3/Options/EffectsVolume"], "40");
  // The check marks keep their meaning: off is silent whatever the volume.
  EXPECT_TRUE(game.Checked("msound"));
}

TEST_F(DesktopWindowTest, FullScreenCentresTheClientAtAWholeZoomAndComesBack) {
  const QSize windowed = window.size();
  game.RunMenu("mnuFullScreen");
  QApplication::processEvents();
  EXPECT_TRUE(window.isFullScreen());
  const QSize screen = window.screen()->geometry().size();
  const int stageHeight = screen.height() - window.menuBar()->heightForWidth(screen.width());
  const int zoom = FullScreenZoom(screen.width(), stageHeight);
  EXPECT_EQ(window.Client().Zoom(), zoom);
  EXPECT_EQ(window.Client().Origin(), QPoint((screen.width() - 320 * zoom) / 2, (stageHeight - 374 * zoom) / 2));
  EXPECT_EQ(game.Window.Zoom, zoom);
  Key(QEvent::KeyPress, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_EQ(window.size(), windowed);
  EXPECT_EQ(window.Client().Origin(), QPoint(0, 0));
}

TEST_F(DesktopWindowTest, AGamepadIsLookedForOnlyWhenAnInputDeviceIsThere) {
  TempFolder input;
  {
    GamepadWatcher none(game, input.Folder());
    EXPECT_FALSE(none.SdlStarted());  // nothing to look for: SDL stays unloaded
    EXPECT_FALSE(none.PollTimer().isActive());
  }
  input.Write("event3", "");  // a device that is no game controller
  GamepadWatcher device(game, input.Folder());
  EXPECT_FALSE(device.Connected());
  EXPECT_FALSE(device.PollTimer().isActive());  // no controller, no reading
  EXPECT_EQ(device.PollTimer().interval(), 50);
}

TEST(SoundFonts, LookedForInOrder) {
  TempFolder dir;
  QDir(dir.Folder()).mkpath("sf2");
  QDir(dir.Folder()).mkpath("sf3");
  const std::string sf2 = dir.Path("sf2"), sf3 = dir.Path("sf3");
  const std::vector<std::string> folders = {sf2, sf3};
  EXPECT_EQ(FindSoundFont("", "", folders), "");
  dir.Write("sf3/Other.sf3", "x");
  EXPECT_EQ(FindSoundFont("", "", folders), sf3 + "/Other.sf3");  // any font at all
  dir.Write("sf3/FluidR3_GM.sf3", "x");
  dir.Write("sf2/readme.txt", "x");
  EXPECT_EQ(FindSoundFont("", "", folders), sf3 + "/FluidR3_GM.sf3");  // a known General MIDI set
  dir.Write("sf2/TimGM6mb.sf2", "x");
  EXPECT_EQ(FindSoundFont("", "", folders), sf2 + "/TimGM6mb.sf2");  // the preferred one
  dir.Write("mine.sf2", "x");
  EXPECT_EQ(FindSoundFont("", dir.Path("mine.sf2"), folders), dir.Path("mine.sf2"));  // the setting
  EXPECT_EQ(FindSoundFont("", dir.Path("gone.sf2"), folders), sf2 + "/TimGM6mb.sf2");
  dir.Write("env.sf2", "x");
  // The environment first: the first of its list that exists.
  EXPECT_EQ(FindSoundFont(dir.Path("gone.sf2") + ";" + dir.Path("env.sf2"), dir.Path("mine.sf2"), folders),
            dir.Path("env.sf2"));
}

}  // namespace
}  // namespace nibbet

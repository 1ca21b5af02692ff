/*
 * Runs QtPlatform against real Qt objects: timers, settings, pointer, text viewer, dialogs and
 * clipboard. Dialog calls block in an event loop of their own, so a test first leaves a function
 * with WhenDialogShows, then opens the dialog; the function reads and answers it from inside, and
 * the checks follow once the call has returned. Timer tests pump the event loop themselves and
 * give up after a time limit, so a failure does not hang them. Their time bounds are loose to
 * allow for a slow machine.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <functional>
#include <memory>

#include "FifoWatch.h"
#include "qt/QtPlatform.h"
#include "qt/SettingsFile.h"
#include "qt/SoundFonts.h"
#include "TempFolder.h"

namespace nibbet {
namespace {

// Runs act on the next modal dialog once it is on screen, from inside the
// dialog's own event loop.
template <class Dialog>
void WhenDialogShows(std::function<void(Dialog&)> act) {
  // The timer looks every 5 ms and lives until a visible dialog of the right type is the active
  // modal one. If none comes, it goes on looking and would act on a later dialog, so each call
  // must be followed by the dialog it is meant for.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before act runs, because act may open another dialog whose event loop would fire
    // this timer again. deleteLater is needed since the timer is still in the middle of its own
    // signal.
    poll->stop();
    poll->deleteLater();
    act(*dialog);
  });
  poll->start();
}

TEST(QtPlatformTimers, TimerFiresOnTheEventLoopAndEndsTheWait) {
  QtPlatform platform;
  int ticks = 0;
  auto timer = platform.CreateTimer([&] { ++ticks; });
  timer->SetInterval(50);
  EXPECT_EQ(timer->Interval(), 50);
  timer->SetEnabled(true);
  EXPECT_TRUE(timer->Enabled());
  QElapsedTimer clock;
  clock.start();
  int waits = 0;
  // The time limit is only looked at between waits, so each wait has to return for it to work; the
  // enabled timer sees to that.
  while (ticks == 0 && clock.elapsed() < 2000) {
    platform.WaitForNextEvent();
    ++waits;
  }
  EXPECT_EQ(ticks, 1);
  // The clock starts just after the timer does, and Qt's timers may be slightly early, so 40 ms is
  // enough for an interval of 50.
  EXPECT_GE(clock.elapsed(), 40);
  // Waiting blocks until something happens; it does not spin.
  EXPECT_LT(waits, 20);
  timer->SetEnabled(false);
  EXPECT_FALSE(timer->Enabled());
}

TEST(QtPlatformTimers, DisabledTimerStaysQuiet) {
  QtPlatform platform;
  int ticks = 0;
  auto timer = platform.CreateTimer([&] { ++ticks; });
  timer->SetInterval(1);
  QElapsedTimer clock;
  // An enabled timer with a 1 ms interval would have fired many times in these 30 ms.
  // ProcessEvents is used because it does not block: with no timer running, waiting for an event
  // might not return.
  clock.start();
  while (clock.elapsed() < 30) platform.ProcessEvents();
  EXPECT_EQ(ticks, 0);
}

TEST(QtPlatformTimers, TimerDoesNotReenterItsOwnHandler) {
  QtPlatform platform;
  int depth = 0, deepest = 0, ticks = 0, otherTicks = 0;
  // Ticks in a steady 2 ms rhythm, which also wakes the waits inside the handler below, where the
  // timer under test must stay quiet.
  auto other = platform.CreateTimer([&] { ++otherTicks; });
  other->SetInterval(2);
  other->SetEnabled(true);
  std::unique_ptr<Timer> timer;
  timer = platform.CreateTimer([&] {
    ++ticks;
    ++depth;
    // Depth is 1 in a plain call. At 1 ms against a pause of 30, a timer that could re-enter would
    // soon bring it to 2 or more.
    deepest = std::max(deepest, depth);
    // A handler that waits, as the game's pauses do, keeps the loop running.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 30) platform.WaitForNextEvent();
    --depth;
  });
  timer->SetInterval(1);
  timer->SetEnabled(true);
  QElapsedTimer clock;
  clock.start();
  while (ticks < 3 && clock.elapsed() < 2000) platform.WaitForNextEvent();
  timer->SetEnabled(false);
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(deepest, 1);
  EXPECT_GT(otherTicks, 3);  // other timers go on firing inside the wait
}

// A game timer stands still while a dialog is open, however long, and then
// runs out what it had left before it goes on with whole intervals; the
// desktop's timers run on behind the dialog.
TEST(QtPlatformTimers, AGameTimerStandsStillWhileADialogIsOpen) {
  QtPlatform platform;
  int gameTicks = 0, desktopTicks = 0;
  auto game = platform.CreateGameTimer([&] { ++gameTicks; });
  game->SetInterval(400);
  game->SetEnabled(true);
  auto desktop = platform.CreateTimer([&] { ++desktopTicks; });
  desktop->SetInterval(20);
  desktop->SetEnabled(true);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 100) platform.WaitForNextEvent();
  // About 300 of the 400 ms are left here. The box stays open for 700 ms, so a timer that ran on
  // behind it would fire before the box closes.
  const int leftBefore = game->RemainingMs();
  bool stoppedInside = false;
  WhenDialogShows<QMessageBox>([&](QMessageBox& box) {
    stoppedInside = platform.GameTimeStopped();
    // The box is the context object, so the shot is dropped if the box is gone before its time.
    // accept ends the box's event loop and lets MessageBox return.
    QTimer::singleShot(700, &box, [&box] { box.accept(); });
  });
  platform.MessageBox("Take your time", MsgButtons::Ok, MsgIcon::None, AppTitle);
  EXPECT_TRUE(stoppedInside);
  EXPECT_FALSE(platform.GameTimeStopped());
  EXPECT_GE(platform.GameTimeStoodMs(), 650);
  // Checked before the loop is pumped again, so a tick here could only have come from behind the
  // box.
  EXPECT_EQ(gameTicks, 0);
  EXPECT_GT(desktopTicks, 20);
  EXPECT_TRUE(game->Enabled());
  EXPECT_NEAR(game->RemainingMs(), leftBefore, 100);
  clock.restart();
  while (gameTicks == 0 && clock.elapsed() < 2000) platform.WaitForNextEvent();
  EXPECT_EQ(gameTicks, 1);
  // The tick came after the remaining 300 ms or so. The next one must take the full 400 again, not
  // repeat the shortened interval.
  EXPECT_GT(game->RemainingMs(), 300);  // a whole interval again
}

TEST(QtPlatformSettings, ValuesRoundTripUnderTheApplicationAndSection) {
  QtPlatform platform;
  // The default comes back for an unknown key. Further down an empty default is passed, so a value
  // that was not stored cannot be taken for one that was.
  EXPECT_EQ(platform.GetSetting("Nibbet3", "Options", "NoSuchKey", "fallback"), "fallback");
  platform.SaveSetting("Nibbet3", "Options", "3DEffects", "False");
  platform.SaveSetting("Nibbet3", "Options", "Music", "True");
  EXPECT_EQ(platform.GetSetting("Nibbet3", "Options", "3DEffects", ""), "False");
  EXPECT_EQ(platform.GetSetting("Nibbet3", "Options", "Music", ""), "True");
  // The same key in another section is a different setting.
  EXPECT_EQ(platform.GetSetting("Nibbet3", "Other", "Music", "none"), "none");
  platform.SaveSetting("Nibbet3", "Options", "Music", "False");
  EXPECT_EQ(platform.GetSetting("Nibbet3", "Options", "Music", ""), "False");

  // Written to disk where the next run finds them: the file the game has
  // always kept them in.
  QSettings store(QSettings::UserScope, QStringLiteral("Nibbet3"));
  // The platform object is still alive here, so the settings must be readable by others without
  // waiting for it to end.
  EXPECT_EQ(store.fileName(), SettingsFile(QStringLiteral("Nibbet3")));
  EXPECT_EQ(store.value(QStringLiteral("Options/3DEffects")).toString(), "False");
  EXPECT_TRUE(QFileInfo::exists(store.fileName()));
}

// Makes HOME (and with it the settings file) point into a folder of the
// test's own for as long as it lives.
class HomeFolder {
 public:
  // before_ is filled in the initialiser list, ahead of the body that changes HOME; the other way
  // round the old value would be lost.
  explicit HomeFolder(const QString& home) : before_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home)); }
  ~HomeFolder() { qputenv("HOME", before_); }
  // A copy would put HOME back when it is destroyed, while the first object is still meant to hold
  // it.
  HomeFolder(const HomeFolder&) = delete;
  HomeFolder& operator=(const HomeFolder&) = delete;

 private:
  QByteArray before_;
};

TEST(QtPlatformSettings, AStoreThatIsNoRegularFileGivesTheDefaultsAndIsLeftAsItIs) {
  // What stands where the file would be; each keeps the game from reading
  // or writing the settings, and none may hold it up.
  enum class Store { Folder, BelowAPlainFile, Fifo, FifoAsItsLock };
  // Indexed by the enum's value, so the order must be that of Store.
  const char* const names[] = {"a folder", "below a plain file", "a FIFO", "a FIFO as its lock"};
  for (const Store store : {Store::Folder, Store::BelowAPlainFile, Store::Fifo, Store::FifoAsItsLock}) {
    SCOPED_TRACE(names[static_cast<int>(store)]);
    TempFolder home;
    // Declared after home and so destroyed before it: HOME no longer points into the folder when
    // home itself goes.
    const HomeFolder scope(home.Folder());
    // Asked for only now, because the path follows HOME.
    const QString file = SettingsFile(QStringLiteral("Nibbet3"));
    const QString folder = QFileInfo(file).absolutePath();
    std::unique_ptr<FifoWatch> fifo;
    switch (store) {
      case Store::Folder:
        // Makes a folder at the path of the settings file itself, not just the folders above it.
        ASSERT_TRUE(QDir().mkpath(file));
        break;
      case Store::BelowAPlainFile: {
        // Below a plain file nothing can be made, not even by the superuser.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
        // A plain file takes the place of the folder that should hold the settings; only the level
        // above it is made as a folder.
        QFile plain(folder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        break;
      }
      case Store::Fifo:
        ASSERT_TRUE(QDir().mkpath(folder));
        fifo = std::make_unique<FifoWatch>(file.toStdString());
        break;
      case Store::FifoAsItsLock: {
        // The settings themselves can be read; only writing takes the lock.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Options]\nMusic=True\n");
        settings.close();
        fifo = std::make_unique<FifoWatch>((file + QStringLiteral(".lock")).toStdString());
        break;
      }
    }
    if (fifo) {
      ASSERT_TRUE(fifo->Made());
    }
    // With a FIFO as the lock the settings are still an ordinary file holding Music=True, so
    // reading works. In the other cases there is nothing to read and the default comes back.
    const std::string readable = store == Store::FifoAsItsLock ? "True" : "fallback";

    QtPlatform platform;
    EXPECT_EQ(platform.GetSetting("Nibbet3", "Options", "Music", "fallback"), readable);
    platform.SaveSetting("Nibbet3", "Options", "Music", "False");  // not written, quietly
    // The same answer as before the save: neither the file nor anything kept in memory may have
    // taken on False.
    EXPECT_EQ(platform.GetSetting("Nibbet3", "Options", "Music", "fallback"), readable);
    FindSoundFont();  // reads the same settings
    if (fifo) {
      // Opening a FIFO can block until someone opens its other end. It must not be replaced by a
      // regular file either, hence the second check.
      EXPECT_FALSE(fifo->Opened());
      EXPECT_TRUE(fifo->StillThere());
    }
    if (store == Store::Folder) {
      EXPECT_TRUE(QFileInfo(file).isDir());
    }
  }
}

TEST(QtPlatformPointer, BusyPointerNeverStacks) {
  QtPlatform platform;
  platform.SetPointer(PointerShape::Busy);
  platform.SetPointer(PointerShape::Busy);
  // Qt keeps override cursors on a stack, so a second push for Busy would need a second pop. One
  // Normal has to clear the pointer after two calls for Busy. ASSERT guards the pointer used in
  // the next line.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  platform.SetPointer(PointerShape::Normal);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  platform.SetPointer(PointerShape::Normal);  // nothing to restore
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtPlatformViewer, MissingFileIsNotOpened) {
  QtPlatform platform;
  TempFolder dir;
  EXPECT_FALSE(platform.OpenTextViewer(dir.Path("help.txt")));
  EXPECT_FALSE(platform.OpenTextViewer(dir.Folder().toStdString()));  // a folder is no text file
}

TEST(QtPlatformViewer, ShowsTheFileReadOnlyInAFixedFontAndEscCloses) {
  QtPlatform platform;
  TempFolder dir;
  dir.Write("help.txt", "NIBBET 3\n========\n\u00e9t\u00e9\n");
  ASSERT_TRUE(platform.OpenTextViewer(dir.Path("help.txt")));
  TextViewer* viewer = platform.Viewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->Text(), QString::fromUtf8("NIBBET 3\n========\n\u00e9t\u00e9\n"));
  auto* text = viewer->findChild<QPlainTextEdit*>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isReadOnly());
  // The offscreen platform may not match the font; what was asked for is fixed.
  EXPECT_TRUE(QFontInfo(text->font()).fixedPitch() || text->font().fixedPitch());
  // The key goes to the text widget, which covers the window's content, so Esc must work from
  // there and not only on the window itself.
  QTest::keyClick(text, Qt::Key_Escape);
  EXPECT_FALSE(viewer->isVisible());
  // A second open reuses the window; a missing file leaves it closed.
  EXPECT_FALSE(platform.OpenTextViewer(dir.Path("gone.txt")));
  EXPECT_FALSE(viewer->isVisible());
}

TEST(QtPlatformDialogs, MessageBoxShowsTextTitleIconAndGivesTheAnswer) {
  struct Case {
    MsgButtons buttons;
    MsgIcon icon;
    QMessageBox::StandardButton click;  // NoButton: the box is dismissed
    MsgAnswer answer;
    QMessageBox::Icon shownIcon;
    int buttonCount;
  };
  // Dismissing a box gives the mildest answer its buttons allow: Ok if that is the only one, No
  // for Yes and No, Cancel where there is a Cancel button.
  const Case cases[] = {
      {MsgButtons::Ok, MsgIcon::None, QMessageBox::Ok, MsgAnswer::Ok, QMessageBox::NoIcon, 1},
      {MsgButtons::Ok, MsgIcon::Warning, QMessageBox::NoButton, MsgAnswer::Ok, QMessageBox::Warning, 1},
      {MsgButtons::YesNo, MsgIcon::Question, QMessageBox::Yes, MsgAnswer::Yes, QMessageBox::Question, 2},
      {MsgButtons::YesNo, MsgIcon::Question, QMessageBox::No, MsgAnswer::No, QMessageBox::Question, 2},
      {MsgButtons::YesNo, MsgIcon::None, QMessageBox::NoButton, MsgAnswer::No, QMessageBox::NoIcon, 2},
      {MsgButtons::YesNoCancel, MsgIcon::Question, QMessageBox::Yes, MsgAnswer::Yes, QMessageBox::Question, 3},
      {MsgButtons::YesNoCancel, MsgIcon::Question, QMessageBox::No, MsgAnswer::No, QMessageBox::Question, 3},
      {MsgButtons::YesNoCancel, MsgIcon::Question, QMessageBox::Cancel, MsgAnswer::Cancel, QMessageBox::Question, 3},
      {MsgButtons::YesNoCancel, MsgIcon::None, QMessageBox::NoButton, MsgAnswer::Cancel, QMessageBox::NoIcon, 3},
  };
  QtPlatform platform;
  for (const Case& c : cases) {
    // c refers to the element inside cases, so the difference of the addresses is its index. With
    // a copy in the loop this would not work.
    SCOPED_TRACE(static_cast<int>(&c - cases));
    QString text, title;
    QMessageBox::Icon icon{};
    int buttonCount = 0;
    // Only notes what the box shows and answers it; the box is gone by the time the values are
    // compared.
    WhenDialogShows<QMessageBox>([&](QMessageBox& box) {
      text = box.text();
      title = box.windowTitle();
      icon = box.icon();
      buttonCount = static_cast<int>(box.buttons().size());
      if (c.click == QMessageBox::NoButton)
        box.reject();
      else
        box.button(c.click)->click();
    });
    EXPECT_EQ(platform.MessageBox("Save the game?\rIt is not saved.", c.buttons, c.icon, ""), c.answer);
    // The game's carriage return becomes a line feed, and an empty title is replaced by the game's
    // name.
    EXPECT_EQ(text, "Save the game?\nIt is not saved.");
    EXPECT_EQ(title, "Nibbet 3");
    EXPECT_EQ(icon, c.shownIcon);
    EXPECT_EQ(buttonCount, c.buttonCount);
  }
}

TEST(QtPlatformDialogs, InputBoxGivesTheTypedTextOrNothing) {
  QtPlatform platform;
  QString label, title, preset;
  WhenDialogShows<QInputDialog>([&](QInputDialog& dialog) {
    label = dialog.labelText();
    title = dialog.windowTitle();
    preset = dialog.textValue();
    dialog.setTextValue(QStringLiteral("lifeforever"));
    dialog.accept();
  });
  EXPECT_EQ(platform.InputBox("Enter the code\rcarefully", "", "none"), "lifeforever");
  EXPECT_EQ(label, "Enter the code\ncarefully");
  EXPECT_EQ(title, "Nibbet 3");
  EXPECT_EQ(preset, "none");

  WhenDialogShows<QInputDialog>([&](QInputDialog& dialog) {
    title = dialog.windowTitle();
    dialog.setTextValue(QStringLiteral("typed"));
    dialog.reject();
  });
  // Cancelling gives no value at all, although text had been typed; neither that text nor the
  // preset comes back.
  EXPECT_EQ(platform.InputBox("Enter the code", "Cheat", "x"), std::nullopt);
  EXPECT_EQ(title, "Cheat");
}

TEST(QtPlatformDialogs, FileDialogsOpenWhereAskedAndGiveThePath) {
  QtPlatform platform;
  TempFolder dir;
  dir.Write("castle.nbt", "");
  const QString tower = dir.File("castle.nbt");
  FileDialogRequest request;
  request.Title = "Open Nibbet 3 Tower";
  request.Filter = "Nibbet 3 Towers (*.nbt) | *.nbt";
  request.InitialFolder = dir.Folder().toStdString();
  QDir(dir.Folder()).mkdir(QStringLiteral("mine"));
  // The folders are given with a slash at the end, while the URLs expected below have none.
  request.Sidebar = {dir.Folder().toStdString() + "/", dir.File("mine").toStdString() + "/"};

  QString title, folder;
  QStringList filters;
  QList<QUrl> sidebar;
  WhenDialogShows<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    folder = dialog.directory().absolutePath();
    filters = dialog.nameFilters();
    sidebar = dialog.sidebarUrls();
    dialog.selectFile(tower);
    static_cast<QDialog&>(dialog).accept();  // QFileDialog hides its override
  });
  // Paths are compared through QFileInfo, so two spellings of the same file count as equal.
  EXPECT_EQ(QFileInfo(QString::fromStdString(platform.OpenFileDialog(request))), QFileInfo(tower));
  EXPECT_EQ(title, "Open Nibbet 3 Tower");
  EXPECT_EQ(QFileInfo(folder), QFileInfo(dir.Folder()));
  // The filter text has a label and a pattern separated by a bar; only the label, which names the
  // pattern itself, reaches the dialog.
  EXPECT_EQ(filters, QStringList({"Nibbet 3 Towers (*.nbt)"}));
  // The folders asked for follow the desktop's own places.
  ASSERT_GE(sidebar.size(), 2);
  EXPECT_EQ(sidebar.mid(sidebar.size() - 2),
            QList<QUrl>({QUrl::fromLocalFile(dir.Folder()), QUrl::fromLocalFile(dir.File("mine"))}));

  // A cancelled dialog gives an empty path.
  WhenDialogShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(platform.OpenFileDialog(request), "");

  // A save dialog starts with the preset name; saving over a file does not ask.
  request.Title = "Save A Nibbet 3 Game As";
  request.FileName = "castle.nbt";
  QStringList preset;
  WhenDialogShows<QFileDialog>([&](QFileDialog& dialog) {
    preset = dialog.selectedFiles();
    static_cast<QDialog&>(dialog).accept();
  });
  // castle.nbt exists and ConfirmOverwrite was not set. Had the dialog asked, the test would hang,
  // as no one is waiting to answer a message box.
  EXPECT_EQ(QFileInfo(QString::fromStdString(platform.SaveFileDialog(request))), QFileInfo(tower));
  ASSERT_EQ(preset.size(), 1);
  EXPECT_EQ(QFileInfo(preset[0]), QFileInfo(tower));
}

TEST(QtPlatformDialogs, ASaveDialogCanAskBeforeReplacingAndAddTheExtension) {
  QtPlatform platform;
  TempFolder dir;
  dir.Write("old.nb3", "keep");
  FileDialogRequest request;
  request.Title = "Save A Nibbet 3 Game As";
  request.Filter = "Nibbet 3 Saved Games (*.nb3) | *.nb3";
  request.InitialFolder = dir.Folder().toStdString();
  request.ConfirmOverwrite = true;
  request.DefaultSuffix = "nb3";

  // A name typed without an extension gets it.
  WhenDialogShows<QFileDialog>([&](QFileDialog& dialog) {
    dialog.selectFile(QStringLiteral("slot"));
    static_cast<QDialog&>(dialog).accept();
  });
  EXPECT_EQ(QFileInfo(QString::fromStdString(platform.SaveFileDialog(request))), QFileInfo(dir.File("slot.nb3")));

  // "old" is the existing old.nb3: the dialog asks, and No keeps it open.
  QString question;
  // Three watchers, each set up before the step that brings its dialog. accept blocks while the
  // question is open, so the message box's watcher has to be in place first. The innermost one
  // cannot act while the question is the active modal widget; after No the file dialog is active
  // again and gets rejected, which ends SaveFileDialog.
  WhenDialogShows<QFileDialog>([&](QFileDialog& dialog) {
    WhenDialogShows<QMessageBox>([&](QMessageBox& box) {
      question = box.text();
      WhenDialogShows<QFileDialog>([](QFileDialog& again) { again.reject(); });
      box.button(QMessageBox::No)->click();
    });
    dialog.selectFile(QStringLiteral("old"));
    static_cast<QDialog&>(dialog).accept();
  });
  // Empty because the dialog was cancelled in the end. The name checked next shows that the suffix
  // was added before the dialog looked for an existing file.
  EXPECT_EQ(platform.SaveFileDialog(request), "");
  EXPECT_TRUE(question.contains(QStringLiteral("old.nb3"))) << question.toStdString();
}

TEST(QtPlatformDepth, WaitsAndModalDialogsCountAsNestedLoops) {
  QtPlatform platform;
  EXPECT_EQ(platform.EventLoopDepth(), 0);
  std::vector<int> seen;
  // A timer that fires inside a wait, and one that fires behind a box.
  QTimer::singleShot(0, [&] { seen.push_back(platform.EventLoopDepth()); });
  // The zero-length timer fires inside this wait and notes the depth there.
  platform.WaitForNextEvent();
  WhenDialogShows<QMessageBox>([&](QMessageBox& box) {
    seen.push_back(platform.EventLoopDepth());
    box.accept();
  });
  platform.MessageBox("Deep?", MsgButtons::Ok, MsgIcon::None, AppTitle);
  // Both are 1, not 1 and 2: the wait had ended, and its level was taken off, before the box
  // opened.
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
  EXPECT_EQ(platform.EventLoopDepth(), 0);
}

TEST(QtPlatformClipboard, TextGoesOnTheDesktopsClipboardAndComesBack) {
  QtPlatform platform;
  // Line breaks, including the one at the end, must survive the trip.
  platform.SetClipboardText("room 1\n|##########|\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "room 1\n|##########|\n");
  QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere \u00e9"));
  // Qt's text comes back as UTF-8, so the accented letter must match byte for byte.
  EXPECT_EQ(platform.ClipboardText(), "from elsewhere \u00e9");
}

}  // namespace
}  // namespace nibbet

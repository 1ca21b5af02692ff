#include "qt/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <map>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "qt/LabelView.h"
#include "qt/Pictures.h"
#include "qt/QtText.h"
#include "qt/SettingsFile.h"
#include "qt/TextViewer.h"
#include "state/ProgramPaths.h"

namespace nibbet {

// A timer on the desktop's time, or on game time (owner set): then it
// stands still while game time does and goes on with the time it had left.
class QtPlatform::QtTimer : public Timer {
 public:
  QtTimer(std::function<void()> onTick, QtPlatform* owner) : onTick_(std::move(onTick)), owner_(owner) {
    // Precise: the game paces its animations by these ticks.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(); });
    if (!owner_) return;
    owner_->gameTimers_.push_back(this);
    stands_ = owner_->GameTimeStopped();
  }
  ~QtTimer() override {
    if (!owner_) return;
    auto& list = owner_->gameTimers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  void SetInterval(int ms) override {
    interval_ = ms;
    resumed_ = false;
    // A new countdown from now, or from the moment game time stopped.
    if (stands_) left_ = Period();
    else timer_.setInterval(Period());
  }
  int Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    // Enabling a running timer must not restart its countdown.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (resumed_) {
      resumed_ = false;
      timer_.setInterval(Period());
    }
    if (stands_) left_ = Period();
    else if (enabled) timer_.start();
    else timer_.stop();
  }
  bool Enabled() const override { return enabled_; }
  int RemainingMs() const override {
    if (!enabled_) return -1;
    return stands_ ? left_ : std::max(0, timer_.remainingTime());
  }

  // Game time stops: the timer keeps what it had left.
  void Stand() {
    if (stands_) return;
    stands_ = true;
    if (!enabled_) return;
    left_ = std::max(0, timer_.remainingTime());
    timer_.stop();
  }
  // Game time goes on: the rest of the countdown, then whole intervals again.
  void GoOn() {
    if (!stands_) return;
    stands_ = false;
    resumed_ = enabled_ && left_ != Period();
    timer_.setInterval(resumed_ ? left_ : Period());
    if (enabled_) timer_.start();
  }

 private:
  // An interval of 0 would fire whenever the loop is idle and spin the CPU.
  int Period() const { return std::max(1, interval_); }
  void Fire() {
    if (resumed_) {
      resumed_ = false;
      timer_.setInterval(Period());  // counts from this firing
    }
    onTick_();
  }

  QTimer timer_;
  std::function<void()> onTick_;
  QtPlatform* owner_;
  int interval_ = 0;
  bool enabled_ = false;
  bool stands_ = false;
  bool resumed_ = false;  // runs out the rest it had when game time stopped
  int left_ = 0;          // what it had left when game time stopped
};

namespace {

// Boxes belong to the window the player is looking at, so they are centred
// on it and block it.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// Labels guess rich text from a leading "<"; the game's texts are plain.
void MakePlainText(QWidget& dialog) {
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}

// The folder and file the dialog opens with: a preset name with a folder of
// its own wins over the initial folder.
QString DialogStart(const FileDialogRequest& request) {
  const QString folder = ToQt(request.InitialFolder);
  const QString name = ToQt(request.FileName);
  if (name.isEmpty()) return folder;
  if (QFileInfo(name).isAbsolute() || folder.isEmpty()) return name;
  return QDir(folder).filePath(name);
}

}  // namespace

void QtPlatform::ProcessEvents() {
  Nested nested(*this);
  QCoreApplication::processEvents();
}

void QtPlatform::WaitForNextEvent() {
  Nested nested(*this);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

namespace {

// Input and window changes, on their way to any window of the program.
class OutsideEventWatch : public QObject {
 public:
  explicit OutsideEventWatch(Platform& platform) : platform_(platform) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Shortcut:
      case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: case QEvent::Wheel: case QEvent::ContextMenu: case QEvent::Close:
      case QEvent::WindowStateChange: case QEvent::Show: case QEvent::Hide: case QEvent::Expose:
      case QEvent::Resize: case QEvent::FocusIn: case QEvent::FocusOut: case QEvent::WindowActivate:
      case QEvent::WindowDeactivate: case QEvent::MetaCall: case QEvent::DragEnter: case QEvent::Drop:
        platform_.OutsideEventComes();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Platform& platform_;
};

}  // namespace

QtPlatform::QtPlatform() {
  began_.start();
  if (QCoreApplication* app = QCoreApplication::instance()) {
    outsideWatch_ = std::make_unique<OutsideEventWatch>(*this);
    app->installEventFilter(outsideWatch_.get());
  }
}

QtPlatform::~QtPlatform() = default;

std::unique_ptr<Timer> QtPlatform::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<QtTimer>(std::move(onTick), nullptr);
}

std::unique_ptr<Timer> QtPlatform::CreateGameTimer(std::function<void()> onTick) {
  return std::make_unique<QtTimer>(std::move(onTick), this);
}

void QtPlatform::GameTimeStands(bool stands) {
  if (stands) stoodSince_.start();
  else stoodMs_ += stoodSince_.elapsed();
  for (QtTimer* t : gameTimers_) {
    if (stands) t->Stand();
    else t->GoOn();
  }
}

int64_t QtPlatform::GameTimeMs() const { return began_.elapsed() - GameTimeStoodMs(); }

int64_t QtPlatform::GameTimeStoodMs() const {
  return stoodMs_ + (GameTimeStopped() ? stoodSince_.elapsed() : 0);
}

MsgAnswer QtPlatform::MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  if (icon == MsgIcon::Question) qtIcon = QMessageBox::Question;
  if (icon == MsgIcon::Warning) qtIcon = QMessageBox::Warning;
  QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
  MsgAnswer fallback = MsgAnswer::Ok;  // closing the box without a button
  if (buttons == MsgButtons::YesNo) {
    qtButtons = QMessageBox::Yes | QMessageBox::No;
    fallback = MsgAnswer::No;
  } else if (buttons == MsgButtons::YesNoCancel) {
    qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    fallback = MsgAnswer::Cancel;
  }
  QMessageBox box(qtIcon, DialogTitle(title), DisplayText(text), qtButtons, DialogParent());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(buttons == MsgButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
  Nested nested(*this);
  const GameTimeStop open(*this);
  box.exec();
  MsgAnswer answer = fallback;
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: answer = MsgAnswer::Ok; break;
    case QMessageBox::Yes: answer = MsgAnswer::Yes; break;
    case QMessageBox::No: answer = MsgAnswer::No; break;
    case QMessageBox::Cancel: answer = MsgAnswer::Cancel; break;
    default: break;
  }
  static const char* const names[] = {"ok", "yes", "no", "cancel"};
  return Answered(answer, names[static_cast<int>(answer)]);
}

std::optional<std::string> QtPlatform::InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
  QInputDialog dialog(DialogParent());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(DialogTitle(title));
  dialog.setLabelText(DisplayText(prompt));
  dialog.setTextValue(ToQt(defaultText));
  MakePlainText(dialog);
  Nested nested(*this);
  const GameTimeStop open(*this);
  if (dialog.exec() != QDialog::Accepted) return Answered(std::optional<std::string>(), "cancel");
  const std::string text = FromQt(dialog.textValue());
  return Answered(std::optional<std::string>(text), text);
}

std::string QtPlatform::OpenFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(DialogParent(), ToQt(request.Title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return RunFileDialog(dialog, request);
}

std::string QtPlatform::SaveFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(DialogParent(), ToQt(request.Title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
  // The suffix is added before the dialog looks for a file to replace, so
  // the question names the file that would really be replaced.
  dialog.setDefaultSuffix(ToQt(request.DefaultSuffix));
  return RunFileDialog(dialog, request);
}

std::string QtPlatform::RunFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
  dialog.setNameFilter(QtFileFilter(request.Filter));
  const QString start = DialogStart(request);
  if (QFileInfo(start).isDir()) {
    dialog.setDirectory(start);
  } else {
    dialog.setDirectory(QFileInfo(start).absolutePath());
    dialog.selectFile(start);
  }
  if (!request.Sidebar.empty()) {
    // The desktop's own dialog has no side bar the program can fill, and
    // the folders it offers are the point: the shipped towers beside the
    // player's own.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QList<QUrl> places = dialog.sidebarUrls();
    for (const std::string& folder : request.Sidebar) {
      const QUrl place = QUrl::fromLocalFile(QDir::cleanPath(ToQt(folder)));
      if (!places.contains(place)) places << place;
    }
    dialog.setSidebarUrls(places);
  }
  Nested nested(*this);
  const GameTimeStop open(*this);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return Answered(std::string(), "cancel");
  const std::string path = FromQt(dialog.selectedFiles().constFirst());
  return Answered(path, path);
}

std::string QtPlatform::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& defaultValue) {
  const auto settings = OpenSettings(ToQt(app));
  if (!settings) return defaultValue;
  settings->beginGroup(ToQt(section));
  const QVariant value = settings->value(ToQt(key));
  return value.isValid() ? FromQt(value.toString()) : defaultValue;
}

void QtPlatform::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) {
  const auto settings = OpenSettings(ToQt(app), SettingsUse::Write);
  // A failed write is ignored, as the game asks.
  if (!settings) return;
  settings->beginGroup(ToQt(section));
  settings->setValue(ToQt(key), ToQt(value));
  settings->endGroup();
  settings->sync();
}

void QtPlatform::SetPointer(PointerShape shape) {
  // Qt stacks override cursors; the game only knows busy or not.
  const bool busy = shape == PointerShape::Busy;
  if (busy == busyPointer_) return;
  busyPointer_ = busy;
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void QtPlatform::Beep() { QApplication::beep(); }

void QtPlatform::PlaySoundFile(const std::string& path) { sound_.Play(path); }

int QtPlatform::DisplayBitsPerPixel() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 32;
}

bool QtPlatform::OpenTextViewer(const std::string& path) {
  // The game's own window: the desktop's opener may pick a terminal editor
  // that never shows.
  if (!viewer_) viewer_ = std::make_unique<TextViewer>();
  if (!viewer_->Load(ToQt(path))) return false;
  viewer_->show();
  viewer_->raise();
  viewer_->activateWindow();
  return true;
}

std::optional<Image> QtPlatform::DecodePicture(const std::string& path) { return DecodeTilePicture(path); }

std::string QtPlatform::ProgramFolder() { return ThisProgramsFolder(); }

namespace {

// The running program's folder as the kernel names it, byte for byte: Qt's
// applicationDirPath() goes through a QString, and a name that is not valid
// UTF-8 does not come back from it (it becomes ".").
std::filesystem::path RunningProgramsFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && program.is_absolute()) return program.parent_path();
  return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

}  // namespace

std::string QtPlatform::ThisProgramsFolder() { return GameDataFolder(RunningProgramsFolder().string()); }

uint64_t QtPlatform::ClockSeed() {
  if (Seed) return *Seed;
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::string QtPlatform::ClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? FromQt(clipboard->text()) : std::string();
}

void QtPlatform::SetClipboardText(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQt(text));
}

std::string QtPlatform::UserDataFolder() {
  return FromQt(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void QtPlatform::EndProgram() {
  if (BeforeEnd) BeforeEnd();
  // The settings are written as they are saved; nothing is left to store.
  music_.Close();
  sound_.Close();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // Ends at once, even from inside a nested event loop.
  std::_Exit(0);
}

int QtPlatform::TextHeight(const std::string& text, const TextStyle& style, int width) {
  const QFontMetrics metrics(GameFont(style.Font, style.Points, style.Bold));
  const QString shown = DisplayText(text);
  const QRect box = metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, shown);
  return std::max(box.height(), metrics.height());
}

std::string QtPlatform::PopupMenu(const std::vector<PopupEntry>& entries, int x, int y, bool alignRight) {
  QMenu menu(DialogParent());
  std::map<QAction*, std::string> names;
  for (const PopupEntry& e : entries) {
    if (e.Separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(ToQt(e.Caption));
    action->setEnabled(e.Enabled);
    if (e.Checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    if (e.Default) {
      QFont bold = action->font();
      bold.setBold(true);
      action->setFont(bold);
    }
    names[action] = e.Name;
  }
  QPoint at = PopupOrigin(x, y);
  if (alignRight) at.rx() -= menu.sizeHint().width();
  Nested nested(*this);
  const GameTimeStop open(*this);
  QAction* chosen = menu.exec(at);
  auto it = names.find(chosen);
  const std::string name = it == names.end() ? std::string() : it->second;
  return Answered(name, name.empty() ? "cancel" : name);
}

void QtPlatform::AvailableScreenSize(int& width, int& height) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  width = area.width();
  height = area.height();
}

QPoint QtPlatform::PopupOrigin(int x, int y) const {
  if (PopupToGlobal) return PopupToGlobal(x, y);
  return QPoint(x, y);
}

}  // namespace nibbet

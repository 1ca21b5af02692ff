#pragma once
// The platform on the desktop: Qt for the event loop, timers, dialogs,
// settings, pointer, screen and pictures; SDL_mixer for sound effects.
// Needs a QApplication.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "qt/MusicPlayer.h"
#include "qt/SoundPlayer.h"
#include "qt/TextViewer.h"

class QFileDialog;

namespace nibbet {

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  void ProcessEvents() override;
  void WaitForNextEvent() override;
  std::unique_ptr<Timer> CreateTimer(std::function<void()> onTick) override;
  std::unique_ptr<Timer> CreateGameTimer(std::function<void()> onTick) override;
  MsgAnswer MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  std::string OpenFileDialog(const FileDialogRequest& request) override;
  std::string SaveFileDialog(const FileDialogRequest& request) override;
  std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& defaultValue) override;
  void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) override;
  void SetPointer(PointerShape shape) override;
  void Beep() override;
  void PlaySoundFile(const std::string& path) override;
  MusicDevice& Music() override { return music_; }
  int TextHeight(const std::string& text, const TextStyle& style, int width) override;
  std::string PopupMenu(const std::vector<PopupEntry>& entries, int x, int y, bool alignRight) override;
  void AvailableScreenSize(int& width, int& height) override;
  int DisplayBitsPerPixel() override;
  int DisplayPlanes() override { return 1; }
  bool OpenTextViewer(const std::string& path) override;
  std::optional<Image> DecodePicture(const std::string& path) override;
  std::string ProgramFolder() override;
  // The executable's folder, or prefix/share/nibbet3 for an installed game.
  static std::string ThisProgramsFolder();
  uint64_t ClockSeed() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  std::string UserDataFolder() override;
  int EventLoopDepth() const override { return depth_; }
  [[noreturn]] void EndProgram() override;

  SoundPlayer& Sound() { return sound_; }
  // The help window, once it has been opened.
  TextViewer* Viewer() const { return viewer_.get(); }

  // Maps a point of the game window's client area (game pixels) to the
  // screen, for pop-up menus; set by the game window.
  std::function<QPoint(int, int)> PopupToGlobal;
  // Runs just before the program ends.
  std::function<void()> BeforeEnd;
  // A recording is told every dialog's answer, as a script writes it.
  std::function<void(const std::string&)> OnAnswer;
  // The seed the game starts with, when it must be known (a recording).
  std::optional<uint64_t> Seed;

  // How long game time has stood still since the platform began, in ms.
  int64_t GameTimeStoodMs() const;
  int64_t GameTimeMs() const override;

 protected:
  void GameTimeStands(bool stands) override;

 private:
  class QtTimer;
  QPoint PopupOrigin(int x, int y) const;
  // Sets up an open or save dialog from the request, runs it and gives the chosen path.
  std::string RunFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
  template <typename T>
  T Answered(T answer, const std::string& asWritten) {
    if (OnAnswer) OnAnswer(asWritten);
    return answer;
  }

  // Counts a wait or modal dialog while it runs.
  class Nested {
   public:
    explicit Nested(QtPlatform& p) : p_(p) { ++p_.depth_; }
    ~Nested() { --p_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    QtPlatform& p_;
  };

  SoundPlayer sound_;
  MusicPlayer music_;
  std::unique_ptr<TextViewer> viewer_;
  bool busyPointer_ = false;
  int depth_ = 0;
  std::vector<QtTimer*> gameTimers_;
  QElapsedTimer began_;       // the platform's own start
  QElapsedTimer stoodSince_;  // while game time stands
  int64_t stoodMs_ = 0;       // the times it stood still before
  // Tells the game of input and window changes before Qt delivers them.
  std::unique_ptr<QObject> outsideWatch_;
};

}  // namespace nibbet

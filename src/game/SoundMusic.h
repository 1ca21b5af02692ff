#pragma once
// Sound effects by number, and the music: one MIDI file at a time on the
// music device, repeated without end while "&Music" is checked, switched
// when a room names another file.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ControlModels.h"

namespace nibbet {

struct GameState;
class Platform;
class StatusPanel;
class Timer;

class SoundMusic {
 public:
  static constexpr int StatusIntervalMs = 55;
  // On the message line when music is switched on and cannot be heard.
  static constexpr const char* NoSoundFontText = "Music needs a sound font to play.";

  // The menu's "&Sound Effects" and "&Music" switch them; the files lie in
  // the program folder's sound and midi folders.
  SoundMusic(GameState& g, Platform& platform, const std::string& programFolder, MenuItem& menu, StatusPanel& panel);
  ~SoundMusic();

  // Plays sound effect n (the system beep for numbers without a file), when
  // "&Sound Effects" is checked.
  void Playsound(int n);
  // The file of sound n in the sound folder, or nullptr (beep).
  static const char* SoundFile(int n);

  // The room's music, when a room is set up.
  void RoomMusic();
  // The "&Music" command: inverts its check mark, then applies the music state.
  void mmusic_Click();
  // The hidden "&Tunes" songs: item k (0..3) plays Song(k+1).mid.
  void msong_Click(int k);
  // The device's status report, every StatusIntervalMs while updates are on:
  // a song that has ended starts again.
  void Tunes_StatusUpdate();
  // The device's own buttons in the developer strip.
  void Tunes_PlayClick();
  void Tunes_PrevClick();
  void Tunes_StopClick();
  // The developer strip's test controls. TestBoxes tells their mirror that
  // the game changed the music box (the room-music step fills it).
  std::string SoundTestText;
  std::string MusicTestText;
  Control TestBoxes;
  void TestSound_Click();
  void TestMusic_Click();

  // Switches the device to another file ("" for none), the music
  // restarting if it was on.
  void SwitchFile(const std::string& path);

  // How often the device reports its status; 0 = no reports.
  int UpdateInterval() const { return updateInterval_; }

  // Told of every sound number that was played (for the headless runner).
  std::function<void(int)> OnPlaysound;

 private:
  void StartPlaying();
  void StopPlaying();
  void SetUpdateInterval(int ms);
  // The file of a room's music name in the midi folder; "" for a name that
  // would lead out of it.
  std::string MidiPath(const std::string& name) const;

  GameState& g_;
  Platform& platform_;
  const std::string programFolder_;
  MenuItem& menu_;
  StatusPanel& panel_;
  std::array<std::string, 17> soundPaths_;  // the effect files, by number
  std::unique_ptr<Timer> statusTimer_;
  int updateInterval_ = 0;
  bool toldNoSoundFont_ = false;
};

}  // namespace nibbet

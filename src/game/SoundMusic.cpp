/*
 * Plays numbered sound effects and keeps one MIDI file at a time on the music device. The "mmusic"
 * check mark decides whether music runs: SwitchFile and msong_Click toggle it through
 * mmusic_Click, so the mark, the status timer and the device change together. While the timer
 * runs, Tunes_StatusUpdate restarts a song that has stopped. RoomMusic takes a name from the room,
 * turns it into a path with MidiPath and calls SwitchFile only when the file differs.
 */
#include "game/SoundMusic.h"

#include <algorithm>

#include "gfx/StatusPanel.h"
#include "platform/Platform.h"
#include "state/Declarations.h"
#include "state/FileAccess.h"
#include "state/ProgramPaths.h"

namespace nibbet {

namespace {
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

SoundMusic::SoundMusic(GameState& g, Platform& platform, const std::string& programFolder, MenuItem& menu,
                       StatusPanel& panel)
    : g_(g), platform_(platform), programFolder_(programFolder), menu_(menu), panel_(panel) {
  statusTimer_ = platform_.CreateTimer([this] { Tunes_StatusUpdate(); });
}

SoundMusic::~SoundMusic() = default;

// Numbers 14 and 15, and those outside 0..16, have no file. A new number above 16 also needs a
// larger soundPaths_, which Playsound indexes with n.
const char* SoundMusic::SoundFile(int n) {
  switch (n) {
    case 0: return "explode.wav";
    case 1: return "elevdoor.wav";
    case 2: return "bomb.wav";
    case 3: return "key.wav";
    case 4: return "fall.wav";
    case 5: return "Switch.wav";
    case 6: return "Bowlfall.wav";
    case 7: return "Ouch.wav";
    case 8: return "Dead.wav";
    case 9: return "tbomb.wav";
    case 10: return "slug.wav";
    case 11: return "laser.wav";
    case 12: return "soda.wav";
    case 13: return "battery.wav";
    case 16: return "teleport.wav";
    default: return nullptr;
  }
}

void SoundMusic::Playsound(int n) {
  if (!menu_.IsChecked("msound")) return;
  if (const char* file = SoundFile(n)) {
    // Resolved once: the clock plays the same few sounds many times a second.
    std::string& path = soundPaths_[static_cast<std::size_t>(n)];
    if (path.empty()) path = JoinPath(programFolder_, std::string("sound/") + file);
    platform_.PlaySoundFile(path);
  } else
    platform_.Beep();
  // Reached after a beep too, but not while sound effects are switched off.
  if (OnPlaysound) OnPlaysound(n);
}

void SoundMusic::SetUpdateInterval(int ms) {
  updateInterval_ = ms;
  statusTimer_->SetInterval(ms);
  statusTimer_->SetEnabled(ms > 0);
}

void SoundMusic::StartPlaying() {
  SetUpdateInterval(StatusIntervalMs);
  platform_.Music().Command("Play");
  // Without a sound font the music stays silent: say why, once.
  if (!toldNoSoundFont_ && !platform_.Music().CanPlaySongs()) {
    toldNoSoundFont_ = true;
    panel_.ShowText(NoSoundFontText);
  }
}

void SoundMusic::StopPlaying() {
  SetUpdateInterval(0);
  MusicDevice& tunes = platform_.Music();
  tunes.Command("Stop");
  tunes.Command("Prev");
}

// The mark is flipped first and then applied, so two calls in a row stop the music and start it
// again with the mark unchanged.
void SoundMusic::mmusic_Click() {
  MenuItem* item = menu_.Find("mmusic");
  if (!item) return;
  item->SetChecked(!item->Checked);
  if (item->Checked) StartPlaying();
  else StopPlaying();
}

void SoundMusic::Tunes_StatusUpdate() {
  MusicDevice& tunes = platform_.Music();
  if (menu_.IsChecked("mmusic") && tunes.Mode() == MusicDevice::ModeStopped) {
    tunes.Command("Seek");
    tunes.Command("Play");
  }
}

std::string SoundMusic::MidiPath(const std::string& name) const {
  // The name comes from a tower file: it may only name a file in the midi
  // folder, and not a FIFO or a device (the player would wait on it for ever).
  const std::string path = FileInFolder(JoinPath(programFolder_, "midi"), name);
  // An empty result makes RoomMusic switch to no file, which silences the room.
  return IsNonRegularFile(path) ? std::string() : path;
}

void SoundMusic::SwitchFile(const std::string& path) {
  MusicDevice& tunes = platform_.Music();
  // Read before the first toggle, which clears the mark; the second toggle below puts it back.
  const bool on = menu_.IsChecked("mmusic");
  if (on) mmusic_Click();  // stop
  tunes.Command("close");
  tunes.SetFileName(path);
  if (!path.empty()) tunes.Command("open");
  if (on) mmusic_Click();  // and play the new file from the start
}

// The suffix is added to the room's own Music text, so the state changes with it. A room without a
// name keeps the music that is playing.
void SoundMusic::RoomMusic() {
  if (g_.CurRoom < 1 || g_.CurRoom > RoomCount) return;
  std::string& music = g_.Rooms[g_.CurRoom].Music;
  if (!music.empty() && !EndsWith(music, ".mid")) music += ".mid";  // ".MID" too: the test is case-sensitive
  if (music.empty()) return;
  const std::string path = MidiPath(music);
  if (path == platform_.Music().FileName()) return;  // the music goes on
  SwitchFile(path);
  MusicTestText = music;
  TestBoxes.Changed();
}

// Picks a song and leaves music on, even if it was off before. Stopping first clears the mark, so
// the last line always finds it unchecked and starts the new file; k = 2 plays Song3.mid.
void SoundMusic::msong_Click(int k) {
  if (k < 0 || k > 3) return;
  if (menu_.IsChecked("mmusic")) mmusic_Click();
  for (int i = 0; i < 4; ++i)
    if (MenuItem* item = menu_.Find("msong" + std::to_string(i))) item->SetChecked(i == k);
  MusicDevice& tunes = platform_.Music();
  SetUpdateInterval(0);
  tunes.Command("stop");
  tunes.Command("close");
  tunes.SetFileName(JoinPath(programFolder_, "Song" + std::to_string(k + 1) + ".mid"));
  tunes.Command("open");
  tunes.Command("prev");
  if (!menu_.IsChecked("mmusic")) mmusic_Click();
}

// Works on the device without touching the check mark; with "&Music" unchecked, Tunes_StatusUpdate
// does not repeat the song.
void SoundMusic::Tunes_PlayClick() {
  SetUpdateInterval(StatusIntervalMs);
  platform_.Music().Command("Play");
}

void SoundMusic::Tunes_PrevClick() {
  SetUpdateInterval(0);
  platform_.Music().Command("Prev");
}

void SoundMusic::Tunes_StopClick() { platform_.Music().Command("Stop"); }

void SoundMusic::TestSound_Click() {
  try {
    std::size_t used = 0;
    const int n = std::stoi(SoundTestText, &used);
    // stoi stops at the first character that is no digit: "3x" gives 3 with used = 1 of 2, and is
    // refused.
    if (used == SoundTestText.size()) Playsound(n);
  } catch (const std::exception&) {
    // not a number: nothing to play
  }
}

void SoundMusic::TestMusic_Click() {
  std::string path = JoinPath(JoinPath(programFolder_, "midi"), MusicTestText);
  if (!EndsWith(path, ".mid")) path += ".mid";
  if (path != platform_.Music().FileName()) SwitchFile(path);
}

}  // namespace nibbet

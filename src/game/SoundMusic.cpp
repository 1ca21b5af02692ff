#include "game/SoundMusic.h"

#include <algorithm>

#include "game/frmMain.h"
#include "state/ProgramPaths.h"

namespace nibbet {

namespace {
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

SoundMusic::SoundMusic(frmMain& f) : f_(f) {
  statusTimer_ = f.platform.CreateTimer([this] { Tunes_StatusUpdate(); });
}

SoundMusic::~SoundMusic() = default;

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
  if (!f_.Checked("msound")) return;
  if (const char* file = SoundFile(n)) {
    // Resolved once: the clock plays the same few sounds many times a second.
    std::string& path = soundPaths_[static_cast<std::size_t>(n)];
    if (path.empty()) path = JoinPath(f_.ProgramFolder, std::string("sound/") + file);
    f_.platform.PlaySoundFile(path);
  } else
    f_.platform.Beep();
  if (OnPlaysound) OnPlaysound(n);
}

void SoundMusic::SetUpdateInterval(int ms) {
  updateInterval_ = ms;
  statusTimer_->SetInterval(ms);
  statusTimer_->SetEnabled(ms > 0);
}

void SoundMusic::StartPlaying() {
  SetUpdateInterval(StatusIntervalMs);
  f_.platform.Music().Command("Play");
  // Without a sound font the music stays silent: say why, once.
  if (!toldNoSoundFont_ && !f_.platform.Music().CanPlaySongs()) {
    toldNoSoundFont_ = true;
    f_.panel.ShowText(NoSoundFontText);
  }
}

void SoundMusic::StopPlaying() {
  SetUpdateInterval(0);
  MusicDevice& tunes = f_.platform.Music();
  tunes.Command("Stop");
  tunes.Command("Prev");
}

void SoundMusic::mmusic_Click() {
  MenuItem* item = f_.Item("mmusic");
  if (!item) return;
  item->SetChecked(!item->Checked);
  if (item->Checked) StartPlaying();
  else StopPlaying();
}

void SoundMusic::Tunes_StatusUpdate() {
  MusicDevice& tunes = f_.platform.Music();
  if (f_.Checked("mmusic") && tunes.Mode() == MusicDevice::ModeStopped) {
    tunes.Command("Seek");
    tunes.Command("Play");
  }
}

std::string SoundMusic::MidiPath(const std::string& name) const {
  // The name comes from a tower file: it may only name a file in the midi folder.
  return FileInFolder(JoinPath(f_.ProgramFolder, "midi"), name);
}

void SoundMusic::SwitchFile(const std::string& path) {
  MusicDevice& tunes = f_.platform.Music();
  const bool on = f_.Checked("mmusic");
  if (on) mmusic_Click();  // stop
  tunes.Command("close");
  tunes.SetFileName(path);
  if (!path.empty()) tunes.Command("open");
  if (on) mmusic_Click();  // and play the new file from the start
}

void SoundMusic::RoomMusic() {
  GameState& g = f_.g;
  if (g.CurRoom < 1 || g.CurRoom > RoomCount) return;
  std::string& music = g.Rooms[g.CurRoom].Music;
  if (!music.empty() && !EndsWith(music, ".mid")) music += ".mid";  // ".MID" too: the test is case-sensitive
  if (music.empty()) return;
  const std::string path = MidiPath(music);
  if (path == f_.platform.Music().FileName()) return;  // the music goes on
  SwitchFile(path);
  MusicTestText = music;
  TestBoxes.Changed();
}

void SoundMusic::msong_Click(int k) {
  if (k < 0 || k > 3) return;
  if (f_.Checked("mmusic")) mmusic_Click();
  for (int i = 0; i < 4; ++i)
    if (MenuItem* item = f_.Item("msong" + std::to_string(i))) item->SetChecked(i == k);
  MusicDevice& tunes = f_.platform.Music();
  SetUpdateInterval(0);
  tunes.Command("stop");
  tunes.Command("close");
  tunes.SetFileName(JoinPath(f_.ProgramFolder, "Song" + std::to_string(k + 1) + ".mid"));
  tunes.Command("open");
  tunes.Command("prev");
  if (!f_.Checked("mmusic")) mmusic_Click();
}

void SoundMusic::Tunes_PlayClick() {
  SetUpdateInterval(StatusIntervalMs);
  f_.platform.Music().Command("Play");
}

void SoundMusic::Tunes_PrevClick() {
  SetUpdateInterval(0);
  f_.platform.Music().Command("Prev");
}

void SoundMusic::Tunes_StopClick() { f_.platform.Music().Command("Stop"); }

void SoundMusic::TestSound_Click() {
  try {
    std::size_t used = 0;
    const int n = std::stoi(SoundTestText, &used);
    if (used == SoundTestText.size()) Playsound(n);
  } catch (const std::exception&) {
    // not a number: nothing to play
  }
}

void SoundMusic::TestMusic_Click() {
  std::string path = JoinPath(JoinPath(f_.ProgramFolder, "midi"), MusicTestText);
  if (!EndsWith(path, ".mid")) path += ".mid";
  if (path != f_.platform.Music().FileName()) SwitchFile(path);
}

}  // namespace nibbet

/*
 * Drives a MusicPlayer by text commands and checks the mode it reports. Commands only note what is
 * wanted, and Mode answers from that at once; Apply then does the work, after which Mode tells
 * what really came of it. The tests call Apply themselves, since no event loop runs here to do it.
 */
#include <gtest/gtest.h>

#include "qt/AudioDevice.h"
#include "qt/MusicPlayer.h"
#include "qt/SoundPlayer.h"

namespace nibbet {
namespace {

const std::string Song = std::string(NIBBET3_SOURCE_DIR) + "/data/midi/cave.mid";
const std::string Effect = std::string(NIBBET3_SOURCE_DIR) + "/data/sound/key.wav";

TEST(MusicPlayer, AMidiSongAndASoundPlayTogether) {
  MusicPlayer music;
  SoundPlayer sound;
  EXPECT_EQ(music.Mode(), MusicDevice::ModeNotReady);
  music.SetFileName(Song);
  music.Command("open");
  music.Command("Play");
  EXPECT_EQ(music.Mode(), MusicDevice::ModePlaying);  // as asked, before the event loop did the work
  music.Apply();
  EXPECT_EQ(music.Mode(), MusicDevice::ModePlaying);  // really playing now
  sound.Play(Effect);
  EXPECT_TRUE(sound.Playing());
  EXPECT_EQ(music.Mode(), MusicDevice::ModePlaying);

  // Two commands wait for one Apply here; the song ends up stopped, yet still open, so Play alone
  // starts it again.
  music.Command("Stop");
  music.Command("Prev");
  music.Apply();
  EXPECT_EQ(music.Mode(), MusicDevice::ModeStopped);
  music.Command("Play");
  music.Apply();
  EXPECT_EQ(music.Mode(), MusicDevice::ModePlaying);
  music.Command("close");
  music.Apply();
  EXPECT_EQ(music.Mode(), MusicDevice::ModeNotReady);
  music.Close();
  sound.Close();
}

TEST(MusicPlayer, AMissingSongIsSilent) {
  MusicPlayer music;
  music.SetFileName(std::string(NIBBET3_SOURCE_DIR) + "/data/midi/no-such-song.mid");
  music.Command("open");
  music.Command("Play");
  music.Apply();
  // Before Apply the mode would follow the request; afterwards a song that could not be loaded
  // counts as stopped, not as playing.
  EXPECT_EQ(music.Mode(), MusicDevice::ModeStopped);
  music.Command("Seek");  // what the game sends to restart a song that ended
  music.Command("Play");
  music.Apply();
  EXPECT_EQ(music.Mode(), MusicDevice::ModeStopped);
  music.Close();
}

TEST(MusicPlayer, WithoutASoundFontSongsCannotBePlayed) {
  MusicPlayer music;
  EXPECT_TRUE(music.CanPlaySongs());  // the set-up installs one
  // SoundFonts is static and so shared by the tests of this process: it must be put back. EXPECT
  // rather than ASSERT below makes sure that the last line is reached.
  const auto installed = AudioDevice::SoundFonts;
  AudioDevice::SoundFonts = {std::string(NIBBET3_SOURCE_DIR) + "/no-such-font.sf2", NIBBET3_SOURCE_DIR};
  EXPECT_FALSE(music.CanPlaySongs());
  AudioDevice::SoundFonts = installed;
}

}  // namespace
}  // namespace nibbet

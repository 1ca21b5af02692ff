/*
 * Plays small WAV files through the sound player and checks whether it reports a sound as playing
 * and whether SDL's audio subsystem is up. The fixture writes one valid and one broken file to a
 * scratch folder for each test. The audio device is shared between players and closes with a
 * delay, so a test that looks at SDL's state first calls FinishClosing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "qt/AudioDevice.h"
#include "qt/SoundPlayer.h"
#include "TempFolder.h"

namespace nibbet {
namespace {

// A second of 8-bit mono silence at 8 kHz as a WAV file.
QByteArray Wav() {
  const quint32 samples = 8000;
  QByteArray bytes;
  // WAV numbers are little-endian, low byte first: 8000 (0x1F40) is written as 40 1F 00 00.
  auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](quint16 v) { for (int i = 0; i < 2; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  bytes.append("RIFF");
  // The RIFF size leaves out the 8 bytes before it: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  u32(36 + samples);
  bytes.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  bytes.append("data");
  u32(samples);
  // Samples of 8 bits are unsigned in WAV, so silence is the midpoint 0x80, not zero.
  bytes.append(QByteArray(samples, static_cast<char>(0x80)));
  return bytes;
}

class SoundPlayerTest : public testing::Test, protected TempFolder {
 protected:
  void SetUp() override {
    Write("ding.wav", Wav());
    Write("broken.wav", "RIFF nonsense");
  }
};

TEST_F(SoundPlayerTest, OneSoundAtATime) {
  struct Case {
    std::vector<const char*> played;
    bool playing;
  };
  const Case cases[] = {
      {{"ding.wav"}, true},
      {{"ding.wav", "ding.wav"}, true},
      {{"missing.wav"}, false},
      {{"broken.wav"}, false},
      // A sound that cannot be played still ends the one before it.
      {{"ding.wav", "missing.wav"}, false},
      {{"ding.wav", "broken.wav"}, false},
  };
  for (const Case& c : cases) {
    // A new player for each case, so no sound carries over from the row before.
    SoundPlayer player;
    for (const char* name : c.played) player.Play(Path(name));
    EXPECT_EQ(player.Playing(), c.playing) << c.played.back();
  }
}

TEST_F(SoundPlayerTest, DeviceOpensOnTheFirstSoundAndClosesAgain) {
  SoundPlayer player;
  AudioDevice::FinishClosing();  // the players of the tests before
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  player.Play(Path("ding.wav"));
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  player.Close();
  EXPECT_FALSE(player.Playing());
  AudioDevice::FinishClosing();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Closing is not the end: a later sound opens the device again.
  player.Play(Path("ding.wav"));
  EXPECT_TRUE(player.Playing());
}

TEST_F(SoundPlayerTest, NoAudioDeviceMeansNoSound) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner block destroys the player before the driver setting is restored.
    SoundPlayer player;
    player.Play(Path("ding.wav"));
    player.Play(Path("ding.wav"));
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(player.Available());
  }
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace nibbet

/*
 * Checks which files the sound numbers play and how the music follows rooms, menu items and the
 * end of a song. The game runs on a fake platform, so nothing is heard: sounds and beeps are read
 * from its log, and music from the fake device's list of commands. Both keep what earlier steps
 * left in them, so the tests empty them before a step whose exact effect they compare.
 * MusicFixture adds a started game and a way to enter a room with a given song.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/ResumeNext.h"
#include "state/ProgramPaths.h"

namespace nibbet::test {
namespace {

TEST(SoundEffects, NumbersPlayTheirFilesOrBeep) {
  GameFixture f;
  f.Start();
  f.Platform.ClearLog();
  SoundMusic& s = f.Game->sound;
  const std::pair<int, const char*> table[] = {
      {0, "explode.wav"}, {1, "elevdoor.wav"}, {2, "bomb.wav"},     {3, "key.wav"},     {4, "fall.wav"},
      {5, "Switch.wav"},  {6, "Bowlfall.wav"}, {7, "Ouch.wav"},     {8, "Dead.wav"},    {9, "tbomb.wav"},
      {10, "slug.wav"},   {11, "laser.wav"},   {12, "soda.wav"},    {13, "battery.wav"}, {16, "teleport.wav"}};
  for (const auto& [n, file] : table) s.Playsound(n);
  const auto played = f.Platform.Texts("sound");
  ASSERT_EQ(played.size(), std::size(table));
  for (std::size_t i = 0; i < played.size(); ++i)
    EXPECT_EQ(played[i], JoinPath(f.Folder.Path.string(), std::string("sound/") + table[i].second));
  // 14 and 15 are the gap before 16, 99 lies above the table and -1 below it; each has no file and
  // beeps once, which makes four.
  for (int n : {14, 15, 99, -1}) s.Playsound(n);
  EXPECT_EQ(f.Platform.Texts("beep").size(), 4u);

  f.Game->RunMenu("msound");  // sound off: nothing at all
  f.Platform.ClearLog();
  s.Playsound(3);
  s.Playsound(14);
  EXPECT_TRUE(f.Platform.Log.empty());
}

struct MusicFixture : GameFixture {
  FakeMusicDevice& Tunes = Platform.MusicDeviceFake;
  MusicFixture() {
    Start();
    Tunes.Commands.clear();
  }
  std::string Midi(const std::string& name) { return JoinPath(Folder / "midi", name); }
  // The song is set first because entering the room is what reads it; the entry also writes the
  // name back with its ending.
  void Enter(int room, const std::string& music) {
    State.Rooms[room].Music = music;
    Game->nav.GoToRoom(room);
  }
};

// The ending is compared with case, so TUNE.MID counts as having none and becomes TUNE.MID.mid. A
// new fixture for each case keeps the songs of earlier cases out of the command list.
TEST(Music, RoomsNameTheirSongAndGetMidAppended) {
  struct Case {
    const char* music;
    const char* stored;
  } cases[] = {{"song2", "song2.mid"}, {"song2.mid", "song2.mid"}, {"TUNE.MID", "TUNE.MID.mid"}};
  for (const Case& c : cases) {
    MusicFixture f;
    f.Enter(2, c.music);
    EXPECT_EQ(f.State.Rooms[2].Music, c.stored);
    EXPECT_EQ(f.Tunes.FileName(), f.Midi(c.stored));
    EXPECT_TRUE(f.Tunes.Playing());
    EXPECT_EQ(f.Tunes.Commands,
              (std::vector<std::string>{"Stop", "Prev", "close", "open " + f.Midi(c.stored), "Play"}));
    EXPECT_EQ(f.Game->sound.MusicTestText, c.stored);
  }
}

TEST(Music, TheSameSongGoesOnAndAnEmptyNameKeepsTheMusic) {
  MusicFixture f;
  f.Enter(2, "calm");
  f.Tunes.Commands.clear();
  // Room 2 turned calm into calm.mid, so this name matches the song already open and the device
  // gets no command.
  f.Enter(3, "calm.mid");
  f.Enter(4, "");
  EXPECT_TRUE(f.Tunes.Commands.empty());
  EXPECT_EQ(f.Tunes.FileName(), f.Midi("calm.mid"));
}

TEST(Music, ANameLeavingTheMidiFolderPlaysNothing) {
  for (const char* name : {"../../secret.mid", "/etc/passwd", "sub/../../x.mid"}) {
    MusicFixture f;
    // A song is playing before the bad name comes, so the silence afterwards shows that such a
    // room ends the old music, unlike a room without a name.
    f.Enter(2, "calm");
    f.Enter(3, name);
    EXPECT_EQ(f.Tunes.FileName(), "") << name;
    EXPECT_FALSE(f.Tunes.Playing()) << name;
  }
}

TEST(Music, OffAndOnRestartsTheSongFromTheStart) {
  MusicFixture f;
  f.Enter(2, "calm");
  f.Tunes.Commands.clear();
  f.Game->RunMenu("mmusic");
  EXPECT_FALSE(f.Tunes.Playing());
  EXPECT_EQ(f.Game->sound.UpdateInterval(), 0);
  f.Game->RunMenu("mmusic");
  EXPECT_TRUE(f.Tunes.Playing());
  // No close or open: the file stays loaded over both toggles, and Prev before Play takes it back
  // to its start.
  EXPECT_EQ(f.Tunes.Commands, (std::vector<std::string>{"Stop", "Prev", "Play"}));
  EXPECT_EQ(f.Game->sound.UpdateInterval(), SoundMusic::StatusIntervalMs);
}

TEST(Music, AFinishedSongStartsAgainWhileMusicIsOn) {
  MusicFixture f;
  f.Enter(2, "calm");
  f.Tunes.FinishSong();
  f.Tunes.Commands.clear();
  // The restart comes out of the timed status reports, so the clock has to run before the song
  // plays again.
  f.Platform.RunFor(60);
  EXPECT_TRUE(f.Tunes.Playing());
  EXPECT_EQ(f.Tunes.Commands, (std::vector<std::string>{"Seek", "Play"}));

  f.Game->RunMenu("mmusic");  // off: no reports, no restart
  f.Tunes.Commands.clear();
  f.Platform.RunFor(500);
  EXPECT_TRUE(f.Tunes.Commands.empty());
}

TEST(Music, TheHiddenSongItemsPlayTheirSongs) {
  MusicFixture f;
  f.Game->RunMenu("msong2");
  EXPECT_TRUE(f.Game->Checked("msong2"));
  EXPECT_FALSE(f.Game->Checked("msong0"));
  EXPECT_TRUE(f.Game->Checked("mmusic"));
  // Items count from 0 and files from 1, so msong2 is Song3; it lies in the program folder itself,
  // not in midi.
  EXPECT_EQ(f.Tunes.FileName(), JoinPath(f.Folder.Path.string(), "Song3.mid"));
  EXPECT_TRUE(f.Tunes.Playing());

  f.Game->RunMenu("mmusic");  // music off: choosing a song turns it on again
  f.Game->RunMenu("msong0");
  EXPECT_TRUE(f.Game->Checked("mmusic"));
  EXPECT_TRUE(f.Tunes.Playing());
}

TEST(Music, ClosingTheGameStopsTheMusic) {
  MusicFixture f;
  f.Enter(2, "calm");
  EXPECT_THROW(f.Game->RunMenu("mquit"), ProgramEnded);
  EXPECT_FALSE(f.Tunes.Playing());
  // Stopping for the exit is not the same as switching music off: the saved option stays True.
  EXPECT_EQ(f.Platform.Settings["Nibbet3/Options/Music"], "True");
}

TEST(Music, DeveloperTestControls) {
  MusicFixture f;
  SoundMusic& s = f.Game->sound;
  s.SoundTestText = "3";
  s.TestSound_Click();
  // Text that is no number plays no file, so the count stays at one.
  s.SoundTestText = "three";
  s.TestSound_Click();
  EXPECT_EQ(f.Platform.Texts("sound").size(), 1u);
  s.MusicTestText = "cave";
  s.TestMusic_Click();
  EXPECT_EQ(f.Tunes.FileName(), f.Midi("cave") + ".mid");
  s.Tunes_PrevClick();
  EXPECT_EQ(s.UpdateInterval(), 0);
  s.Tunes_PlayClick();
  EXPECT_EQ(s.UpdateInterval(), SoundMusic::StatusIntervalMs);
}

}  // namespace
}  // namespace nibbet::test

/*
 * Types into the developer tools' boxes and clicks their buttons, then reads the effect from the
 * fake platform and the game's sound object. The steps depend on their order: the tune started by
 * the test button is the one that stop, play and previous then act on.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "game/frmMain.h"
#include "platform/FakePlatform.h"
#include "qt/DeveloperTools.h"

namespace nibbet {
namespace {

TEST(DeveloperTools, TestSoundTestMusicAndTheDeviceButtons) {
  FakePlatform platform("/game");
  GameState state;
  frmMain game(state, platform);
  DeveloperTools tools(game.sound, nullptr);
  auto* soundBox = tools.findChild<QLineEdit*>("txtSound");
  auto* musicBox = tools.findChild<QLineEdit*>("txtMusic");
  ASSERT_TRUE(soundBox && musicBox);
  auto click = [&](const char* name) {
    auto* button = tools.findChild<QPushButton*>(name);
    // ASSERT_TRUE leaves just this lambda, so if a button is missing the test still goes on to its
    // next step.
    ASSERT_TRUE(button) << name;
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    button->click();
  };

  QTest::keyClicks(soundBox, "3");
  click("btnTestSound");
  EXPECT_EQ(platform.Texts("sound"), std::vector<std::string>{"/game/sound/key.wav"});

  QTest::keyClicks(musicBox, "cave");
  click("btnTestMusic");
  EXPECT_EQ(platform.MusicDeviceFake.FileName(), "/game/midi/cave.mid");
  EXPECT_TRUE(platform.MusicDeviceFake.Playing());
  click("btnTunesStop");
  EXPECT_FALSE(platform.MusicDeviceFake.Playing());
  click("btnTunesPlay");
  EXPECT_TRUE(platform.MusicDeviceFake.Playing());
  EXPECT_EQ(game.sound.UpdateInterval(), SoundMusic::StatusIntervalMs);
  click("btnTunesPrev");
  EXPECT_EQ(game.sound.UpdateInterval(), 0);

  // The room-music step fills the music box.
  game.sound.MusicTestText = "boss.mid";
  // Setting the text alone does not notify the window; the test calls Changed() before it reads
  // the box.
  game.sound.TestBoxes.Changed();
  EXPECT_EQ(musicBox->text(), "boss.mid");
}

}  // namespace
}  // namespace nibbet

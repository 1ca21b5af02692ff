// The game as a new player meets it: a death he sees, keys that do not
// carry over into a new game, progress that one key does not throw away,
// and a window that says where he is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PlaySupport.h"
#include "game/Lifecycle.h"
#include "state/SavedGameFile.h"

namespace nibbet::test {
namespace {

namespace fs = std::filesystem;

// Open rooms with the middle row open at both edges.
const std::vector<std::string> Hall = {
    "##########", "#........#", "#........#", "#........#", "....@.....",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

// Two such rooms side by side; room 1 says hello.
struct FairFixture : PlayFixture {
  std::vector<std::pair<int64_t, std::string>> Said;  // message line texts with their time
  FairFixture()
      : PlayFixture(RoomSource(1, Hall, "enterText \"Hello.\"\nexitRight 2") + RoomSource(2, Hall)) {
    Game->RunMenu("mSlide");
    Game->panel.OnMessage = [this](const std::string& text) { Said.emplace_back(Platform.Now(), text); };
  }
  int64_t WhenSaid(const std::string& text) const {
    for (const auto& [time, said] : Said)
      if (said == text) return time;
    return -1;
  }
};

TEST(FairPlay, TheDeadHeroIsHeldASecondBeforeTheQuestionOrTheRestart) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "with a saved game" : "without");
    FairFixture f;
    if (saved) f.State.LastSaveFile = (f.Folder.Path / "none.nb3").string();
    f.Platform.Answer("no");
    const auto [x, y] = f.Cell();
    const int64_t died = f.Platform.Now();
    // A key in the middle of the hold does nothing.
    f.Platform.At(died + 500, [&] { f.Tap(Vk::Right); });
    int64_t asked = -1;
    f.Platform.At(died + 1, [&] { EXPECT_EQ(f.Game->panel.MessageShown(), "Nibbet has run out of life."); });
    f.State.Life = 0;
    f.Game->damage.CheckDeath();
    for (const auto& e : f.Platform.Log)
      if (e.Kind == "msgbox") asked = e.Time;
    const int64_t restarted = f.WhenSaid("Reloading Tower...");
    EXPECT_EQ(f.WhenSaid("Nibbet has run out of life."), died);
    EXPECT_GE(saved ? asked : restarted, died + 1000);
    EXPECT_LT(saved ? asked : restarted, died + 1100);
    EXPECT_EQ(f.State.Life, 10);
    EXPECT_EQ(f.Cell(), std::make_pair(x, y));  // back on the start tile, never moved by the key
    // The death's own restart asks nothing beyond the saved game's question.
    EXPECT_EQ(f.Platform.Texts("msgbox").size(), saved ? 1u : 0u);
  }
}

TEST(FairPlay, AKeyHeldThroughANewGameWalksOnlyWhenPressedAgain) {
  struct Event {
    const char* name;
    std::function<void(FairFixture&)> run;
  } events[] = {
      {"death",
       [](FairFixture& f) {
         f.State.Life = 0;
         f.Game->damage.CheckDeath();
       }},
      {"restart", [](FairFixture& f) { f.Game->lifecycle.mnew_Click(); }},
      {"new game", [](FairFixture& f) { f.Game->lifecycle.mnewgame_Click(); }},
      {"load",
       [](FairFixture& f) {
         const std::string file = (f.Folder.Path / "here.nb3").string();
         WriteBytes(file, SerializeSavedGame(f.State, NoMusicName));
         f.Game->saves.LoadGame(file);
       }},
      {"tower link", [](FairFixture& f) { f.Game->nav.CheckIfNewTower(4); }},
  };
  for (const Event& e : events) {
    SCOPED_TRACE(e.name);
    FairFixture f;
    f.State.Rooms[1].ExitRight = 105;  // the start tower again, for the link
    f.Press(Vk::Right);
    e.run(f);
    f.Ticks(2);
    const auto start = f.Cell();
    f.Press(Vk::Right);  // the keyboard's repeat of the held key
    f.Ticks(4);
    EXPECT_EQ(f.Cell(), start);
    f.Release(Vk::Right);
    f.Press(Vk::Right);
    f.Ticks(1);
    f.Release(Vk::Right);
    EXPECT_GT(f.Cell().first, start.first);
  }
}

TEST(FairPlay, CommandsThatThrowTheGameAwayAskWhenThereIsProgress) {
  struct Command {
    const char* menu;
    const char* question;
  } commands[] = {
      {"mnewgame", Lifecycle::NewGameQuestion}, {"mnew", Lifecycle::RestartQuestion},
      {"mOpenLast", Lifecycle::LeaveQuestion},  {"mopen", Lifecycle::LeaveQuestion},
      {"mloadtow", Lifecycle::LeaveQuestion},
  };
  for (const Command& c : commands) {
    for (const bool walked : {false, true}) {
      SCOPED_TRACE(std::string(c.menu) + (walked ? " after walking" : " at the start"));
      FairFixture f;
      f.State.LastSaveFile = (f.Folder.Path / "none.nb3").string();
      if (walked) {
        f.Tap(Vk::Down);
        f.Ticks(2);
      }
      const int steps = f.State.Steps;
      f.Platform.ClearLog();
      f.Platform.Answer("no");  // declines the question, or cancels the dialog that comes without one
      f.Game->RunMenu(c.menu);
      const auto shown = f.Platform.Texts("msgbox");
      if (walked) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0], c.question);
        EXPECT_EQ(f.Platform.Log[0].Buttons, MsgButtons::YesNo);
        EXPECT_EQ(f.Platform.Log[0].Icon, MsgIcon::Question);
        EXPECT_EQ(f.State.Steps, steps);  // No keeps the game
        EXPECT_EQ(f.Platform.Log.size(), 1u);
      } else {
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), c.question) == shown.end());
      }
    }
  }
}

TEST(FairPlay, TheWindowTitleNamesTheTowerAndTheRoom) {
  FairFixture f;
  EXPECT_EQ(f.Game->Window.Caption, "Nibbet 3 - Play - Room 1");
  f.Game->nav.GoToRoom(2);
  EXPECT_EQ(f.Game->Window.Caption, "Nibbet 3 - Play - Room 2");
  WriteTower(f.Folder / "towers/Nibbet3T.nbt", "Training", 7);
  f.Game->nav.GoToRoom(1);
  f.State.Rooms[1].ExitRight = 104;
  f.Game->nav.CheckIfNewTower(4);
  EXPECT_EQ(f.Game->Window.Caption, "Nibbet 3 - Training - Room 7");
}

TEST(FairPlay, TheWelcomeAtStartTheCueOfAWaitAndTheRoomTextAgain) {
  FairFixture f;
  // Start() showed the window: the start room said hello.
  EXPECT_EQ(f.Game->panel.MessageShown(), "Hello.");

  // A pause for a key: the marker blinks until the key comes.
  bool cueSeen = false, cueBlinked = false;
  f.Platform.At(f.Platform.Now() + 10, [&] { cueSeen = f.Game->panel.WaitCueShown() && f.Game->panel.labText.Cue; });
  f.Platform.At(f.Platform.Now() + 10 + StatusPanel::CueBlinkMs, [&] { cueBlinked = !f.Game->panel.labText.Cue; });
  f.Platform.At(f.Platform.Now() + 2000, [&] { f.Tap(Vk::Space); });
  f.Game->panel.ShowTextPause("Press a key.");
  EXPECT_TRUE(cueSeen);
  EXPECT_TRUE(cueBlinked);
  EXPECT_FALSE(f.Game->panel.WaitCueShown());
  EXPECT_FALSE(f.Game->panel.labText.Cue);

  // F9: the room's text again, also when texts are off; nothing without one.
  f.Game->panel.HideMessage();
  f.Game->RunMenu("mnuShowText");
  f.Game->RunMenu("mnuRoomText");
  EXPECT_EQ(f.Game->panel.MessageShown(), "Hello.");
  f.Game->panel.HideMessage();
  f.Game->nav.GoToRoom(2);
  f.Game->RunMenu("mnuRoomText");
  EXPECT_EQ(f.Game->panel.MessageShown(), "");
}

}  // namespace
}  // namespace nibbet::test

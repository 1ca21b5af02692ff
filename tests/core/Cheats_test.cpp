// The cheat box: every code with its effect, message and mark, letter case,
// cancelling and unknown codes, the room warp, the effects speed, developer
// mode, the end sequence, the counts' limit, and the two ways to the box.

#include <gtest/gtest.h>

#include <functional>

#include "PlaySupport.h"

namespace nibbet::test {
namespace {

// Fake walls at (2, 2) and (7, 8), a breaking floor at (5, 3), a switching
// floor at (8, 4); the hero starts on (5, 5) of room 2 of three.
const std::vector<std::string> CheatRoom = {
    "##########", "#=.......#", "#...,....#", "#......w.#", "#...@....#",
    "#........#", "#........#", "#.....=..#", "#........#", "##########",
};

// The hero starts in the middle of three consecutive rooms so the codes for the next and the
// previous room both have somewhere to go. Room 7 leaves a gap after room 3, and its enter text
// shows whether a warp really enters the room. The message hook is set in the constructor body, so
// nothing the panel said before that lands in Texts.
struct CheatFixture : PlayFixture {
  CheatFixture()
      : PlayFixture(RoomSource(1, PlainRoom) + RoomSource(2, CheatRoom) + RoomSource(3, PlainRoom) +
                        RoomSource(7, PlainRoom, "enterText \"Seven.\""),
                    "startRoom 2\n") {
    Game->clock.SetEnabled(false);
    Game->panel.OnMessage = [this](const std::string& text) { Texts.push_back(text); };
  }
  // Types the code into the cheat box, and the answer into the box the code
  // opens when it has one.
  void Type(const std::string& code, const char* answer = nullptr) {
    // Answers are queued before the menu runs, because the boxes open and are answered inside
    // RunMenu. The order matters: first the code, then the reply to the code's own box. A null
    // answer queues no second reply, while an empty string does and acts as a cancelled box.
    Platform.Answer(code);
    if (answer) Platform.Answer(answer);
    // Cleared so that Texts holds only what this one code said.
    Texts.clear();
    Game->RunMenu("mpws");
  }
  std::vector<std::string> Texts;
};

// Each case gets a fresh fixture, so no effect or cheat mark carries over to the next. The before
// step moves a value away from its starting state where the effect would not show otherwise: full
// life, for instance, is only visible after life was lowered to 4.
TEST(Cheats, EveryCodeDoesItsThingAndSaysSo) {
  struct Case {
    const char* code;
    std::function<void(CheatFixture&)> before;
    std::function<bool(CheatFixture&)> done;
    const char* message;
    bool counts;
  } cases[] = {
      {"plonkwib", nullptr, [](CheatFixture& f) { return f.Game->vars.DizzyMode == VbTrue; },
       "Dizzy Mode Toggled.\rThis dosen't count as a cheat.", false},
      {"tergol", nullptr, [](CheatFixture& f) { return f.Game->vars.InfiniteLife == VbTrue; },
       "Infinate Life Toggled.", true},
      {"fisk", nullptr, [](CheatFixture& f) { return f.Game->vars.InfinitePower == VbTrue; },
       "Infinate Power Toggled.", true},
      {"ku", nullptr, [](CheatFixture& f) { return f.State.CurRoom == 3; }, "", true},
      {"brel", nullptr, [](CheatFixture& f) { return f.State.CurRoom == 1; }, "", true},
      {"glimbor", nullptr,
       [](CheatFixture& f) { return f.State.Inventory[1] == 5 && f.Game->panel.skey.Caption == "5"; },
       "5 Keys Added.", true},
      {"kwoff", [](CheatFixture& f) { f.State.Power = 3; }, [](CheatFixture& f) { return f.State.Power == 10; },
       "Full Power.", true},
      {"dravo", [](CheatFixture& f) { f.State.Life = 4; }, [](CheatFixture& f) { return f.State.Life == 10; },
       "Full Life.", true},
      {"hawzen?", nullptr,
       [](CheatFixture& f) { return f.State.Inventory[0] == 5 && f.Game->panel.sbomb.Caption == "5"; },
       "5 Bombs Added.", true},
      {"wemb", nullptr,
       [](CheatFixture& f) { return f.State.SwitchState == 1 && f.Tile(8, 4) == Tile::SwitchingWall; },
       "Blocks Switched", true},
      {"nolfe", nullptr,
       [](CheatFixture& f) {
         return f.Tile(2, 2) == Tile::Floor && f.Tile(7, 8) == Tile::Floor && f.Tile(5, 3) == Tile::VisibleHole;
       },
       "", true},
      {"blinkerwoggle", [](CheatFixture& f) { f.State.Inventory[0] = 2; },
       [](CheatFixture& f) {
         // Bombs and keys are added to what the hero carries, 2 + 100 = 102 and 0 + 100 = 100,
         // whereas life and power are set to 100 along with their maximums.
         const GameState& g = f.State;
         return g.Inventory[0] == 102 && g.Inventory[1] == 100 && g.Life == 100 && g.MaxLife == 100 &&
                g.Power == 100 && g.MaxPower == 100 && f.Game->panel.sbomb.Caption == "102" &&
                f.Game->panel.skey.Caption == "100";
       },
       "Nibbet Is Now Armed And Dangerous.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CheatFixture f;
    if (c.before) c.before(f);
    f.Type(c.code);
    EXPECT_TRUE(c.done(f));
    // Codes without words of their own still send an empty message, so even they leave an entry
    // here. The assertion also guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(f.Texts.empty());
    EXPECT_EQ(f.Texts.back(), c.message);
    EXPECT_EQ(f.State.CheatsUsed, c.counts ? VbTrue : 0);
  }
}

TEST(Cheats, TheBoxTakesAnyLetterCaseButOnlyWholeCodes) {
  CheatFixture f;
  f.Type("PlonkWIB");
  EXPECT_EQ(f.Game->vars.DizzyMode, VbTrue);
  EXPECT_EQ(f.State.CheatsUsed, 0);
  const auto boxes = f.Platform.Log;
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().Kind, "input");
  EXPECT_EQ(std::tie(boxes.back().Text, boxes.back().Title, boxes.back().Default),
            std::make_tuple(std::string("Enter your cheat now."), std::string("Cheat Codes"), std::string()));

  // Spaces are not trimmed, so a real code with one before or after it is as unknown as a made-up
  // word, and none of these sets the cheat mark.
  for (const char* typed : {"xyzzy", " dravo", "dravo ", "DRAVO!"}) {
    f.Type(typed);
    EXPECT_EQ(f.Texts, std::vector<std::string>{"Invalid Cheat Code."}) << typed;
    EXPECT_EQ(f.State.CheatsUsed, 0) << typed;
  }

  // Cancelled: nothing at all.
  f.State.Life = 4;
  // Cancelling differs from an unknown code: it does not even produce the invalid-code message.
  f.Type("");
  EXPECT_TRUE(f.Texts.empty());
  EXPECT_EQ(f.State.Life, 4);
  EXPECT_EQ(f.State.CheatsUsed, 0);
}

// Leading zeros are fine, so 007 reaches room 7. Room 0, room 101, four digits, a letter, a space
// or an empty answer leave the hero in room 2. Even then the message names the current room and
// the cheat mark is set.
TEST(Cheats, TheWarpTakesOneToThreeDigitsForARoomOfTheTower) {
  struct Case {
    const char* answer;
    int room;
  } cases[] = {{"007", 7}, {"3", 3}, {"0", 2}, {"101", 2}, {"1a", 2}, {"1000", 2}, {"", 2}, {" 3", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CheatFixture f;
    const int32_t x = f.State.HeroX, y = f.State.HeroY;
    f.Type("yib", c.answer);
    EXPECT_EQ(f.State.CurRoom, c.room);
    EXPECT_EQ(f.Game->panel.sRoom.Caption, std::to_string(c.room));
    EXPECT_EQ(std::tie(f.State.HeroX, f.State.HeroY), std::tie(x, y));
    EXPECT_EQ(f.Texts.back(), "Warped To Room " + std::to_string(c.room) + ".");
    EXPECT_EQ(f.State.CheatsUsed, VbTrue);
    const auto& box = f.Platform.Log.back();
    EXPECT_EQ(std::tie(box.Text, box.Title),
              std::make_tuple(std::string("What room? Be careful. You may end up in a wall."),
                              std::string("Nibbetwarp")));
    // The room's enter text comes first and the warp message after it, which shows that the
    // message is sent once the room has been entered.
    if (c.room == 7) {
      EXPECT_EQ(f.Texts, (std::vector<std::string>{"Seven.", "Warped To Room 7."}));
    }
  }
}

// Unlike the warp, this box accepts spaces around the number, and the message repeats the text as
// typed, hence the double space before 255. A refused answer keeps the old speed of 1 and sends an
// empty message, but still counts as a cheat.
TEST(Cheats, TheEffectsSpeedTakesAWholeNumberUpTo255) {
  struct Case {
    const char* answer;
    int speed;
    const char* message;
  } cases[] = {{"3", 3, "3d Room Effects Speed Changed To 3."},
               {" 255 ", 255, "3d Room Effects Speed Changed To  255 ."},
               {"0", 0, "3d Room Effects Speed Changed To 0."},
               {"300", 1, ""},
               {"256", 1, ""},
               {"x", 1, ""},
               {"2.5", 1, ""},
               {"-1", 1, ""},
               {"", 1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CheatFixture f;
    f.State.EffectsSpeed = 1;
    f.Type("9gfloxt", c.answer);
    EXPECT_EQ(f.State.EffectsSpeed, c.speed);
    EXPECT_EQ(f.Texts, std::vector<std::string>{c.message});
    EXPECT_EQ(f.State.CheatsUsed, VbTrue);
    const auto& box = f.Platform.Log.back();
    EXPECT_EQ(box.Title, "");
    EXPECT_EQ(box.Text.substr(0, 45), "Type in the new value for the 3D Effects Spee");
    EXPECT_NE(box.Text.find("automaticaly"), std::string::npos);
  }
}

// Both heights grow by 70 and shrink by the same amount at the second toggle, with one change
// notice from the window each time.
TEST(Cheats, DeveloperModeMakesTheWindowAndThePanelTallerAndBack) {
  CheatFixture f;
  int changes = 0;
  f.Game->Window.OnChanged = [&] { ++changes; };
  const std::pair<int, int> heights[] = {{444, 123}, {374, 53}};
  for (const auto& [client, panel] : heights) {
    f.Type("quilzen");
    EXPECT_EQ(f.Game->Window.ClientHeight, client);
    EXPECT_EQ(f.Game->panel.MapHeight, panel);
    EXPECT_EQ(f.Texts.back(), "Developer Mode Toggled");
  }
  EXPECT_EQ(changes, 2);
}

// The mark is set after the code has run. By then the end sequence has reported the old game and
// started a new one, so the report still says Off while the new game carries the mark.
TEST(Cheats, TheEndCodeEndsTheTowerAndMarksTheNextGame) {
  CheatFixture f;
  f.AnswerPauses();
  std::vector<EndReport> ends;
  f.Game->end.OnEnd = [&](const EndReport& e) { ends.push_back(e); };
  const uint64_t game = f.Game->vars.GameCount;
  f.Type("vashrun");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NE(ends[0].Stats.find(" Cheats: Off"), std::string::npos);  // the game before it was clean
  EXPECT_EQ(f.Game->vars.GameCount, game + 1);
  EXPECT_EQ(f.State.CheatsUsed, VbTrue);
  EXPECT_EQ(f.State.Life, 10);
}

// The counts stop at the largest signed 16-bit value instead of wrapping round to negative: 32765
// + 5 and 32705 + 100 both end at 32767.
TEST(Cheats, CountsStopAt32767) {
  CheatFixture f;
  f.State.Inventory[0] = 32700;
  f.State.Inventory[1] = 32765;
  f.Type("glimbor");
  EXPECT_EQ(f.State.Inventory[1], 32767);
  f.Type("hawzen?");
  EXPECT_EQ(f.State.Inventory[0], 32705);
  f.Type("blinkerwoggle");
  EXPECT_EQ(f.State.Inventory[0], 32767);
  EXPECT_EQ(f.State.Inventory[1], 32767);
  EXPECT_EQ(f.Game->panel.sbomb.Caption, "32767");
}

TEST(Cheats, HomeAndARightClickOnTheHeroOpenTheBox) {
  CheatFixture f;
  f.State.Life = 3;
  f.Platform.Answer("dravo");
  f.Tap(Vk::Home);
  EXPECT_EQ(f.State.Life, 10);

  f.State.Life = 3;
  // The right click opens a popup menu first, so its queue starts with the menu entry to pick and
  // then the code. Home goes straight to the box, which is why two inputs but only one popup are
  // logged.
  f.Platform.Answer("mpws");
  f.Platform.Answer("dravo");
  f.Game->Form_MouseDown(2, 0, f.State.HeroX + 16, f.State.HeroY + 40);
  EXPECT_EQ(f.State.Life, 10);
  EXPECT_EQ(f.Platform.Texts("input").size(), 2u);
  EXPECT_EQ(f.Platform.Texts("popup").size(), 1u);
}

}  // namespace
}  // namespace nibbet::test

#include "platform/FakePlatform.h"

#include <gtest/gtest.h>

#include "platform/ResumeNext.h"

namespace nibbet {
namespace {

TEST(FakeClock, ProcessingPendingEventsNeverMovesTheClock) {
  FakePlatform p;
  int ticks = 0, inputs = 0, posted = 0;
  auto timer = p.CreateTimer([&] { ++ticks; });
  timer->SetInterval(50);
  timer->SetEnabled(true);
  p.At(0, [&] { ++inputs; });
  p.Post([&] { ++posted; });
  p.ProcessEvents();
  EXPECT_EQ(p.Now(), 0);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(inputs, 0);  // scheduled inputs arrive only while time passes
  EXPECT_EQ(ticks, 0);

  p.RunFor(0);
  EXPECT_EQ(inputs, 1);
  p.WaitForNextEvent();
  EXPECT_EQ(p.Now(), 50);
  EXPECT_EQ(ticks, 1);
  p.RunFor(120);
  EXPECT_EQ(p.Now(), 170);
  EXPECT_EQ(ticks, 3);
}

TEST(FakeClock, InputsComeInTimeOrderAfterTheTimersDueWithThem) {
  FakePlatform p;
  std::string order;
  auto timer = p.CreateTimer([&] { order += 'T'; });
  timer->SetInterval(10);
  timer->SetEnabled(true);
  p.At(20, [&] { order += 'b'; });
  p.At(10, [&] { order += 'a'; });
  p.At(20, [&] { order += 'c'; });
  p.RunFor(25);
  EXPECT_EQ(order, "TaTbc");
}

TEST(FakeClock, ATimerDoesNotFireInsideItsOwnHandler) {
  FakePlatform p;
  int depth = 0, maxDepth = 0, ticks = 0;
  std::unique_ptr<Timer> waitTimer = p.CreateTimer([] {});
  waitTimer->SetInterval(16);
  auto timer = p.CreateTimer([&] {
    ++ticks;
    maxDepth = std::max(maxDepth, ++depth);
    if (ticks == 1) {  // the first tick waits for a while, as an animation does
      waitTimer->SetEnabled(true);
      for (int i = 0; i < 10; ++i) p.WaitForNextEvent();
      waitTimer->SetEnabled(false);
    }
    --depth;
  });
  timer->SetInterval(50);
  timer->SetEnabled(true);
  p.RunFor(400);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_GT(ticks, 3);
}

// While a dialog is held open, game time stands: its timers keep the rest
// of their countdown and one armed meanwhile counts from the moment game
// time stopped; the desktop's timers run on, and input waits for the close.
TEST(FakeClock, GameTimeStandsWhileADialogIsHeldOpen) {
  FakePlatform p;
  std::vector<int64_t> ticks, armedTicks, desktopTicks, inputs;
  auto game = p.CreateGameTimer([&] { ticks.push_back(p.Now()); });
  game->SetInterval(50);
  game->SetEnabled(true);
  auto armed = p.CreateGameTimer([&] { armedTicks.push_back(p.Now()); });
  auto desktop = p.CreateTimer([&] { desktopTicks.push_back(p.Now()); });
  desktop->SetInterval(400);
  desktop->SetEnabled(true);
  int remaining = -2, armedRemaining = -2;
  p.At(120, [&] {
    p.HoldNextDialogMs = 1000;
    p.WhileDialogOpen = [&] {
      remaining = game->RemainingMs();
      armed->SetInterval(70);
      armed->SetEnabled(true);
      armedRemaining = armed->RemainingMs();
    };
    p.MessageBox("Held", MsgButtons::Ok, MsgIcon::None, "Nibbet 3");
  });
  p.At(500, [&] { inputs.push_back(p.Now()); });
  p.RunUntil(1300);
  EXPECT_EQ(ticks, (std::vector<int64_t>{50, 100, 1150, 1200, 1250, 1300}));
  EXPECT_EQ(remaining, 30);
  EXPECT_EQ(armedRemaining, 70);
  EXPECT_EQ(armedTicks, (std::vector<int64_t>{1190, 1260}));
  EXPECT_EQ(desktopTicks, (std::vector<int64_t>{400, 800, 1200}));
  EXPECT_EQ(inputs, std::vector<int64_t>{1120});
  EXPECT_EQ(p.GameNow(), 300);
  EXPECT_FALSE(p.GameTimeStopped());
}

// A dialog a game timer's own handler opens (the death question in the
// enemy clock's tick): the next tick comes a whole interval of game time
// after that tick, neither at once nor twice.
TEST(FakeClock, ADialogInAGameTimersHandlerDelaysItsNextTickByTheTimeItWasOpen) {
  FakePlatform p;
  std::vector<int64_t> ticks;
  std::unique_ptr<Timer> game;
  game = p.CreateGameTimer([&] {
    ticks.push_back(p.Now());
    if (ticks.size() != 2) return;
    p.HoldNextDialogMs = 1000;
    p.MessageBox("Held", MsgButtons::YesNo, MsgIcon::Question, "Nibbet 3");
  });
  game->SetInterval(50);
  game->SetEnabled(true);
  p.RunUntil(1250);
  EXPECT_EQ(ticks, (std::vector<int64_t>{50, 100, 1150, 1200, 1250}));
}

TEST(FakeClock, TopLevelInputsWaitUntilNoHandlerRuns) {
  FakePlatform p;
  std::string order;
  auto tick = p.CreateTimer([] {});
  tick->SetInterval(16);
  p.At(0, [&] {
    order += "<";
    tick->SetEnabled(true);
    for (int i = 0; i < 5; ++i) p.WaitForNextEvent();  // lets the nested input in, not the look
    tick->SetEnabled(false);
    order += ">";
  });
  p.At(10, [&] { order += "key"; });
  p.At(10, [&] { order += "look"; }, true);
  p.At(20, [&] { order += "late"; });  // given after the look: it waits for it
  p.RunFor(200);
  EXPECT_EQ(order, "<key>looklate");
}

TEST(FakeClock, WaitingForInputThatNeverComesIsReported) {
  FakePlatform p;
  auto timer = p.CreateTimer([] {});
  timer->SetInterval(50);
  timer->SetEnabled(true);
  p.StarveAfterMs = 1000;
  bool done = false;
  p.Post([&] {
    while (!done) p.WaitForNextEvent();
  });
  EXPECT_THROW(p.RunFor(10), Starved);
  FakePlatform idle;
  EXPECT_THROW(idle.WaitForNextEvent(), Starved);
}

TEST(FakeDialogs, ScriptedAnswersAndDefaults) {
  FakePlatform p;
  EXPECT_EQ(p.MessageBox("q", MsgButtons::YesNo, MsgIcon::Question, AppTitle), MsgAnswer::Yes);
  EXPECT_EQ(p.MessageBox("m", MsgButtons::Ok, MsgIcon::None, AppTitle), MsgAnswer::Ok);
  EXPECT_EQ(p.InputBox("p", "t", "dflt"), "dflt");
  FileDialogRequest request;
  request.Title = "Open";
  EXPECT_EQ(p.OpenFileDialog(request), "");

  p.Answer("no");
  p.Answer("cancel");
  p.Answer("typed");
  p.Answer("");
  p.Answer("cancel");
  p.Answer("/tmp/x.nbt");
  EXPECT_EQ(p.MessageBox("q", MsgButtons::YesNo, MsgIcon::Question, AppTitle), MsgAnswer::No);
  EXPECT_EQ(p.MessageBox("q", MsgButtons::YesNoCancel, MsgIcon::Question, AppTitle), MsgAnswer::Cancel);
  EXPECT_EQ(p.InputBox("p", "t", "dflt"), "typed");
  EXPECT_EQ(p.InputBox("p", "t", "dflt"), "");  // OK with an empty box
  EXPECT_EQ(p.InputBox("p", "t", "dflt"), std::nullopt);  // Cancel
  EXPECT_EQ(p.SaveFileDialog(request), "/tmp/x.nbt");
  EXPECT_EQ(p.Texts("msgbox"), (std::vector<std::string>{"q", "m", "q", "q"}));
  EXPECT_EQ(p.Log[0].Answer, "yes");

  // As the real dialog: a name without an extension gets the default one.
  request.DefaultSuffix = "nb3";
  for (const char* answer : {"/tmp/my.games/slot", "/tmp/slot.nb3", "cancel"}) p.Answer(answer);
  EXPECT_EQ(p.SaveFileDialog(request), "/tmp/my.games/slot.nb3");
  EXPECT_EQ(p.SaveFileDialog(request), "/tmp/slot.nb3");
  EXPECT_EQ(p.SaveFileDialog(request), "");
}

TEST(FakeDialogs, AQuestionAskedUntilItIsAnsweredEndsAsStarved) {
  FakePlatform p;
  p.MaxUnansweredDialogs = 10;
  int asked = 0;
  const auto askUntilNo = [&] {
    while (p.MessageBox("Again?", MsgButtons::YesNo, MsgIcon::None, AppTitle) != MsgAnswer::No) ++asked;
  };
  // Passes through the skipping of failed steps, like the program's end.
  EXPECT_THROW(ResumeNext(askUntilNo), Starved);
  EXPECT_EQ(asked, 10);
  // An answer starts the count afresh.
  p.Answer("no");
  EXPECT_NO_THROW(askUntilNo());
}

TEST(FakeProgram, EndProgramUnwindsThroughResumeNext) {
  FakePlatform p;
  bool after = false;
  EXPECT_THROW(ResumeNext([&] {
                 p.EndProgram();
                 after = true;
               }),
               ProgramEnded);
  EXPECT_FALSE(after);
  EXPECT_TRUE(p.Ended);
  EXPECT_FALSE(ResumeNext([] { throw std::out_of_range("x"); }));
}

}  // namespace
}  // namespace nibbet

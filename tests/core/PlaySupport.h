#pragma once
// A game in play on a tower given as text, with the clock running on the
// virtual time, and a few rooms the play tests share.

#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "play/Keyboard.h"

namespace nibbet::test {

inline const std::vector<std::string> OpenRoom = {
    "##########", "#........#", "#........#", "#........#", "#...@....#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

inline const std::vector<std::string> PlainRoom = {
    "##########", "#........#", "#........#", "#........#", "#........#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

struct PlayFixture : GameFixture {
  explicit PlayFixture(const std::string& rooms, const std::string& header = "startRoom 1\n") {
    WriteTowerSource(Folder / "towers/start.nbt", "title \"Play\"\n" + header + rooms);
    Platform.Seed = 1;
    Start();
    Platform.ClearLog();
  }
  void Press(int16_t key, int16_t shift = 0) { Game->Form_KeyDown(key, shift); }
  void Release(int16_t key) { Game->Form_KeyUp(key, 0); }
  void Tap(int16_t key) {
    Press(key);
    Release(key);
  }
  void Ticks(int n) { Platform.RunFor(50 * n); }
  void PutHero(int c, int r) {
    State.HeroX = 32 * c - 32;
    State.HeroY = 32 * r - 48;
  }
  std::pair<int, int> Cell() const { return {GetNibbetX(State), GetNibbetY(State)}; }
  uint8_t Tile(int x, int y, int room = 0) { return State.RoomMap(x, y, room ? room : State.CurRoom); }
  std::vector<int> Sounds() {
    std::vector<int> numbers;
    for (const auto& e : Platform.Log) {
      if (e.Kind != "sound") continue;
      const std::string name = e.Text.substr(e.Text.find_last_of('/') + 1);
      for (int n = 0; n <= 16; ++n)
        if (const char* file = SoundMusic::SoundFile(n); file && name == file) numbers.push_back(n);
    }
    return numbers;
  }
  // From now on every text pause is ended with a key, as a player would end
  // it; PausesEnded counts them.
  int PausesEnded = 0;
  void AnswerPauses() {
    presser_ = Platform.CreateTimer([this] {
      if (!Game->vars.WaitingForKey) return;
      ++PausesEnded;
      Press(Vk::Space);
    });
    presser_->SetInterval(100);
    presser_->SetEnabled(true);
  }
  Actor& AddActor(uint8_t kind, int c, int r, int room = 1, bool alive = true) {
    Actor& a = State.Actors[++State.ActorCount];
    a = {};
    a.Kind = kind;
    a.X = 32 * c - 32;
    a.Y = 32 * r - 32 - (kind == KindBowlingBall ? 16 : 8);
    a.Room = static_cast<uint8_t>(room);
    a.Alive = alive ? VbTrue : VbFalse;
    a.SlugFrame = 1;
    a.Dir = 1;
    return a;
  }

 private:
  std::unique_ptr<Timer> presser_;
};

// A game in play that also keeps what the abilities report: the laser
// shots, the blasts as they start, the rings, and each new colour of the
// ability label.
struct WatchedPlay : PlayFixture {
  struct Blast {
    int X, Y, Room;
    bool InView;
    bool operator==(const Blast&) const = default;
  };
  std::vector<LaserShot> Shots;
  std::vector<Blast> Blasts;
  std::vector<std::pair<int, int>> Rings;  // centres
  std::vector<Rgb> RingColours;
  std::vector<Rgb> LabelColours;

  explicit WatchedPlay(const std::string& rooms, const std::string& header = "startRoom 1\n")
      : PlayFixture(rooms, header) {
    Game->laser.OnShot = [this](const LaserShot& shot) { Shots.push_back(shot); };
    Game->explosion.OnExplode = [this](const PlacedBomb& b, bool inView) {
      Blasts.push_back({b.X, b.Y, b.Room, inView});
    };
    Game->abilities.OnRing = [this](int32_t x, int32_t y, Rgb colour) {
      Rings.emplace_back(x, y);
      RingColours.push_back(colour);
    };
    Label& label = Game->panel.labMagic;
    Game->panel.labMagic.OnChanged = [this, &label, last = label.ForeColor]() mutable {
      if (label.ForeColor == last) return;
      last = label.ForeColor;
      LabelColours.push_back(last);
    };
  }
  // A bomb lying in slot k.
  PlacedBomb& PutBomb(int k, int c, int r, int room = 1, int fuse = 4, uint8_t tileUnder = Tile::Floor) {
    PlacedBomb& b = State.BombList[k];
    b = {static_cast<uint8_t>(c), static_cast<uint8_t>(r), static_cast<uint8_t>(fuse), 0, tileUnder, VbTrue,
         static_cast<uint8_t>(room)};
    return b;
  }
  void PutMecha(int x, int y, int room = 1) {
    Actor& m = State.Mecha;
    m.Alive = VbTrue;
    m.Room = static_cast<uint8_t>(room);
    m.X = x;
    m.Y = y;
    m.W = m.H = 64;
    m.Frame = 1;
  }
};

}  // namespace nibbet::test

#include "state/SavedGameFile.h"

#include <stdexcept>

namespace nibbet {

namespace {

// A path is stored as a variant string: the type tag 8, a signed 16-bit
// length, the text.
constexpr int16_t StringTag = 8;

// Each record in file order, for a ByteWriter or a ByteReader.
template <class Io, class Hero>
void HeroFields(Io& io, Hero& h) {
  io(h.Inventory[0]);
  io(h.Inventory[1]);
  io(h.HeroY);
  io(h.HeroX);
  io(h.HeroW);
  io(h.HeroH);
  io(h.HeroVisible);
  io(h.Life);
  io(h.MaxLife);
  io(h.Power);
  io(h.MaxPower);
  io(h.HeroPose);
  io(h.SavedPose);
  io(h.LastCellX);
  io(h.LastCellY);
  io(h.HeroFrame);
  io(h.StepSize);
  io(h.EnemiesKilled);
  io(h.Steps);
}

template <class Io, class Bomb>
void BombFields(Io& io, Bomb& b) {
  io(b.X);
  io(b.Y);
  io(b.Fuse);
  io(b.Tick);
  io(b.TileUnder);
  io(b.Active);
  io(b.Room);
}

template <class Io, class A>
void ActorFields(Io& io, A& a) {
  io(a.X);
  io(a.Y);
  io(a.W);
  io(a.H);
  io(a.Room);
  io(a.Alive);
  io(a.Strength);
  io(a.Step);
  io(a.Reserved);
  io(a.SlugFrame);
  io(a.Frame);
  io(a.Dir);
  io(a.Cooldown);
  io(a.Kind);
}

void WritePath(ByteWriter& out, const std::string& utf8, const char* what) {
  const std::string bytes = Utf8ToCp1252(utf8);
  if (bytes.size() > MaxStoredPathLength) throw std::length_error(std::string(what) + " is too long to be saved");
  out(StringTag);
  out(static_cast<int16_t>(bytes.size()));
  out.Raw(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string Value(long long v) { return std::to_string(v); }

// Collects the first rule a save breaks.
class Checker {
 public:
  bool Failed() const { return !reason_.empty(); }
  const std::string& Reason() const { return reason_; }

  void Fail(std::string reason) {
    if (!Failed()) reason_ = std::move(reason);
  }
  void Range(const std::string& field, long long v, long long lo, long long hi) {
    if (v < lo || v > hi) Fail(field + " is " + Value(v) + "; it must be " + Value(lo) + " to " + Value(hi) + ".");
  }
  // A position and size that the drawing and the cell functions can add
  // up without overflowing.
  void Box(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h) {
    Range(name + "X", x, -32768, 32767);
    Range(name + "Y", y, -32768, 32767);
    Range(name + "W", w, 0, 64);
    Range(name + "H", h, 0, 64);
  }

 private:
  std::string reason_;
};

// The values the game indexes its tables with or adds up; what the rules
// tolerate (tile codes above 36, exits 108-255, any StartRoom, unknown frames
// and slug directions) stays allowed.
std::string CheckValues(const SavedGame& s) {
  Checker c;
  c.Range("CurRoom", s.CurRoom, 1, RoomCount);
  c.Range("SwitchState", s.SwitchState, 0, 1);
  c.Range("ActorCount", s.ActorCount, 0, 1000);
  c.Box("Hero", s.Hero.HeroX, s.Hero.HeroY, s.Hero.HeroW, s.Hero.HeroH);
  for (int i = 1; i <= s.ActorCount && i <= 1000 && !c.Failed(); ++i) {
    const Actor& a = s.Actors[i];
    const std::string name = "Actors(" + Value(i) + ").";
    if (a.Kind != KindBowlingBall && a.Kind != KindSlug) c.Fail(name + "Kind is " + Value(a.Kind) + "; it must be 1 or 2.");
    c.Range(name + "Room", a.Room, 1, RoomCount);
    c.Box(name, a.X, a.Y, a.W, a.H);
  }
  for (int k = 0; k <= 100 && !c.Failed(); ++k) {
    const PlacedBomb& b = s.BombList[k];
    if (!b.Active) continue;
    const std::string name = "BombList(" + Value(k) + ").";
    c.Range(name + "X", b.X, 1, RoomSide);
    c.Range(name + "Y", b.Y, 1, RoomSide);
    c.Range(name + "Room", b.Room, 1, RoomCount);
  }
  if (s.Mecha.Alive) {
    c.Range("Mecha.Room", s.Mecha.Room, 1, RoomCount);
    c.Box("Mecha.", s.Mecha.X, s.Mecha.Y, s.Mecha.W, s.Mecha.H);
  }
  return c.Reason();
}

}  // namespace

std::vector<uint8_t> SerializeSavedGame(const GameState& g, const std::string& musicFile) {
  std::vector<uint8_t> out;
  out.reserve(EmptySavedGameSize + 4096);
  ByteWriter w(out);
  w(int16_t{0});  // reserved
  HeroFields(w, g.Hero());
  w(g.CheatsUsed);
  w(g.CurRoom);
  w(g.SwitchState);
  WriteTowerInfo(w, g.Tower());
  w.Raw(g.RoomMap.Bytes);
  w.Raw(g.SwitchMap.Bytes);
  for (const PlacedBomb& b : g.BombList) BombFields(w, b);
  w(g.ActorCount);
  for (const Actor& a : g.Actors) ActorFields(w, a);
  ActorFields(w, g.Mecha);
  WritePath(w, g.TowerFile, "The tower path");
  WritePath(w, musicFile, "The music file name");
  return out;
}

SavedGameCheck ParseSavedGame(std::span<const uint8_t> bytes, SavedGame& s) {
  ByteReader in(bytes);
  std::string endedIn;  // the first block the image ended in
  const auto block = [&](const char* name) {
    if (endedIn.empty() && !in.Complete()) endedIn = name;
  };
  const auto damaged = [](std::string reason) { return SavedGameCheck{SavedGameStatus::Damaged, std::move(reason)}; };
  const auto endsEarly = [&] { return damaged("The file ends early, in " + endedIn + "."); };

  if (bytes.empty()) return damaged("The file is empty.");
  in.Take(2);  // reserved: whatever it holds
  HeroFields(in, s.Hero);
  block("the hero");
  in(s.CheatsUsed);
  in(s.CurRoom);
  in(s.SwitchState);
  block("the game's counters");
  ReadTowerInfo(in, s.Tower);
  block("the tower");
  if (!endedIn.empty()) return endsEarly();
  // Read where it stands, so that a file of another layout is reported as
  // such rather than as damaged.
  if (s.Tower.FileVersion != 3) return {SavedGameStatus::OtherVersion, {}};
  in.Raw(s.RoomMap.Bytes);
  block("the room map");
  in.Raw(s.SwitchMap.Bytes);
  block("the switch map");
  for (PlacedBomb& b : s.BombList) BombFields(in, b);
  block("the bombs");
  in(s.ActorCount);
  block("the actor count");
  for (Actor& a : s.Actors) ActorFields(in, a);
  block("the actors");
  ActorFields(in, s.Mecha);
  block("the boss");
  if (!endedIn.empty()) return endsEarly();

  struct PathField {
    const char* name;
    std::string& value;
  };
  for (const PathField& p : {PathField{"tower path", s.TowerPath}, PathField{"music file name", s.MusicFile}}) {
    int16_t tag = 0, length = 0;
    in(tag);
    in(length);
    if (!in.Complete()) return damaged(std::string("The file ends early, in the ") + p.name + ".");
    if (tag != StringTag)
      return damaged(std::string("The ") + p.name + "'s type tag is " + Value(tag) + "; it must be 8.");
    if (length < 0)
      return damaged(std::string("The ") + p.name + "'s length is " + Value(length) + "; it must be 0 to 32767.");
    p.value = in.Text(static_cast<std::size_t>(length));
    if (!in.Complete()) return damaged(std::string("The file ends early, in the ") + p.name + ".");
  }
  if (std::string reason = CheckValues(s); !reason.empty()) return damaged(std::move(reason));
  return {};
}

void ApplySavedGame(const SavedGame& s, GameState& g) {
  g.Hero() = s.Hero;
  g.CheatsUsed = s.CheatsUsed;
  g.CurRoom = s.CurRoom;
  g.SwitchState = s.SwitchState;
  g.Tower() = s.Tower;
  g.RoomMap = s.RoomMap;
  g.SwitchMap = s.SwitchMap;
  g.BombList = s.BombList;
  g.ActorCount = s.ActorCount;
  g.Actors = s.Actors;
  g.Mecha = s.Mecha;
  if (!s.TowerPath.empty()) g.TowerFile = s.TowerPath;
}

}  // namespace nibbet

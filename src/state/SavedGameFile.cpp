#include "state/SavedGameFile.h"

#include <algorithm>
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

// Inlined into the loop over the 1001 saved actors, so that the loop's own
// reader stays in registers (a sixth of a load's time).
template <class Io, class A>
[[gnu::always_inline]] inline void ActorFields(Io& io, A& a) {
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

// A field a rule looks at: "CurRoom", or a member of a table entry such as
// "Actors(5).Kind". The name is only put together for a message.
struct Field {
  const char* Member;
  const char* Table = nullptr;
  int Index = 0;
  std::string Name() const {
    if (!Table) return Member;
    return std::string(Table) + (Index >= 0 ? "(" + Value(Index) + ")" : "") + "." + Member;
  }
};

// The rules, for one of two checkers: Tally only finds out whether a rule is
// broken, cheaply enough to run over every actor of a full tower; Reasons
// then names the first broken one.
class Tally {
 public:
  bool Broken() const { return broken_; }
  bool Failed() const { return false; }  // looks at everything, without stopping
  void Range(const Field&, long long v, long long lo, long long hi) { broken_ |= v < lo || v > hi; }
  void Kind(const Field&, uint8_t kind) { broken_ |= kind != KindBowlingBall && kind != KindSlug; }

 private:
  bool broken_ = false;
};

class Reasons {
 public:
  bool Failed() const { return !reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  void Range(const Field& f, long long v, long long lo, long long hi) {
    if (v < lo || v > hi) Fail(f, v, Value(lo) + " to " + Value(hi));
  }
  void Kind(const Field& f, uint8_t kind) {
    if (kind != KindBowlingBall && kind != KindSlug) Fail(f, kind, "1 or 2");
  }

 private:
  void Fail(const Field& f, long long v, const std::string& allowed) {
    if (!Failed()) reason_ = f.Name() + " is " + Value(v) + "; it must be " + allowed + ".";
  }

  std::string reason_;
};

// A position and size that the drawing and the cell functions can add up
// without overflowing.
template <class Checker>
void Box(Checker& c, const char* table, int index, int32_t x, int32_t y, int32_t w, int32_t h) {
  const auto field = [&](const char* member, const char* alone) {
    return table ? Field{member, table, index} : Field{alone};
  };
  c.Range(field("X", "HeroX"), x, -32768, 32767);
  c.Range(field("Y", "HeroY"), y, -32768, 32767);
  c.Range(field("W", "HeroW"), w, 0, 64);
  c.Range(field("H", "HeroH"), h, 0, 64);
}

// The values the game indexes its tables with or adds up; what the rules
// tolerate (tile codes above 36, exits 108-255, any StartRoom, unknown frames
// and slug directions) stays allowed.
template <class Checker>
void CheckValues(Checker& c, const SavedGame& s) {
  c.Range({"CurRoom"}, s.CurRoom, 1, RoomCount);
  c.Range({"SwitchState"}, s.SwitchState, 0, 1);
  c.Range({"ActorCount"}, s.ActorCount, 0, 1000);
  Box(c, nullptr, 0, s.Hero.HeroX, s.Hero.HeroY, s.Hero.HeroW, s.Hero.HeroH);
  const int used = std::clamp<int>(s.ActorCount, 0, 1000);
  for (int i = 1; i <= used && !c.Failed(); ++i) {
    const Actor& a = s.Actors.Items[static_cast<std::size_t>(i)];  // entry i: the table starts at 0
    c.Kind({"Kind", "Actors", i}, a.Kind);
    c.Range({"Room", "Actors", i}, a.Room, 1, RoomCount);
    Box(c, "Actors", i, a.X, a.Y, a.W, a.H);
  }
  for (int k = 0; k <= 100 && !c.Failed(); ++k) {
    const PlacedBomb& b = s.BombList[k];
    if (!b.Active) continue;
    c.Range({"X", "BombList", k}, b.X, 1, RoomSide);
    c.Range({"Y", "BombList", k}, b.Y, 1, RoomSide);
    c.Range({"Room", "BombList", k}, b.Room, 1, RoomCount);
  }
  if (s.Mecha.Alive) {
    c.Range({"Room", "Mecha", -1}, s.Mecha.Room, 1, RoomCount);
    Box(c, "Mecha", -1, s.Mecha.X, s.Mecha.Y, s.Mecha.W, s.Mecha.H);
  }
}

// Why the save cannot be used, or "".
std::string BrokenRule(const SavedGame& s) {
  Tally tally;
  CheckValues(tally, s);
  if (!tally.Broken()) return {};
  Reasons reasons;
  CheckValues(reasons, s);
  return reasons.Reason();
}

}  // namespace

std::vector<uint8_t> SerializeSavedGame(const GameState& g, const std::string& musicFile) {
  std::vector<uint8_t> out;
  ByteWriter w(out, EmptySavedGameSize + 16384);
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
  w.Finish();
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
  // The fixed-size tables through readers of their own, which the compiler
  // can keep in registers while the fields go into the tables.
  ByteReader bombs(in.Take(s.BombList.Count * SavedBombSize));
  for (PlacedBomb& b : s.BombList) BombFields(bombs, b);
  block("the bombs");
  in(s.ActorCount);
  block("the actor count");
  ByteReader actors(in.Take(s.Actors.Count * SavedActorSize));
  for (Actor& a : s.Actors) ActorFields(actors, a);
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
    in.Text(static_cast<std::size_t>(length), p.value);
    if (!in.Complete()) return damaged(std::string("The file ends early, in the ") + p.name + ".");
  }
  if (std::string reason = BrokenRule(s); !reason.empty()) return damaged(std::move(reason));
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

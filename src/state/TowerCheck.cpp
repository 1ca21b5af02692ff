#include "state/TowerCheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "state/FileAccess.h"
#include "state/MessageText.h"
#include "state/ProgramPaths.h"
#include "state/TowerFile.h"

namespace nibbet {

namespace {

constexpr int CellsPerRoom = RoomSide * RoomSide;

int CellIndex(int x, int y, int room) { return (room - 1) * CellsPerRoom + (y - 1) * RoomSide + (x - 1); }
int RoomOf(int i) { return i / CellsPerRoom + 1; }
int ColumnOf(int i) { return i % RoomSide + 1; }
int RowOf(int i) { return i / RoomSide % RoomSide + 1; }

// The four ways out of a room: the exit field, the step, and the edge the
// hero arrives on in the room it leads to.
struct Edge {
  const char* Name;      // "top" ...
  const char* Opposite;  // the edge he arrives on
  uint8_t RoomInfo::*Exit;
  int Dx, Dy;
};
constexpr Edge Edges[] = {{"top", "bottom", &RoomInfo::ExitTop, 0, -1},
                          {"left", "right", &RoomInfo::ExitLeft, -1, 0},
                          {"right", "left", &RoomInfo::ExitRight, 1, 0},
                          {"bottom", "top", &RoomInfo::ExitBottom, 0, 1}};

// The room an exit value leads into inside this tower; 0 for a tower link.
// An unset exit, and one that is neither a room nor a link, leads back
// into the room itself.
int ExitRoom(int value, int room) {
  if (value >= 1 && value <= RoomCount) return value;
  if (value >= 101 && value <= 107) return 0;
  return room;
}

// The cell the hero stands on after leaving (x, y) over an edge: he keeps
// his row or column on the opposite side.
void Arrival(const Edge& edge, int& x, int& y) {
  if (edge.Dx > 0) x = 1;
  if (edge.Dx < 0) x = RoomSide;
  if (edge.Dy > 0) y = 1;
  if (edge.Dy < 0) y = RoomSide;
}

// Whether (x, y) lies on the edge the hero leaves by, or arrives on.
bool OnEdge(const Edge& edge, int x, int y) {
  return (edge.Dx < 0 && x == 1) || (edge.Dx > 0 && x == RoomSide) || (edge.Dy < 0 && y == 1) ||
         (edge.Dy > 0 && y == RoomSide);
}
bool OnArrivalEdge(const Edge& edge, int x, int y) {
  int ax = x, ay = y;
  Arrival(edge, ax, ay);
  return ax == x && ay == y;
}

bool IsBossHole(int code) { return IsHole(code) || code == Tile::SwitchingHoleFloor; }

// The cells the hero may step into. Both states of the switches count, so a
// Switching Wall may be open; a Cracked Wall opens when the tower holds a
// bomb to blast it with.
class Passage {
 public:
  explicit Passage(const TileMap& map)
      : bombs_(std::find(map.Bytes.begin(), map.Bytes.end(), Tile::CherryBomb) != map.Bytes.end()) {}
  bool Open(int code) const {
    return !IsSolidForHero(code) || code == Tile::SwitchingWall || (code == Tile::CrackedWall && bombs_);
  }

 private:
  bool bombs_;
};

// The walk of the hero through the tower, ignoring enemies. A Switching Hole
// or its floor may be a hole or not, as the switches stand.
class Walk {
 public:
  Walk(const TileMap& map, const TowerInfo& info) : map_(map), info_(info), passage_(map) {
    for (int i = 0; i < static_cast<int>(TileMap::Size); ++i)
      if (map.Bytes[static_cast<std::size_t>(i)] == Tile::WarpTile)
        warps_[static_cast<std::size_t>(RoomOf(i))].push_back(i);
  }

  // The hero arrives on cell i: by a step, over an edge, by an elevator or a fall.
  void Enter(int i) {
    if (entered_[static_cast<std::size_t>(i)]) return;
    Mark(entered_, i);
    const int code = map_.Bytes[static_cast<std::size_t>(i)];
    switch (code) {
      case Tile::BreakingFloor:
      case Tile::VisibleHole: Fall(i); break;
      case Tile::SwitchingHole:
      case Tile::SwitchingHoleFloor:
        Fall(i);
        Stand(i);
        break;
      case Tile::WarpTile:
        // Each warp leads to the next of the room, round and round: he can
        // stand on every one of them.
        for (int w : warps_[static_cast<std::size_t>(RoomOf(i))]) Stand(w);
        break;
      default: Stand(i); break;
    }
  }

  // Walks on from every cell reached until nothing new is found.
  void Run() {
    while (!queue_.empty()) {
      const int i = queue_.back();
      queue_.pop_back();
      const int x = ColumnOf(i), y = RowOf(i), r = RoomOf(i);
      for (const Edge& edge : Edges) {
        const int nx = x + edge.Dx, ny = y + edge.Dy;
        if (nx >= 1 && nx <= RoomSide && ny >= 1 && ny <= RoomSide) {
          if (passage_.Open(map_(nx, ny, r))) Enter(CellIndex(nx, ny, r));
          continue;
        }
        const int target = ExitRoom(info_.Rooms[r].*edge.Exit, r);
        if (target == 0) continue;  // another tower
        int ax = x, ay = y;
        Arrival(edge, ax, ay);
        Enter(CellIndex(ax, ay, target));
      }
      const int code = map_.Bytes[static_cast<std::size_t>(i)];
      if (code == Tile::UpElevator) Ride(i, +1);
      if (code == Tile::DownElevator) Ride(i, -1);
    }
  }

  // Rides a locked elevator that a key has opened.
  void Unlock(int i) {
    Ride(i, map_.Bytes[static_cast<std::size_t>(i)] == Tile::LockedUpElevator ? +1 : -1);
    Run();
  }

  // The keys a locked elevator leads to, found by riding it and taking back
  // everything the ride found.
  int KeysBehind(int i) {
    const std::size_t journal = journal_.size(), locked = Locked.size();
    const int keys = Keys;
    Unlock(i);
    const int found = Keys - keys;
    while (journal_.size() > journal) {
      const auto [marks, cell] = journal_.back();
      (*marks)[static_cast<std::size_t>(cell)] = 0;
      journal_.pop_back();
    }
    Locked.resize(locked);
    Keys = keys;
    return found;
  }

  bool Reached(int room) const {
    const auto first = entered_.begin() + (room - 1) * CellsPerRoom;
    return std::any_of(first, first + CellsPerRoom, [](uint8_t on) { return on != 0; });
  }

  int Keys = 0;             // key tiles the hero stood on
  std::vector<int> Locked;  // locked elevators he stood on, in the order found

 private:
  using Marks = std::vector<uint8_t>;

  void Mark(Marks& marks, int i) {
    marks[static_cast<std::size_t>(i)] = 1;
    journal_.emplace_back(&marks, i);
  }

  void Stand(int i) {
    if (stood_[static_cast<std::size_t>(i)]) return;
    Mark(stood_, i);
    queue_.push_back(i);
    const int code = map_.Bytes[static_cast<std::size_t>(i)];
    if (code == Tile::Key) ++Keys;
    if (code == Tile::LockedUpElevator || code == Tile::LockedDownElevator) Locked.push_back(i);
    // A spiral room's floor falls away: once it has, a hero who comes back
    // drops through it to the room below.
    if (info_.Rooms[RoomOf(i)].Tags & TagSpiral) Fall(i);
  }

  // A hole drops the hero on the same cell of the room below, unless the
  // room kills him for falling or there is no room below.
  void Fall(int i) {
    const int r = RoomOf(i);
    if (r > 1 && !(info_.Rooms[r].Tags & TagFallDeath)) Enter(i - CellsPerRoom);
  }

  // An elevator ride keeps the cell; past the tower's ends it leads to a
  // linked tower or nowhere.
  void Ride(int i, int direction) {
    const int r = RoomOf(i) + direction;
    if (r >= 1 && r <= RoomCount) Enter(i + direction * CellsPerRoom);
  }

  const TileMap& map_;
  const TowerInfo& info_;
  const Passage passage_;
  std::array<std::vector<int>, RoomCount + 1> warps_;
  Marks entered_ = Marks(TileMap::Size), stood_ = Marks(TileMap::Size);
  std::vector<int> queue_;
  std::vector<std::pair<Marks*, int>> journal_;
};

int StartRoomShown(const TowerInfo& info) {
  return info.StartRoom >= 1 && info.StartRoom <= RoomCount ? info.StartRoom : 1;
}

// The start tile the hero is put on, or nothing.
bool FindStartTile(const TileMap& map, int room, int& x, int& y) {
  for (y = 1; y <= RoomSide; ++y)
    for (x = 1; x <= RoomSide; ++x)
      if (map(x, y, room) == Tile::NibbetStart) return true;
  return false;
}

std::string ExitText(const Edge& edge, int value) {
  return "The exit on the " + std::string(edge.Name) + " " + (value == 0 ? "leads back into this room" :
                                                                 "leads into room " + std::to_string(value));
}

}  // namespace

bool IsUnusedRoom(const TileMap& map, const TowerInfo& info, int room) {
  if (!(info.Rooms[room] == RoomInfo{})) return false;
  bool allWall = true, newBox = true;
  for (int y = 1; y <= RoomSide; ++y)
    for (int x = 1; x <= RoomSide; ++x) {
      const int code = map(x, y, room);
      const bool border = x == 1 || x == RoomSide || y == 1 || y == RoomSide;
      allWall = allWall && code == Tile::Wall;
      newBox = newBox && code == (border ? Tile::Wall : Tile::Floor);
    }
  return allWall || newBox;
}

TowerReach WalkTower(const TileMap& map, const TowerInfo& info) {
  TowerReach reach;
  Walk walk(map, info);
  const int start = StartRoomShown(info);
  int x = 0, y = 0;
  if (!FindStartTile(map, start, x, y)) x = y = 6;  // where a reset game leaves the hero
  walk.Enter(CellIndex(x, y, start));
  walk.Run();
  // Each key opens one locked elevator. When keys are short, the elevator
  // that leads to the most keys is opened first.
  std::vector<bool> opened(TileMap::Size);
  int used = 0;
  for (;;) {
    std::vector<int> pending;
    for (int i : walk.Locked)
      if (!opened[static_cast<std::size_t>(i)]) pending.push_back(i);
    if (pending.empty()) break;
    int next = pending.front();
    const int keysLeft = walk.Keys - used;
    if (keysLeft >= 1 && keysLeft < static_cast<int>(pending.size())) {
      int best = -1;
      for (int i : pending)
        if (const int keys = walk.KeysBehind(i); keys > best) {
          best = keys;
          next = i;
        }
    }
    opened[static_cast<std::size_t>(next)] = true;
    if (++used > walk.Keys)
      reach.KeysShort.push_back({RoomOf(next), ColumnOf(next), RowOf(next),
                                 "No key is left for this locked elevator: it is locked elevator " +
                                     std::to_string(used) + " on the way, and only " + std::to_string(walk.Keys) +
                                     (walk.Keys == 1 ? " key" : " keys") + " can be found before it."});
    walk.Unlock(next);
  }
  for (int r = 1; r <= RoomCount; ++r) reach.Rooms[static_cast<std::size_t>(r)] = walk.Reached(r);
  return reach;
}

std::vector<TowerFinding> CheckTower(const TileMap& map, const TowerInfo& info, const std::string& programFolder,
                                     const std::string& userFolder) {
  std::vector<TowerFinding> out;
  const auto tower = [&](std::string text) { out.push_back({0, 0, 0, std::move(text)}); };
  const auto room = [&](int r, std::string text, int x = 0, int y = 0) { out.push_back({r, x, y, std::move(text)}); };
  // A name that would leave its folder counts as missing and is not looked up.
  const auto towerExists = [&](const std::string& name) {
    return IsNameInsideFolder(name) && IsRegularFile(LinkedTowerPath(programFolder, userFolder, name));
  };

  // The tower as a whole.
  if (info.StartRoom < 1 || info.StartRoom > RoomCount)
    tower("The start room is " + std::to_string(info.StartRoom) + ", outside 1 to 100; the game starts in room 1.");
  if (const int markers = CountSpawnMarkers(map); markers > MaxSpawnMarkers)
    tower("The tower has " + std::to_string(markers) + " enemy markers; the game refuses a tower with more than " +
          std::to_string(MaxSpawnMarkers) + ".");
  for (const auto& [name, which] : {std::pair{&info.LinkTop, "top"}, std::pair{&info.LinkBottom, "bottom"}})
    if (!name->empty() && !towerExists(*name))
      tower("The " + std::string(which) + " link names " + ShortenedField(*name) + ", which is not in the towers folder.");
  for (int code = 0; code < Tile::PictureCount; ++code) {
    const std::string& name = info.NewGraphics[code];
    if (!name.empty() && !IsRegularFile(CustomPicturePath(programFolder, userFolder, name)))
      tower("The picture " + ShortenedField(name) + " of tile " + std::to_string(code) + " is not in the PICS folder.");
  }

  // Room by room.
  const TowerReach reach = WalkTower(map, info);
  const Passage cells(map);
  const std::string midi = JoinPath(programFolder, "midi");
  const int start = StartRoomShown(info);
  for (int r = 1; r <= RoomCount; ++r) {
    const RoomInfo& record = info.Rooms[r];
    if (r == start) {
      int x = 0, y = 0;
      if (!FindStartTile(map, r, x, y)) room(r, "The start room has no Nibbet Start tile.");
    }
    for (const Edge& edge : Edges) {
      const int value = record.*edge.Exit;
      if (value > 107) {
        room(r, "The exit on the " + std::string(edge.Name) + " is " + std::to_string(value) +
                    ", which is neither a room nor a tower link.");
        continue;
      }
      // Only an edge the hero can walk off is an exit he takes.
      bool usable = false;
      for (int y = 1; y <= RoomSide; ++y)
        for (int x = 1; x <= RoomSide; ++x) usable = usable || (OnEdge(edge, x, y) && cells.Open(map(x, y, r)));
      if (!usable) continue;
      const int target = ExitRoom(value, r);
      if (target == 0) {
        if ((value == 106 && info.LinkTop.empty()) || (value == 107 && info.LinkBottom.empty()))
          room(r, "The exit on the " + std::string(edge.Name) + " leads to the " + (value == 106 ? "top" : "bottom") +
                      " link, which is empty.");
        else if (value <= 105 && !towerExists(LinkTowerFile(info, value)))
          room(r, "The exit on the " + std::string(edge.Name) + " leads to the tower " + LinkTowerFile(info, value) +
                      ", which is not in the towers folder.");
        continue;
      }
      bool open = false;
      for (int y = 1; y <= RoomSide; ++y)
        for (int x = 1; x <= RoomSide; ++x) open = open || (OnArrivalEdge(edge, x, y) && cells.Open(map(x, y, target)));
      if (!open)
        room(r, ExitText(edge, value) + ", which has no open cell on its " + edge.Opposite + " edge.");
    }
    if (!record.Music.empty()) {
      std::string name = record.Music;
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mid") != 0) name += ".mid";  // as the game plays it
      if (!IsRegularFile(FileInFolder(midi, name)))
        room(r, "The room music " + ShortenedField(name) + " is not in the midi folder.");
    }
    if ((record.Tags & TagLastMecha) && !(record.Tags & TagMecha))
      room(r, "This room is tagged Last Mecha Nibbet but not Mecha Nibbet: the boss never comes here, so he can "
              "never be beaten.");
    if (record.Tags & TagMecha) {
      bool hole = (record.Tags & TagSpiral) != 0;  // a falling floor makes its own holes
      for (int y = 1; y <= RoomSide; ++y)
        for (int x = 1; x <= RoomSide; ++x) hole = hole || IsBossHole(map(x, y, r));
      if (!hole) room(r, "The boss comes into this room, but it has no hole or breaking floor to push him onto.");
    }
    if (!reach.Rooms[static_cast<std::size_t>(r)] && !IsUnusedRoom(map, info, r))
      room(r, "Nothing leads into this room from the start room.");
    for (const TowerFinding& short_ : reach.KeysShort)
      if (short_.Room == r) out.push_back(short_);
  }
  return out;
}

}  // namespace nibbet

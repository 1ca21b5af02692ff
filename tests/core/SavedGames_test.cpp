// Saved games: the file's layout, the checks a file passes before it replaces
// the game, safe writing, the four File commands, the music a save names and
// the death question.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "TestSupport.h"
#include "play/Keyboard.h"
#include "state/ProgramPaths.h"
#include "state/SavedGameFile.h"

namespace fs = std::filesystem;

namespace nibbet::test {
namespace {

// Low byte first: the bytes 02 01 read as 0x0102. The cast back to int16_t makes FF FF come out as
// -1 and not 65535. There is no bounds check, so at and at + 1 must lie inside the image.
int16_t I16At(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
// The top byte is widened to unsigned before the shift by 24. Shifted as an int, a byte of 0x80 or
// more would run into the sign bit; this way FF FF FF FF simply becomes -1.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
// Overwrites two bytes in place and never grows the image. The high byte goes through uint16_t so
// that a negative value is split by its bit pattern: -1 is stored as FF FF, 7 as 07 00.
void PutI16(std::vector<uint8_t>& b, std::size_t at, int16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

// Where the blocks after the tower record start, for a save whose tower
// strings are all empty.
constexpr std::size_t RoomMapAt = SavedTowerOffset + (EmptyTowerFileSize - TileMap::Size);
// Each offset builds on the one before, so a block that changes size moves all that follow it.
// Tests whose tower holds text add the length of that text to these constants.
constexpr std::size_t SwitchMapAt = RoomMapAt + TileMap::Size;
constexpr std::size_t BombsAt = SwitchMapAt + TileMap::Size;
// All 101 bomb slots, 0 to 100, are in the file whether they are in use or not, so the blocks
// behind them don't move with the number of bombs.
constexpr std::size_t ActorCountAt = BombsAt + 101 * SavedBombSize;
constexpr std::size_t ActorsAt = ActorCountAt + 2;
// The same holds for the 1001 actor slots, 0 to 1000: ActorCount says how many count, not how many
// are stored. The boss follows as one more record of the same size.
constexpr std::size_t MechaAt = ActorsAt + 1001 * SavedActorSize;
// The tower path's type tag stands here. The music name has no constant of its own, since it
// begins only after the tower path's text: at PathsAt + 4 + the path's length.
constexpr std::size_t PathsAt = MechaAt + SavedActorSize;

// Every member a save holds, compared one by one.
void ExpectSameSavedMembers(const GameState& a, const GameState& b, const std::string& what = "") {
  // The text in what is added to each failure, so a caller that loops over files can tell which
  // one differed. The music name is not compared here because it is held by SavedGame, not by
  // GameState.
  EXPECT_TRUE(a.Hero() == b.Hero()) << what;
  EXPECT_EQ(a.CheatsUsed, b.CheatsUsed) << what;
  EXPECT_EQ(a.CurRoom, b.CurRoom) << what;
  EXPECT_EQ(a.SwitchState, b.SwitchState) << what;
  EXPECT_TRUE(a.Tower() == b.Tower()) << what;
  EXPECT_TRUE(a.RoomMap == b.RoomMap) << what;
  EXPECT_TRUE(a.SwitchMap == b.SwitchMap) << what;
  EXPECT_TRUE(a.BombList == b.BombList) << what;
  EXPECT_EQ(a.ActorCount, b.ActorCount) << what;
  EXPECT_TRUE(a.Actors == b.Actors) << what;
  EXPECT_TRUE(a.Mecha == b.Mecha) << what;
  EXPECT_EQ(a.TowerFile, b.TowerFile) << what;
}

// The whole game: the saved members and the rest of the state.
void ExpectSameGame(const GameState& a, const GameState& b, const std::string& what = "") {
  // Meant for loads that were refused, where nothing at all may move. After a load that succeeds
  // the members below can rightly differ, LastSaveFile for one, and ExpectSameSavedMembers is the
  // one to use.
  ExpectSameSavedMembers(a, b, what);
  EXPECT_EQ(a.LastSaveFile, b.LastSaveFile) << what;
  EXPECT_EQ(a.KeyBusy, b.KeyBusy) << what;
  EXPECT_EQ(a.ElevatorRide, b.ElevatorRide) << what;
  EXPECT_EQ(a.TickCount, b.TickCount) << what;
  EXPECT_EQ(a.BlockPics, b.BlockPics) << what;
}

// A state with a value of its own in every member a save holds: 1000
// actors, 101 bombs, texts everywhere.
std::unique_ptr<GameState> FullState() {
  // The values must also stay inside the ranges ParseSavedGame checks, because the round trip
  // expects this state to be accepted. Change one with the refusal rules in mind: hero sizes 0 to
  // 64, rooms 1 to 100, actor kinds 1 or 2. Neighbouring members mostly differ, so that two
  // members swapped in the layout would show up.
  auto g = std::make_unique<GameState>();
  g->Inventory[0] = 3;
  g->Inventory[1] = -2;
  g->HeroY = -16;
  g->HeroX = 300;
  g->HeroW = 32;
  g->HeroH = 31;
  g->HeroVisible = 0;
  g->Life = 7;
  g->MaxLife = 12;
  g->Power = -4;
  g->MaxPower = 11;
  g->HeroPose = 5;
  g->SavedPose = 2;
  g->LastCellX = 4;
  g->LastCellY = -1;
  g->HeroFrame = 2;
  g->StepSize = 16;
  g->EnemiesKilled = 777;
  g->Steps = 9999;
  g->CheatsUsed = -1;
  g->CurRoom = 37;
  g->SwitchState = 1;
  g->LinkTop = "up.nbt";
  g->LinkBottom = "Down Under.nbt";
  // Letters beyond ASCII have to come back unchanged, here, in the exit texts and in the tower
  // path below.
  g->TowerTitle = "Caf\u00e9 \u20ac";
  // A start room outside 1 to 100 is no reason to refuse a save, so a negative one has to survive
  // as it is.
  g->StartRoom = -3;
  for (int i = 0; i < 36; ++i) g->NewGraphics[i] = "pic" + std::to_string(i) + ".bmp";
  for (int r = 1; r <= RoomCount; ++r) {
    RoomInfo& room = g->Rooms[r];
    room.Music = "song" + std::to_string(r);
    room.EnterText = "Enter " + std::to_string(r);
    room.ExitText = "Bye \u0081 " + std::to_string(r);
    // Covers both signs without leaving 16 bits: room 1 gets -15669 and room 100 gets 17100.
    room.Tags = static_cast<int16_t>(r * 331 - 16000);
    room.ExitTop = static_cast<uint8_t>(r);
    room.ExitLeft = static_cast<uint8_t>(255 - r);
    room.ExitRight = static_cast<uint8_t>(r + 100);
    // Wraps past 255 on purpose of the cast: room 36 gets 252, room 37 gets 259 - 256 = 3. Exits
    // are stored as plain bytes and have no range of their own in the check.
    room.ExitBottom = static_cast<uint8_t>(r * 7);
  }
  g->FileVersion = 3;
  g->EndMessage = "The end.";
  for (std::size_t i = 0; i < TileMap::Size; ++i) {
    // The two maps repeat with different periods, 256 and 251, so exchanging them or shifting one
    // by a few cells cannot go unnoticed. The first pattern also runs through every byte value, as
    // tile numbers are not checked on loading.
    g->RoomMap.Bytes[i] = static_cast<uint8_t>((i * 37) % 256);
    g->SwitchMap.Bytes[i] = static_cast<uint8_t>((i * 11) % 251);
  }
  // Slot 0 is filled too, since it is saved like the others. X, Y and room stay in range
  // throughout: slot 99 gets X 10, Y 10 and room 100, and slot 100 wraps to X 1, Y 1 and room 1.
  // Active alternates between 7 and -1, so a value other than VbTrue must be kept as it is.
  for (int k = 0; k <= 100; ++k)
    g->BombList[k] = {static_cast<uint8_t>(k % 10 + 1), static_cast<uint8_t>(k / 10 % 10 + 1), static_cast<uint8_t>(k % 5),
                      static_cast<uint8_t>(k % 8), static_cast<uint8_t>(k % 37), static_cast<int16_t>(k % 2 ? -1 : 7),
                      static_cast<uint8_t>(k % 100 + 1)};
  // The highest count a load accepts; 1001 is refused.
  g->ActorCount = 1000;
  // Slot 0 is stored although actors count from 1. X runs from -3000 to 4000 and Y from 2000 down
  // to -1000, both within 16 bits as the check asks. Width and height stay within 0 to 64, the
  // room within 1 to 100 and the kind, the last value, is 1 or 2.
  for (int i = 0; i <= 1000; ++i)
    g->Actors[i] = {i * 7 - 3000, 2000 - i * 3, i % 65, 64 - i % 65, static_cast<uint8_t>(i % 100 + 1),
                    static_cast<int16_t>(i % 3 ? -1 : 0), static_cast<int16_t>(i - 500), static_cast<uint8_t>(i % 256),
                    static_cast<int16_t>(-i), static_cast<int16_t>(i % 3), static_cast<int16_t>(i % 9),
                    static_cast<int16_t>(i % 6), static_cast<uint8_t>(255 - i % 256), static_cast<uint8_t>(i % 2 + 1)};
  // The boss is active, so its room and size have to be in range. Its last value, the kind, is 0,
  // which would be refused for an actor in use but is accepted here.
  g->Mecha = {128, -64, 64, 64, 37, -1, 50, 0, 0, 0, 4, 1, 20, 0};
  g->TowerFile = "/home/player/towers/Caf\u00e9.nbt";
  return g;
}

// ---- the byte image ----------------------------------------------------------

TEST(SavedGameLayout, FieldsSitAtTheirOffsets) {
  // Starts from a default state and sets a few members to values whose bytes all differ, such as
  // 0x0102 and 0x11223344, so that a wrong byte order or a neighbour's offset cannot give the same
  // result.
  auto g = std::make_unique<GameState>();
  g->Inventory[0] = 0x0102;
  g->HeroX = 0x11223344;
  g->HeroFrame = 0xAB;
  g->Steps = 0x0506;
  g->CheatsUsed = -2;
  g->CurRoom = 37;
  g->SwitchState = 1;
  g->LinkTop = "up";
  g->RoomMap(2, 1, 1) = 9;
  g->BombList[1] = {3, 4, 5, 6, 7, -1, 8};
  g->ActorCount = 1;
  g->Actors[1] = {-1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, 2};
  g->FileVersion = 3;
  g->TowerFile = "t.nbt";
  const auto b = SerializeSavedGame(*g, NoMusicName);
  // The constants above assume empty tower strings. The two letters of "up" push every block after
  // the link text back by 2, while the members before the tower record keep their offsets.
  const std::size_t shift = 2;  // "up" in LinkTop
  // On top of the two letters come the 5 bytes of "t.nbt" and the 6 of "*NONE*". The tags and
  // lengths of both paths are already part of the empty size.
  ASSERT_EQ(b.size(), EmptySavedGameSize + shift + 5 + 6);
  EXPECT_EQ(I16At(b, 0), 0);  // reserved
  EXPECT_EQ(I16At(b, SavedHeroOffset), 0x0102);
  EXPECT_EQ(I32At(b, 10), 0x11223344);  // HeroY comes before HeroX
  EXPECT_EQ(b[44], 0xAB);
  EXPECT_EQ(I16At(b, 48), 0x0506);
  EXPECT_EQ(I16At(b, SavedCheatsOffset), -2);
  EXPECT_EQ(b[SavedCurRoomOffset], 37);
  EXPECT_EQ(b[SavedSwitchStateOffset], 1);
  EXPECT_EQ(I16At(b, SavedTowerOffset), 2);  // the tower record as a tower file holds it
  EXPECT_EQ(b[SavedTowerOffset + 2], 'u');
  // The version takes four bytes and the length of the empty end message two, which makes the 6
  // bytes before the room map.
  EXPECT_EQ(I32At(b, RoomMapAt + shift - 6), 3);  // FileVersion, then the empty end message
  // X runs fastest and counts from 1, so cell (2, 1) of room 1 is the map's second byte.
  EXPECT_EQ(b[RoomMapAt + shift + 1], 9);
  // A bomb is 8 bytes: five bytes, Active in two, the room.
  const std::vector<uint8_t> bomb(b.begin() + BombsAt + shift + 8, b.begin() + BombsAt + shift + 16);
  EXPECT_EQ(bomb, (std::vector<uint8_t>{3, 4, 5, 6, 7, 0xFF, 0xFF, 8}));
  EXPECT_EQ(I16At(b, ActorCountAt + shift), 1);
  // An actor is 32 bytes, without the gaps it has in memory.
  const std::size_t a = ActorsAt + shift + SavedActorSize;
  // Slot 1 starts one record into the block. Four 32-bit numbers fill bytes 0 to 15 and the room
  // is byte 16, so Active sits at the odd offset 17. A structure copied straight from memory would
  // normally be padded there.
  EXPECT_EQ(I32At(b, a), -1);
  EXPECT_EQ(I32At(b, a + 12), 4);
  EXPECT_EQ(b[a + 16], 5);
  EXPECT_EQ(I16At(b, a + 17), -1);
  EXPECT_EQ(I16At(b, a + 19), 6);
  EXPECT_EQ(b[a + 21], 7);
  EXPECT_EQ(I16At(b, a + 22), 8);
  EXPECT_EQ(I16At(b, a + 28), 11);
  EXPECT_EQ(b[a + 30], 12);
  EXPECT_EQ(b[a + 31], 2);
  // The two paths: type tag 8, a length, the text.
  const std::size_t p = PathsAt + shift;
  EXPECT_EQ(I16At(b, p), 8);
  EXPECT_EQ(I16At(b, p + 2), 5);
  EXPECT_EQ(std::string(b.begin() + p + 4, b.begin() + p + 9), "t.nbt");
  // Nothing separates the two paths: 2 bytes of tag, 2 of length and 5 of text put the second tag
  // at 9. Its text starts at 9 + 4 = 13 and ends the file.
  EXPECT_EQ(I16At(b, p + 9), 8);
  EXPECT_EQ(std::string(b.begin() + p + 13, b.end()), "*NONE*");
}

// Loading has two stages: ParseSavedGame fills a SavedGame and reports what is wrong with it, and
// only ApplySavedGame touches a GameState. Both are run here into fresh objects, so a member that
// either stage forgets keeps its default and differs from the full state.
TEST(SavedGameLayout, AFullStateRoundTripsMemberExact) {
  const auto full = FullState();
  const auto bytes = SerializeSavedGame(*full, "/music/theme.mid");
  auto save = std::make_unique<SavedGame>();
  const SavedGameCheck check = ParseSavedGame(bytes, *save);
  ASSERT_TRUE(check.Ok()) << check.Reason;
  // Parsing hands back the name just as it was stored. Whether such a song exists here is decided
  // later, by MusicFromSave.
  EXPECT_EQ(save->MusicFile, "/music/theme.mid");
  auto loaded = std::make_unique<GameState>();
  ApplySavedGame(*save, *loaded);
  ExpectSameSavedMembers(*full, *loaded);

  // Whatever the reserved bytes and the bytes after the music name hold.
  auto odd = bytes;
  odd[0] = 0xAB;
  odd[1] = 0xCD;
  // The music name ends by its stored length and not at the end of the file, so extra bytes behind
  // it must not become part of it.
  odd.insert(odd.end(), {1, 2, 3, 4, 5});
  auto again = std::make_unique<SavedGame>();
  ASSERT_TRUE(ParseSavedGame(odd, *again).Ok());
  auto reloaded = std::make_unique<GameState>();
  ApplySavedGame(*again, *reloaded);
  ExpectSameSavedMembers(*full, *reloaded);
}

// Tests both sides of the limit. A longer path has to throw rather than be cut off, since a
// shortened path would name another file and a length that doesn't fit its field would make the
// save unreadable.
TEST(SavedGameLayout, APathTooLongToStoreIsNotWritten) {
  auto g = std::make_unique<GameState>();
  g->TowerFile = std::string(MaxStoredPathLength, 'a');
  EXPECT_NO_THROW(SerializeSavedGame(*g, NoMusicName));
  g->TowerFile += "a";
  EXPECT_THROW(SerializeSavedGame(*g, NoMusicName), std::length_error);
}

// ---- the game ----------------------------------------------------------------

const char* const StartTower = R"(title "Save Tower"
startRoom 1
room 1
exitRight 2
|##########|
|#........#|
|#..o.....#|
|#........#|
|#...@..S.#|
|#........#|
|#........#|
|#........#|
|#........#|
|##########|
room 2
exitLeft 1
|##########|
|#........#|
|#........#|
|#........#|
|.........#|
|#........#|
|#........#|
|#........#|
|#........#|
|##########|
room 37
|##########|
|#@.......#|
|#.W..H...#|
|#........#|
|#........#|
|#........#|
|#........#|
|#........#|
|#........#|
|##########|
)";

// A game on its own tower, with a midi folder and two songs in it.
struct SaveFixture : GameFixture {
  // The tower has to be on disk before Start, which loads it. The log is cleared last, so a test
  // sees only the dialogs and messages it causes itself. The songs are empty files: the tests look
  // at their names and at the commands sent to a fake device, never at their contents.
  SaveFixture() {
    WriteTowerSource(Folder / "towers/start.nbt", StartTower);
    fs::create_directories(Folder.Path / "midi");
    for (const char* song : {"midi/calm.mid", "midi/storm.mid", "Song2.mid"}) WriteBytes(Folder / song, {});
    Platform.Seed = 1;
    Start();
    Platform.ClearLog();
  }
  // The fault hook is global and outlives the fixture. Left set, it would make saves fail in later
  // tests and could call a lambda whose captured variables are gone.
  ~SaveFixture() { ReplaceFileFault = nullptr; }
  std::string Save(const std::string& name) { return JoinPath(Folder.Path.string(), "savegame") + "/" + name; }
  // The answer is queued before the command runs, because RunMenu returns only after the dialog
  // has been dealt with.
  void SaveAs(const std::string& path) {
    Platform.Answer(path);
    Game->RunMenu("mSaveAs");
  }
  void Open(const std::string& path) {
    // With progress since the last save the game asks before it is left.
    if (State.Steps != Game->vars.MarkSteps || State.CurRoom != Game->vars.MarkRoom) Platform.Answer("yes");
    Platform.Answer(path);
    Game->RunMenu("mopen");
  }
  std::vector<std::string> Messages() const { return Platform.Texts("msgbox"); }
  std::string Shown() const { return Game->panel.MessageShown(); }
  std::unique_ptr<GameState> Copy() const { return std::make_unique<GameState>(State); }
  Image Screen() const { return Game->renderer.PlayField.Picture.ToImage(); }
  // A save file made from this game with changes.
  std::string WriteSave(const std::string& name, const std::function<void(GameState&)>& change = {},
                        const std::string& music = NoMusicName) {
    // Changes a copy, so the running game stays as it is. Writing the bytes directly goes round
    // the Save command and its dialog, and the serializer doesn't judge values, so files with a
    // room 0 or an actor kind 3 can be made this way.
    auto g = Copy();
    if (change) change(*g);
    const std::string path = Save(name);
    // No save dialog need have run yet, so the folder may still be missing.
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, SerializeSavedGame(*g, music));
    return path;
  }
};

TEST(SaveAndLoad, AGameComesBackAsItWasSaved) {
  SaveFixture f;
  // The order matters: the switch state is set between going to the room and entering it again, so
  // that EnterRoom lays out the switching tiles for state 1 before the game is saved.
  f.Game->nav.GoToRoom(37);
  f.State.SwitchState = 1;
  f.Game->nav.EnterRoom();
  f.State.Inventory[0] = 3;
  f.State.Inventory[1] = 2;
  f.State.Life = 4;
  f.State.HeroVisible = 0;  // as while the hero is hidden
  const std::string path = f.Save("slot1.nb3");
  f.SaveAs(path);
  ASSERT_EQ(f.Shown(), "Game Saved.");
  EXPECT_EQ(f.State.LastSaveFile, path);
  // The start tower has no text but its title, so the size is the empty save plus the title, the
  // tower path and the 6 bytes of "*NONE*", as no music is open.
  EXPECT_EQ(fs::file_size(path), EmptySavedGameSize + f.State.TowerTitle.size() + f.State.TowerFile.size() + 6);
  const auto saved = f.Copy();

  // Leaves room 37 and resets the counters, so that what is found after the load can only come
  // from the file.
  f.Game->RunMenu("mnewgame");
  f.Game->vars.InfiniteLife = VbTrue;  // not stored: keeps its value
  ASSERT_EQ(f.State.CurRoom, 1);
  f.Platform.ClearLog();
  int64_t busyAt = -1;
  // The load takes time on the platform's clock, so this callback runs in the middle of it. busyAt
  // stays -1 if the pointer was not busy at that moment.
  f.Platform.At(f.Platform.Now() + 1, [&] {
    if (f.Platform.Pointer == PointerShape::Busy) busyAt = f.Platform.Now();
  });
  // No answer is queued: the last save must open without a file dialog.
  f.Game->RunMenu("mOpenLast");
  EXPECT_GE(busyAt, 0) << "the pointer is busy while the game loads";
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.Shown(), "Saved Game Loaded.");
  // Room 37 with the switching tiles of state 1.
  EXPECT_EQ(f.State.CurRoom, 37);
  EXPECT_EQ(f.State.SwitchState, 1);
  // The W of room 37 stands at column 3 and the H at column 6, both in row 3.
  EXPECT_EQ(f.State.RoomMap(3, 3, 37), Tile::SwitchingFloor);
  EXPECT_EQ(f.State.RoomMap(6, 3, 37), Tile::SwitchingHoleFloor);
  // A load makes the hero visible even when he was saved hidden. The saved value is put back on
  // the next line so that the comparison covers the other members.
  EXPECT_EQ(f.State.HeroVisible, VbTrue);
  f.State.HeroVisible = saved->HeroVisible;
  ExpectSameSavedMembers(*saved, f.State);
  EXPECT_EQ(f.Game->panel.sbomb.Caption, "3");
  EXPECT_EQ(f.Game->panel.skey.Caption, "2");
  EXPECT_EQ(f.Game->panel.sRoom.Caption, "37");
  EXPECT_EQ(f.Game->vars.InfiniteLife, VbTrue);
  EXPECT_EQ(f.State.LastSaveFile, path);
}

TEST(SaveAndLoad, BombsOfTheGameBeforeAreGoneAndTheSavedOnesBack) {
  SaveFixture f;
  // Slot 4 goes into the file. Below it is switched off and slot 9 is lit in its place, so the
  // load has to both restore one bomb and remove another.
  f.State.BombList[4] = {5, 5, 3, 0, Tile::Floor, VbTrue, 2};
  const std::string path = f.Save("bombs.nb3");
  f.SaveAs(path);
  f.State.BombList[4].Active = 0;
  f.State.BombList[9] = {2, 2, 3, 0, Tile::Floor, VbTrue, 1};
  f.Open(path);
  EXPECT_EQ(f.State.BombList[9].Active, 0);
  EXPECT_EQ(f.State.BombList[4].Active, VbTrue);
  EXPECT_EQ(f.State.BombList[4].Room, 2);
}

TEST(SaveAndLoad, ALoadStartedWhileAnotherWaitsKeepsToItsOwnFile) {
  SaveFixture f;
  f.State.Steps = 77;
  const std::string good = f.Save("good.nb3");
  f.SaveAs(good);
  const std::string bad = f.WriteSave("bad.nb3", [](GameState& g) { g.CurRoom = 0; });
  // Differs from the 77 of the last save, which makes both opens ask, and lets the end of the test
  // tell a finished load from one that never happened.
  f.State.Steps = 5;
  // While the first load slides the room away, the player opens another file.
  f.Platform.At(f.Platform.Now() + 1, [&] { f.Open(bad); });
  f.Open(good);
  // Both opens ask first: the hero has walked since the save.
  EXPECT_EQ(f.Messages(), (std::vector<std::string>{Lifecycle::LeaveQuestion, Lifecycle::LeaveQuestion,
                                                    "Nibbet 3 could not open the file " + bad +
                                                        ".\rCurRoom is 0; it must be 1 to 100."}));
  EXPECT_EQ(f.State.Steps, 77);
  EXPECT_EQ(f.State.CurRoom, 1);
  EXPECT_EQ(f.State.LastSaveFile, good);
  EXPECT_EQ(f.Shown(), "Saved Game Loaded.");
}

TEST(SaveAndLoad, AnEmptyTowerFileIsSavedAsTheStartTowerAndTheSameTwice) {
  SaveFixture f;
  f.State.TowerFile.clear();
  const std::string a = f.Save("a.nb3"), b = f.Save("b.nb3");
  f.SaveAs(a);
  // Saving fills in the missing path in the running game as well as in the file, which is why the
  // second save comes out byte for byte the same.
  EXPECT_EQ(f.State.TowerFile, StartTowerPath(f.Folder.Path.string()));
  f.SaveAs(b);
  const auto first = ReadBytes(a), second = ReadBytes(b);
  EXPECT_EQ(first, second);
  const std::string tower = f.State.TowerFile;
  // The last 10 bytes are the music name's tag (2), its length (2) and "*NONE*" (6), so the tower
  // path's text ends right before them.
  EXPECT_EQ(std::string(first.end() - 10 - static_cast<long>(tower.size()), first.end() - 10), tower);
}

TEST(SaveAndLoad, ASaveOfAnotherTowerCarriesItAndRestartsIt) {
  SaveFixture f;
  const std::string custom = f.Folder / "towers/custom.nbt";
  WriteTowerSource(custom, "title \"Custom\"\nstartRoom 2\nroom 2\n" + std::string(R"(|##########|
|#........#|
|#...@....#|
|#........#|
|#........#|
|#........#|
|#........#|
|#........#|
|#........#|
|##########|
)"));
  f.Platform.Answer(custom);
  f.Game->RunMenu("mloadtow");
  ASSERT_EQ(f.State.TowerTitle, "Custom");
  // The changed title tells the two sources apart: "Custom, as played" can only come from the
  // save, and "Custom" only from the tower file on disk.
  f.State.TowerTitle = "Custom, as played";  // the save carries the tower as it stands
  const std::string path = f.Save("custom.nb3");
  f.SaveAs(path);
  f.Game->RunMenu("mnewgame");
  ASSERT_EQ(f.State.TowerTitle, "Save Tower");

  f.Open(path);
  EXPECT_EQ(f.State.TowerFile, custom);
  EXPECT_EQ(f.State.TowerTitle, "Custom, as played");
  EXPECT_EQ(f.State.CurRoom, 2);
  // A restart reads the tower again from TowerFile, which the load has set to the custom tower,
  // and so drops the title that came with the save.
  f.Game->RunMenu("mnew");
  EXPECT_EQ(f.State.TowerTitle, "Custom");

  // Once the tower is gone the save still loads whole; a restart falls back.
  fs::remove(custom);
  f.Platform.ClearLog();
  f.Open(path);
  EXPECT_EQ(f.State.TowerTitle, "Custom, as played");
  EXPECT_TRUE(f.Messages().empty());
  // With the file gone, the restart reports it once and falls back to the start tower.
  f.Game->RunMenu("mnew");
  ASSERT_EQ(f.Messages().size(), 1u);
  EXPECT_NE(f.Messages()[0].find(" was not found! "), std::string::npos);
  EXPECT_EQ(f.State.TowerTitle, "Save Tower");
}

TEST(SaveAndLoad, TheDialogsAskWhereThePlayerExpects) {
  SaveFixture f;
  const std::string folder = JoinPath(f.Folder.Path.string(), "savegame");
  ASSERT_FALSE(fs::exists(folder));
  // Cancelling both dialogs leaves just their two requests in the log. The folder must exist
  // afterwards even though nothing was saved, so that the dialogs have a place to start in.
  f.Platform.Answer("cancel");
  f.Game->RunMenu("mSave");  // nothing saved yet: Save As
  f.Platform.Answer("cancel");
  f.Game->RunMenu("mOpenLast");  // nothing opened yet: Open
  EXPECT_TRUE(fs::is_directory(folder));
  ASSERT_EQ(f.Platform.Log.size(), 2u);
  // A reference into the log, to be used only until the log is cleared or grows.
  const FileDialogRequest& save = f.Platform.Log[0].Request;
  EXPECT_EQ(f.Platform.Log[0].Kind, "save");
  EXPECT_EQ(save.Title, "Save A Nibbet 3 Game As");
  EXPECT_EQ(save.Filter, "Nibbet 3 Saved Games (*.nb3) | *.nb3");
  EXPECT_EQ(save.InitialFolder, folder);
  EXPECT_EQ(save.FileName, "");
  EXPECT_TRUE(save.ConfirmOverwrite);
  EXPECT_EQ(save.DefaultSuffix, "nb3");
  const FileDialogRequest& open = f.Platform.Log[1].Request;
  EXPECT_EQ(f.Platform.Log[1].Kind, "open");
  EXPECT_EQ(open.Title, "Open A Nibbet 3 Saved Game");
  EXPECT_EQ(open.Filter, save.Filter);
  EXPECT_EQ(open.InitialFolder, folder);
  EXPECT_FALSE(open.ConfirmOverwrite);
  EXPECT_EQ(f.State.LastSaveFile, "");
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);

  // A name without an extension gets ".nb3"; the next Save As starts there
  // and Save Game replaces it without asking.
  f.SaveAs(folder + "/slot");
  EXPECT_EQ(f.State.LastSaveFile, folder + "/slot.nb3");
  EXPECT_TRUE(fs::is_regular_file(folder + "/slot.nb3"));
  f.Platform.ClearLog();
  f.Platform.Answer("cancel");
  f.Game->RunMenu("mSaveAs");
  EXPECT_EQ(f.Platform.Log.at(0).Request.FileName, folder + "/slot.nb3");
  f.State.Steps = 1234;
  f.Platform.ClearLog();
  f.Game->RunMenu("mSave");
  EXPECT_TRUE(f.Platform.Log.empty());
  // Byte 48 holds Steps, so the new count shows that the file was really written again without a
  // dialog.
  EXPECT_EQ(I16At(ReadBytes(folder + "/slot.nb3"), 48), 1234);
}

// An existing folder is used under the name it has. The last check needs a file system that tells
// upper from lower case, as Linux ones usually do.
TEST(SaveAndLoad, TheSaveFolderIsFoundInAnyLetterCase) {
  SaveFixture f;
  fs::create_directories(f.Folder.Path / "SaveGame");
  f.Platform.Answer("cancel");
  f.Game->RunMenu("mopen");
  EXPECT_EQ(f.Platform.Log.at(0).Request.InitialFolder, f.Folder / "SaveGame");
  EXPECT_FALSE(fs::exists(f.Folder.Path / "savegame"));
}

// ---- refused files -------------------------------------------------------------

TEST(RefusedFiles, LeaveTheGameTheScreenAndTheLastSaveAsTheyWere) {
  SaveFixture f;
  const std::string last = f.Save("last.nb3");
  f.SaveAs(last);
  // The cases below rely on this count: actors 1 and 2 are checked, while slot 3 is unused and may
  // hold anything, even a room and kind of 0.
  ASSERT_EQ(f.State.ActorCount, 2);
  const std::string tower = f.State.TowerFile;
  const std::size_t t = f.State.TowerTitle.size();  // the title is the only tower text
  const std::size_t paths = PathsAt + t;
  // change alters the state before it is written, edit the finished bytes afterwards. Wrong tags,
  // wrong lengths and cut files need the second, since the serializer would not produce them.
  struct Case {
    const char* name;
    std::function<void(GameState&)> change;
    std::function<void(std::vector<uint8_t>&)> edit;
    std::string reason;  // "" when the file loads
  };
  // Fills at most slots 1 to 1000, so that a count of 1001 or -1 can be stored without writing
  // past the array. Each filled actor is valid, so only the count can be the reason for a refusal.
  const auto actors = [](int count) {
    return [count](GameState& g) {
      g.ActorCount = static_cast<int16_t>(count);
      for (int i = 1; i <= std::min(count, 1000); ++i) g.Actors[i] = {0, 0, 32, 32, 50, -1, 1, 15, 0, 0, 0, 0, 0, 1};
    };
  };
  const auto cut = [](std::size_t size) { return [size](std::vector<uint8_t>& b) { b.resize(size); }; };
  const auto ends = [](const char* block) { return std::string("The file ends early, in ") + block + "."; };
  // Checks depend on use: a bomb slot that is not active may have X 0 and room 0, and an inactive
  // boss may be 999 wide. The cuts land inside a block: 500 bytes into the actors is 15 whole
  // records of 32 and 20 bytes of the next. A tower path length of 32767 is allowed in itself and
  // fails only because the file is shorter.
  const Case cases[] = {
      // Each rule just outside its range, and at its edges.
      {"room 0", [](GameState& g) { g.CurRoom = 0; }, {}, "CurRoom is 0; it must be 1 to 100."},
      {"room 101", [](GameState& g) { g.CurRoom = 101; }, {}, "CurRoom is 101; it must be 1 to 100."},
      {"room 100", [](GameState& g) { g.CurRoom = 100; }, {}, ""},
      {"switch 2", [](GameState& g) { g.SwitchState = 2; }, {}, "SwitchState is 2; it must be 0 to 1."},
      {"1000 actors", actors(1000), {}, ""},
      {"1001 actors", actors(1001), {}, "ActorCount is 1001; it must be 0 to 1000."},
      {"-1 actors", actors(-1), {}, "ActorCount is -1; it must be 0 to 1000."},
      {"no actors", actors(0), {}, ""},
      {"kind 3", [](GameState& g) { g.Actors[2].Kind = 3; }, {}, "Actors(2).Kind is 3; it must be 1 or 2."},
      {"kind 0", [](GameState& g) { g.Actors[1].Kind = 0; }, {}, "Actors(1).Kind is 0; it must be 1 or 2."},
      {"unused actor", [](GameState& g) { g.Actors[3] = {}; }, {}, ""},
      {"actor room 0", [](GameState& g) { g.Actors[2].Room = 0; }, {}, "Actors(2).Room is 0; it must be 1 to 100."},
      {"actor room 101", [](GameState& g) { g.Actors[1].Room = 101; }, {},
       "Actors(1).Room is 101; it must be 1 to 100."},
      {"actor far off", [](GameState& g) { g.Actors[1].X = 32768; }, {},
       "Actors(1).X is 32768; it must be -32768 to 32767."},
      {"actor at the edge", [](GameState& g) { g.Actors[1].Y = -32768; }, {}, ""},
      {"actor too big", [](GameState& g) { g.Actors[2].W = 65; }, {}, "Actors(2).W is 65; it must be 0 to 64."},
      {"bomb at x 0", [](GameState& g) { g.BombList[7] = {0, 5, 4, 0, 15, -1, 1}; }, {},
       "BombList(7).X is 0; it must be 1 to 10."},
      {"bomb at y 11", [](GameState& g) { g.BombList[0] = {10, 11, 4, 0, 15, -1, 1}; }, {},
       "BombList(0).Y is 11; it must be 1 to 10."},
      {"bomb in room 0", [](GameState& g) { g.BombList[100] = {1, 1, 4, 0, 15, 1, 0}; }, {},
       "BombList(100).Room is 0; it must be 1 to 100."},
      {"bombs at the edges", [](GameState& g) { g.BombList[3] = {10, 1, 4, 0, 15, -1, 100}; }, {}, ""},
      {"free slot", [](GameState& g) { g.BombList[5] = {0, 0, 0, 0, 0, 0, 0}; }, {}, ""},
      {"boss in room 0", [](GameState& g) { g.Mecha = {128, -64, 64, 64, 0, -1, 50, 0, 0, 0, 1, 1, 20, 0}; }, {},
       "Mecha.Room is 0; it must be 1 to 100."},
      {"boss too big", [](GameState& g) { g.Mecha = {128, -64, 65, 64, 3, -1, 50, 0, 0, 0, 1, 1, 20, 0}; }, {},
       "Mecha.W is 65; it must be 0 to 64."},
      {"boss gone", [](GameState& g) { g.Mecha = {99999, 0, 999, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }, {}, ""},
      {"hero far off", [](GameState& g) { g.HeroX = -32769; }, {}, "HeroX is -32769; it must be -32768 to 32767."},
      {"hero too small", [](GameState& g) { g.HeroH = -1; }, {}, "HeroH is -1; it must be 0 to 64."},
      // What the rules tolerate loads.
      {"tolerated values",
       [](GameState& g) {
         // None of these members has a range in the check, so odd values load: tile 200, an exit
         // to 255, start room 0, frame 99, direction 7 and pose 42.
         g.RoomMap(2, 2, 1) = 200;
         g.Rooms[1].ExitLeft = 255;
         g.StartRoom = 0;
         g.Actors[1].Frame = 99;
         g.Actors[2].Dir = 7;
         g.HeroPose = 42;
       },
       {}, ""},
      // The two paths.
      {"tower tag", {}, [&](std::vector<uint8_t>& b) { PutI16(b, paths, 7); },
       "The tower path's type tag is 7; it must be 8."},
      {"tower length", {}, [&](std::vector<uint8_t>& b) { PutI16(b, paths + 2, -1); },
       "The tower path's length is -1; it must be 0 to 32767."},
      {"music tag", {}, [&](std::vector<uint8_t>& b) { PutI16(b, paths + 4 + tower.size(), 0); },
       "The music file name's type tag is 0; it must be 8."},
      {"tower length past the end", {}, [&](std::vector<uint8_t>& b) { PutI16(b, paths + 2, 32767); },
       "The file ends early, in the tower path."},
      // A file cut in each block.
      {"empty file", {}, cut(0), "The file is empty."},
      {"cut in the hero", {}, cut(30), ends("the hero")},
      {"cut in the counters", {}, cut(53), ends("the game's counters")},
      {"cut in the tower", {}, cut(400), ends("the tower")},
      {"cut in the room map", {}, cut(RoomMapAt + t + 9), ends("the room map")},
      {"cut in the switch map", {}, cut(SwitchMapAt + t + 9999), ends("the switch map")},
      {"cut in the bombs", {}, cut(BombsAt + t + 20), ends("the bombs")},
      {"cut in the actor count", {}, cut(ActorCountAt + t + 1), ends("the actor count")},
      {"cut in the actors", {}, cut(ActorsAt + t + 500), ends("the actors")},
      {"cut in the boss", {}, cut(MechaAt + t + 31), ends("the boss")},
      {"cut in the tower path", {}, cut(paths + 6), ends("the tower path")},
      {"cut in the music tag", {}, cut(paths + 4 + tower.size() + 1), ends("the music file name")},
      {"cut in the music name", {}, cut(paths + 8 + tower.size() + 3), ends("the music file name")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = f.WriteSave(std::string(c.name) + ".nb3", c.change);
    if (c.edit) {
      auto bytes = ReadBytes(path);
      c.edit(bytes);
      WriteBytes(path, bytes);
    }
    const auto before = f.Copy();
    const Image screen = f.Screen();
    // An empty panel beforehand lets the last check show that a refused load puts no message
    // there.
    f.Game->panel.HideMessage();
    f.Platform.ClearLog();
    f.Open(path);
    EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
    if (c.reason.empty()) {
      EXPECT_TRUE(f.Messages().empty());
      EXPECT_EQ(f.Shown(), "Saved Game Loaded.");
      EXPECT_EQ(f.State.LastSaveFile, path);
      // Needed after each load that succeeds: otherwise later cases would start from, say, a game
      // with 1000 actors, and the last save would no longer be the one they compare with.
      f.Open(last);  // back to the game the next case starts from
      continue;
    }
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Nibbet 3 could not open the file " + path + ".\r" + c.reason});
    ExpectSameGame(*before, f.State);
    EXPECT_EQ(f.State.LastSaveFile, last);
    EXPECT_EQ(f.Screen().Pixels, screen.Pixels);
    EXPECT_EQ(f.Shown(), "");
  }
}

TEST(RefusedFiles, AMissingFileAndAFolderAreNamedAndChangeNothing) {
  SaveFixture f;
  const auto before = f.Copy();
  fs::create_directories(f.Folder.Path / "savegame/folder.nb3");
  const std::pair<std::string, std::string> cases[] = {
      {f.Save("missing.nb3"), "The file cannot be read: No such file or directory."},
      {f.Save("folder.nb3"), "The file cannot be read: Is a directory."},
  };
  for (const auto& [path, reason] : cases) {
    f.Platform.ClearLog();
    f.Open(path);
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Nibbet 3 could not open the file " + path + ".\r" + reason});
    ExpectSameGame(*before, f.State, path);
  }
}

TEST(RefusedFiles, AnotherVersionIsToldAsSuchAndKeepsTheGame) {
  SaveFixture f;
  // Another layout may hold anything after the version; it is told apart.
  const std::string path = f.WriteSave("v2.nb3", [](GameState& g) {
    // Room 0 and the 20000 bytes cut off below would each be refused with a message of their own.
    // The version message has to win over both, so the version must be looked at before the other
    // rules and before the end of the file is missed.
    g.FileVersion = 2;
    g.CurRoom = 0;
  });
  auto bytes = ReadBytes(path);
  bytes.resize(bytes.size() - 20000);
  WriteBytes(path, bytes);
  const auto before = f.Copy();
  f.Open(path);
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"This file is incompatible with the current version of Nibbet 3."});
  ExpectSameGame(*before, f.State);
  EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
}

// ---- writing -------------------------------------------------------------------

TEST(SafeSaving, AFailedSaveKeepsTheOldFileAndSaysSo) {
  SaveFixture f;
  const std::vector<uint8_t> previous(700, 0x5A);
  struct Case {
    const char* name;
    std::string file;
    std::optional<ReplaceStep> fail;
    const char* reason;  // the message's second line
  };
  const Case cases[] = {
      {"temporary file", "a.nb3", ReplaceStep::Create, "Input/output error"},
      {"write", "b.nb3", ReplaceStep::Write, "Input/output error"},
      {"fsync", "c.nb3", ReplaceStep::Sync, "Input/output error"},
      {"rename", "d.nb3", ReplaceStep::Rename, "Input/output error"},
      {"read-only file", "e.nb3", std::nullopt, "Permission denied"},
      {"missing folder", "gone/f.nb3", std::nullopt, "No such file or directory"},
  };
  for (const bool asSaveGame : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (asSaveGame ? " (Save Game)" : " (Save As)"));
      const std::string path = f.Save(c.file);
      // A name with a slash lies in a folder that doesn't exist, so there is no old file to keep,
      // and none may appear.
      const bool exists = c.file.find('/') == std::string::npos;
      if (exists) {
        fs::create_directories(fs::path(path).parent_path());
        // In the first round the file isn't there yet and this call fails, which is of no
        // interest. In the second it undoes the read-only case, so that the old contents can be
        // written again.
        std::error_code ec;  // writable again after the round before
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        WriteBytes(path, previous);
      }
      // Replacing a file by a rename needs write permission on the folder, not on the file, so a
      // save has to notice a read-only file by itself. The name is wrapped in a string because
      // comparing two char pointers would compare addresses.
      if (std::string(c.name) == "read-only file") fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
      // Called with the step about to be taken: an error makes that step fail, an empty code lets
      // it go on. It holds references to this round's variables and so is cleared again before the
      // round ends.
      ReplaceFileFault = [&](ReplaceStep step) {
        return c.fail && step == *c.fail ? std::error_code(EIO, std::generic_category()) : std::error_code();
      };
      // Save Game writes to the last save, so that must be the path under test. For Save As it is
      // another name, which a failed save must leave in place.
      f.State.LastSaveFile = asSaveGame ? path : "/before.nb3";
      f.Game->panel.HideMessage();
      f.Platform.ClearLog();
      if (asSaveGame)
        f.Game->RunMenu("mSave");
      else
        f.SaveAs(path);
      ReplaceFileFault = nullptr;
      EXPECT_EQ(f.Messages(),
                std::vector<std::string>{"Nibbet 3 could not save the file " + path + ".\r" + c.reason});
      EXPECT_NE(f.Shown(), "Game Saved.");
      EXPECT_EQ(f.State.LastSaveFile, asSaveGame ? path : "/before.nb3");
      EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
      if (exists) {
        EXPECT_EQ(ReadBytes(path), previous);
      } else {
        EXPECT_FALSE(fs::exists(path));
      }
    }
  }
  // A save that failed halfway must also clear up after itself; the search is for names that begin
  // with a dot.
  for (const auto& entry : fs::recursive_directory_iterator(f.Folder.Path / "savegame"))
    EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left: " << entry.path();
}

// ---- music ---------------------------------------------------------------------

TEST(SavedMusic, TheStoredNameFindsItsSongHereOrNone) {
  SaveFixture f;
  // Both files exist, so when the cases below find no song for them it is not because they are
  // missing.
  WriteBytes(f.Folder / "secret.mid", {});
  WriteBytes(f.Folder / "Song5.mid", {});
  const std::string here = f.Folder.Path.string();
  const std::string calm = JoinPath(here, "midi/calm.mid");
  // A stored path counts mainly for its last part: with either kind of slash and in any letter
  // case it finds the song of that name here, even when the save came from another folder.
  // Song2.mid is found beside the program, but Song5.mid and a path that climbs out of the midi
  // folder are not, and a path that ends in a slash names nothing.
  const std::pair<std::string, std::string> cases[] = {
      {calm, calm},
      {here + "/MIDI/Calm.mid", calm},
      {here + "/Song2.mid", here + "/Song2.mid"},
      {"C:\\Games\\Nibbet 3\\midi\\storm.mid", JoinPath(here, "midi/storm.mid")},
      {"/another/install/midi/calm.mid", calm},
      {"calm.mid", calm},
      {here + "/midi/../secret.mid", ""},
      {here + "/Song5.mid", ""},
      {here + "/midi/gone.mid", ""},
      {"/etc/passwd", ""},
      {"*NONE*", ""},
      {"", ""},
      {"C:\\midi\\", ""},
  };
  for (const auto& [stored, expected] : cases) EXPECT_EQ(f.Game->saves.MusicFromSave(stored), expected) << stored;
}

TEST(SavedMusic, ALoadSwitchesTheSongOnlyWhenItDiffers) {
  SaveFixture f;
  FakeMusicDevice& tunes = f.Platform.MusicDeviceFake;
  const std::string calm = JoinPath(f.Folder.Path.string(), "midi/calm.mid");
  const std::string storm = JoinPath(f.Folder.Path.string(), "midi/storm.mid");
  const std::string none = f.Save("none.nb3");
  f.SaveAs(none);  // no music open: "*NONE*"
  const auto bytes = ReadBytes(none);
  EXPECT_EQ(std::string(bytes.end() - 6, bytes.end()), "*NONE*");
  f.Game->sound.SwitchFile(calm);
  const std::string withCalm = f.Save("calm.nb3");
  f.SaveAs(withCalm);

  struct Case {
    const char* name;
    std::string playing;
    bool musicOn;
    std::string path;
    std::vector<std::string> commands;
  };
  // With music off the song is exchanged without Stop or Play. The same song gets no command at
  // all, so it isn't started again from the beginning. A save without a song closes the device and
  // opens nothing; Play is still sent then, but nothing plays.
  const Case cases[] = {
      {"another song, music on", storm, true, withCalm, {"Stop", "Prev", "close", "open " + calm, "Play"}},
      {"another song, music off", storm, false, withCalm, {"close", "open " + calm}},
      {"the same song", calm, true, withCalm, {}},
      {"no song", calm, true, none, {"Stop", "Prev", "close", "Play"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.Game->sound.SwitchFile(c.playing);
    // The menu command toggles, so it runs only when the setting is not yet the wanted one.
    if (f.Game->Checked("mmusic") != c.musicOn) f.Game->RunMenu("mmusic");
    // Drops the commands that the preparation sent, leaving those of the load.
    tunes.Commands.clear();
    f.Open(c.path);
    EXPECT_EQ(tunes.Commands, c.commands);
    EXPECT_EQ(tunes.FileName(), c.path == none ? "" : calm);
    EXPECT_EQ(tunes.Playing(), c.musicOn && c.path != none);
  }
}

// ---- the death question --------------------------------------------------------

TEST(DeathQuestion, YesLoadsTheLastSaveAndAFileThatCannotLoadStartsOver) {
  struct Case {
    const char* name;
    const char* answer;
    std::function<void(GameState&)> change;
    std::string reason;    // why the file is refused, when it is damaged
    bool otherVersion;
    const char* title;     // the tower played afterwards
    int life;
  };
  // Title and life together show what happened. Life 4 comes from the save. Life 10 with "Save
  // Tower" is a restart of the tower being played, after a no or a save of another version. Life
  // 10 with "Start" is a new game on the start tower, after a damaged save.
  const Case cases[] = {
      {"yes", "yes", {}, "", false, "Save Tower", 4},
      {"no", "no", {}, "", false, "Save Tower", 10},
      {"damaged", "yes", [](GameState& g) { g.CurRoom = 0; }, "CurRoom is 0; it must be 1 to 100.", false, "Start", 10},
      {"other version", "yes", [](GameState& g) { g.FileVersion = 4; }, "", true, "Save Tower", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFixture f;
    // The tower on disk is another than the one played: New Game starts on it.
    f.State.Life = 4;
    // Set before the save is written, so the file names this tower too and carries life 4.
    f.State.TowerFile = f.Folder / "towers/played.nbt";
    WriteTowerSource(f.State.TowerFile, StartTower);
    const std::string path = f.WriteSave("last.nb3", c.change);
    WriteTower(f.Folder / "towers/start.nbt", "Start");
    f.State.LastSaveFile = path;
    // Only now does the hero die, after the save has been made with life 4.
    f.State.Life = 0;
    f.Platform.ClearLog();
    f.Platform.Answer(c.answer);
    // True for each answer and each kind of file: the caller learns that the hero died, whatever
    // was loaded or restarted.
    EXPECT_TRUE(f.Game->damage.CheckDeath());
    std::vector<std::string> boxes = {"Load last saved game? " + path + " ?"};
    if (!c.reason.empty()) boxes.push_back("Nibbet 3 could not open the file " + path + ".\r" + c.reason);
    if (c.otherVersion) boxes.push_back("This file is incompatible with the current version of Nibbet 3.");
    EXPECT_EQ(f.Messages(), boxes);
    EXPECT_EQ(f.State.TowerTitle, c.title);
    EXPECT_EQ(f.State.Life, c.life);
    EXPECT_EQ(f.State.LastSaveFile, path);
    EXPECT_EQ(f.Platform.Pointer, PointerShape::Normal);
  }
}

TEST(DeathQuestion, AWalkIntoADeadlyHoleStopsWithTheLoadOrTheRestart) {
  for (const char* answer : {"yes", "no"}) {
    SCOPED_TRACE(answer);
    SaveFixture f;
    WriteTowerSource(f.Folder / "towers/start.nbt", R"(title "Hole"
startRoom 1
room 1
tags 4
|##########|
|#........#|
|#........#|
|#........#|
|#.@.._...#|
|#........#|
|#........#|
|#........#|
|#........#|
|##########|
)");
    // The fixture has already started on its own tower, so the one just written has to be read by
    // a restart.
    f.Game->RunMenu("mnew");
    f.SaveAs(f.Save("hole.nb3"));
    // The save and the restart both put the hero back here, so one value serves for either answer.
    const int32_t startX = f.State.HeroX;
    // The player walks right into the hole and lets go of the key while the
    // question has the keyboard: the game never hears the key come up.
    f.Platform.ClearLog();
    f.Platform.Answer(answer);
    f.Game->Form_KeyDown(Vk::Right, 0);
    // Runs on well after the question. If the key still counted as held, the hero would walk on
    // from his start, and could fall into the hole and be asked a second time.
    f.Platform.RunFor(3000);
    EXPECT_EQ(f.Platform.Texts("msgbox").size(), 1u);
    EXPECT_EQ(f.State.HeroX, startX);
    EXPECT_EQ(f.State.Life, 10);
  }
}

}  // namespace
}  // namespace nibbet::test

// Start-up with custom tile pictures: the game built, its start tower read
// and every picture loaded, as the headless runner starts it (all but the
// window), with the pictures decoded as the game decodes them. A tower that
// names no custom picture (pictures:0) against the same tower naming one
// for each of the 36 tile kinds that can have one, each at the size cap
// (256 x 256) and each a different file of noise as Qt writes it
// (pictures:1), and once more with all 36 names on one such file
// (pictures:2). A tile with a picture of its own is not given its built-in
// one, so the tower without pictures builds 36 tiles the others do not;
// "decoded" counts the pictures loaded per start-up.
//
// Without its window the game starts in about a millisecond, less than
// reading 36 files of 200 KB takes, so the target on start-up (with every
// picture at the cap within 10 % of none) is measured with the window, by
// bench/custom_pictures_startup.sh; this shows what the pictures cost.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/HeadlessRunner.h"
#include "qt/Pictures.h"
#include "state/TowerFile.h"

namespace fs = std::filesystem;

namespace {

using namespace nibbet;

enum class Pictures { None, EachAtTheCap, OneAtTheCap };

// A program folder with the built game's start tower, PICS full of pictures
// at the cap, and the start tower again naming them.
class PictureFolder {
 public:
  PictureFolder() {
    folder_ = fs::temp_directory_path() / ("nibbet3-pictures-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "towers");
    fs::create_directories(folder_ / "PICS");
    const std::string start = std::string(NIBBET3_GAME_DIR) + "/towers/start.nbt";
    fs::copy_file(start, folder_ / "towers" / "start.nbt", fs::copy_options::overwrite_existing);

    std::mt19937 noise(3);
    for (int code = 0; code < Tile::PictureCount; ++code) {
      QImage picture(MaxPictureSide, MaxPictureSide, QImage::Format_RGB32);
      for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) line[x] = 0xFF000000u | (noise() & 0xFFFFFFu);
      }
      picture.save(QString::fromStdString((folder_ / "PICS" / Name(code)).string()), "PNG");
    }

    std::vector<uint8_t> bytes;
    TileMap map;
    TowerInfo info;
    if (ReadFileBytes(start, bytes) || !ParseTower(bytes, map, info)) throw std::runtime_error("no start tower");
    WriteTower("none.nbt", map, info);
    for (int code = 0; code < Tile::PictureCount; ++code) info.NewGraphics[code] = Name(code);
    WriteTower("each.nbt", map, info);
    for (int code = 0; code < Tile::PictureCount; ++code) info.NewGraphics[code] = Name(0);
    WriteTower("one.nbt", map, info);
  }
  ~PictureFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  std::string Folder() const { return folder_.string(); }
  std::string Tower(Pictures pictures) const {
    const char* name = pictures == Pictures::None ? "none.nbt" : pictures == Pictures::EachAtTheCap ? "each.nbt" : "one.nbt";
    return (folder_ / "towers" / name).string();
  }

 private:
  static std::string Name(int code) { return "tile" + std::to_string(code) + ".png"; }
  void WriteTower(const char* name, const TileMap& map, const TowerInfo& info) const {
    const auto bytes = SerializeTower(map, info);
    std::ofstream(folder_ / "towers" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path folder_;
};

void BM_StartUpWithCustomPictures(benchmark::State& state) {
  static const PictureFolder folder;
  HeadlessOptions options;
  options.ProgramFolder = folder.Folder();
  options.CommandLine = folder.Tower(static_cast<Pictures>(state.range(0)));
  // Counts the pictures that came through, to show they were all loaded.
  int64_t decoded = 0;
  options.DecodePicture = [&decoded](const std::string& path) {
    auto picture = DecodeTilePicture(path);
    if (picture) ++decoded;
    return picture;
  };
  options.ScriptPath = "startup";
  for (auto _ : state) {
    std::istringstream script;
    std::ostringstream out, err;
    if (RunHeadlessScript(options, script, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  state.counters["decoded"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpWithCustomPictures)
    ->ArgName("pictures")
    ->Arg(static_cast<int>(Pictures::None))
    ->Arg(static_cast<int>(Pictures::EachAtTheCap))
    ->Arg(static_cast<int>(Pictures::OneAtTheCap))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The heap keeps what is given back to it, so that every start-up finds
  // it as the one before did: the figures are then the work, not whether
  // the allocator's top happened to be given back to the system and has to
  // be touched page by page again (hundreds of page faults a start-up).
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

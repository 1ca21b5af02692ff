// The tower book's rows for 100 towers of the player's own, all played: the
// folders listed, each file read, keyed by its SHA-256 and its rooms in use
// counted, as each opening of the book does it. The window's first paint on
// top of this is measured by the Qt benchmark (bench/qt/tower_book_bench.cpp).

#include <benchmark/benchmark.h>

#include "TowerBookFolder.h"
#include "game/TowerBook.h"

namespace {

using namespace nibbet;

void BM_TowerBookRows(benchmark::State& state) {
  static const bench::TowerBookFolder folder;
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto book = TowerBookRows(folder.Program(), folder.Data(), folder.Records());
    rows = book.size();
    benchmark::DoNotOptimize(book.data());
  }
  if (rows != bench::TowerBookFolder::Towers + 1) state.SkipWithError("a tower is missing from the book");
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TowerBookRows)->Unit(benchmark::kMillisecond);

}  // namespace

// The cost of the level check players get: `zentrik --check-levels` on the shipped set
// must end in well under two seconds, and the editor's check of one level, played a
// launch row at a time between keys, within a second of a change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "flow/sprites.h"
#include "host/headless/headless_host.h"
#include "levelcheck/level_check.h"
#include "levels/level_set.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

std::vector<std::string> ShippedLevels() {
  return ReadLevelSetFile(ZENTRIK_SOURCE_DIR "/data/Zentrik.dat").reading.records;
}

struct CheckMachine {
  CheckMachine() { FillSpriteBanks(sprites); }
  HeadlessHost host;
  MachineScope machine{host};
  SpriteSet sprites;
};

// The perfect bat from the nine launch rows over every level of the shipped set.
void BM_CheckShippedLevels(benchmark::State& state) {
  CheckMachine check;
  const std::vector<std::string> records = ShippedLevels();
  for (auto _ : state) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      ClearingCheck level(check.sprites, static_cast<int>(i) + 1, records[i]);
      while (!level.Done()) level.PlayNextRow();
      benchmark::DoNotOptimize(level.Report().clearable);
    }
  }
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

// The steps the editor takes between two keys: one launch row of a level. The time is
// that of all 450 rows of the shipped set; the counter is the slowest row's, in ms.
void BM_LaunchRowSteps(benchmark::State& state) {
  CheckMachine check;
  const std::vector<std::string> records = ShippedLevels();
  double slowestMs = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      ClearingCheck level(check.sprites, static_cast<int>(i) + 1, records[i]);
      while (!level.Done()) {
        const auto start = std::chrono::steady_clock::now();
        level.PlayNextRow();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        slowestMs = std::max(slowestMs, took.count());
      }
    }
  }
  state.counters["slowest_row_ms"] = slowestMs;
}
BENCHMARK(BM_LaunchRowSteps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zentrik

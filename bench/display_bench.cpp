// The cost of the display's drawing operations, which must stay far below one tone step
// (about 1.7 ms): the play loop draws a few dozen pictures and lines between two pauses.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace zentrik {
namespace {

// A machine in Graphics16 with the main window, as the game draws.
struct GameScreen {
  GameScreen() {
    SetScreen(Graphics16, 0, 0);
    SetWindow(1, 1, 320, 200);
  }
  // Must stay above machine: members are built in the order they are declared, and machine is
  // built from host. Both exist before the constructor's body makes its first display call.
  HeadlessHost host;
  MachineScope machine{host};
};

void BM_PutImage16x16(benchmark::State& state) {
  GameScreen screen;
  for (int i = 0; i < 16; ++i) {
    // Each row holds all 16 colours, shifted by one from the row above it.
    for (int j = 0; j < 16; ++j) PlotPixel(1 + j, 1 + i, (i + j) % 16);
  }
  std::array<std::uint32_t, 33> block{};
  CaptureImage(1, 1, 16, 16, block, 0);
  const PutMode mode = state.range(0) == 0 ? Replace : Xor;
  int x = 1;
  for (auto _ : state) {
    PutImage(x, 100, block, 0, mode);
    // x runs from 1 to 300 and wraps, so the picture's last column, x + 15, reaches 315 at most
    // and stays within the 320 columns.
    x = x == 300 ? 1 : x + 1;
  }
}
BENCHMARK(BM_PutImage16x16)->Arg(0)->Arg(1)->ArgNames({"xor"});

void BM_DrawLine320(benchmark::State& state) {
  GameScreen screen;
  int colour = 0;
  for (auto _ : state) {
    DrawLine(1, 1, 320, 200, colour);  // 320 columns: the longest diagonal
    colour = (colour + 1) & 15;
  }
}
BENCHMARK(BM_DrawLine320);

void BM_FillBoxFullScreen(benchmark::State& state) {
  GameScreen screen;
  int colour = 0;
  for (auto _ : state) {
    FillBox(1, 1, 320, 200, colour);
    colour = (colour + 1) & 15;
  }
}
BENCHMARK(BM_FillBoxFullScreen);

void BM_ClearPage(benchmark::State& state) {
  GameScreen screen;
  for (auto _ : state) {
    ClearPage();
    // Counts as a use of all memory, so the compiler must carry out the writes before it.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearPage);

void BM_PrintTextFullPage(benchmark::State& state) {
  GameScreen screen;
  std::string line;
  // 40 different characters, 0x80 to 0xA7, one for each text column of a row.
  for (int k = 0; k < 40; ++k) line += static_cast<char>(0x80 + k);
  for (auto _ : state) {
    for (int row = 1; row <= 25; ++row) {
      SetCursor(row, 1);
      PrintText(line, sameLine);
    }
  }
  // 25 rows of 40 characters are 1000 items an iteration, which makes the reported rate one of
  // characters.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PrintTextFullPage);

void BM_FrameToRgb(benchmark::State& state) {
  GameScreen screen;
  // The lines turn from one diagonal (k = 0) to the other (k = 199: from 1, 200 to 320, 1),
  // filling the page with mixed colours.
  for (int k = 0; k < 200; ++k) DrawLine(1, 1 + k, 320, 200 - k, k % 16);
  auto frame = std::make_unique<PresentedFrame>();
  // Taken once, before the loop, so that only the conversion is timed.
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(640 * 200);
  for (auto _ : state) {
    FrameToRgb(*frame, rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_FrameToRgb);

void BM_SnapshotVisible(benchmark::State& state) {
  GameScreen screen;
  auto frame = std::make_unique<PresentedFrame>();
  for (auto _ : state) {
    SnapshotVisible(*frame);
    benchmark::DoNotOptimize(frame->pixels.data());
  }
}
BENCHMARK(BM_SnapshotVisible);

}  // namespace
}  // namespace zentrik

#include "screens/wipe.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace zentrik {
namespace {

inline constexpr int wipeColumns = 20;
inline constexpr int wipeSteps = 28;
inline constexpr int stripsPerColumn = 8;
// The stage a column stops at once its eighth strip is copied.
inline constexpr int wipeDone = stripsPerColumn + 1;

using WipeStages = std::array<int, wipeColumns + 1>;
// Room for one captured strip: 2 pixels by 199 rows take 200 words.
using StripImage = std::array<std::uint32_t, 257>;

void AdvanceWipeStages(WipeStages& wipeStage) {
  for (int c = 1; c <= wipeColumns; ++c) {
    if (wipeStage[c] < wipeDone) ++wipeStage[c];
  }
}

// Copies the k-th 2-pixel strip of every column that is under way from page 1 to page 0.
void CopyWipeStrips(const WipeStages& wipeStage, StripImage& stripImage) {
  for (int c = 1; c <= wipeColumns; ++c) {
    const int k = wipeStage[c];
    if (k < 1 || k > stripsPerColumn) continue;
    const int x = 2 * k + 16 * (c - 1) - 1;
    SetScreen(Graphics16, 1, 0);
    CaptureImage(x, 1, x + 1, 199, stripImage, 1);
    SetScreen(Graphics16, 0, 0);
    PutImage(x, 1, stripImage, 1, Replace);
  }
}

}  // namespace

void ColumnWipe() {
  SetWindow(1, 1, 320, 200);
  SetScreen(Graphics16, 0, 0);
  DrawLine(1, 200, 320, 200, 0);
  WipeStages wipeStage{};
  StripImage stripImage{};
  for (int c = 1; c <= wipeColumns; ++c) wipeStage[c] = -c;
  for (int step = 1; step <= wipeSteps; ++step) {
    AdvanceWipeStages(wipeStage);
    CopyWipeStrips(wipeStage, stripImage);
    // Entry 0 already shows black: the setting is only the pause between steps.
    SetPaletteEntry(0, 0);
  }
}

void ExitScreen() {
  SetScreen(Text80, 0, 0);
  SetColour(7, 0);
  ClearPage();
  constexpr std::array<std::string_view, 3> exitLines = {
      "Zentrik"_cp,
      "Игру для вас сделала команда Zentrik."_cp,
      "Спасибо за игру! До новых встреч."_cp,
  };
  // A window closes when the program ends; the terminal keeps the lines.
  std::string terminalText;
  for (const std::string_view line : exitLines) {
    PrintText(line, lineEnd);
    terminalText += Utf8FromCp866(line);
    terminalText += '\n';
  }
  std::fputs(terminalText.c_str(), stdout);
  std::fflush(stdout);
  throw ProgramExit{0};
}

}  // namespace zentrik

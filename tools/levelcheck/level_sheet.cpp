/*
 * Draws each level through the checker, then reads the visible screen back to make the pictures.
 * The screen is the shared state: a level is drawn, saved as its own PNG if wanted, then labelled
 * and copied into its tile of the sheet in memory. The sheet is written only after the last level,
 * so a failed level picture leaves no sheet.
 */
#include "level_sheet.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/png/png_writer.h"
#include "platform/display.h"
#include "platform/text.h"

namespace zentrik {
namespace {

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
// A sheet tile: the field with its frame and the two label rows above it, screen
// columns 47..254 (the frame's left edge to just past column 13) and rows 0..199.
constexpr int tileLeft = 47;
constexpr int tileTop = 0;
constexpr std::size_t labelWidth = 26;  // characters of a label row within the tile
constexpr int tileWidth = 208;
constexpr int tileHeight = screenHeight - tileTop;
constexpr int sheetColumns = 10;
constexpr int gap = 4;
constexpr std::uint32_t gapColour = 0x303030;

// The label of a tile: the level's number and title where the status line stands; a
// title too long for one row goes on in the row above, broken at a blank.
void LabelLevel(int level, const std::string& title) {
  FillBox(1, 177, 320, 200, 0);
  SetColour(15);
  const std::string label = std::to_string(level) + " " + title;
  std::string first, second = label;
  if (label.size() > labelWidth) {
    // The search starts at index 26, one past the row, because a blank there still leaves a full
    // row of 26 characters before it.
    std::size_t cut = label.rfind(' ', labelWidth);
    if (cut == std::string::npos || cut == 0) cut = labelWidth;
    first = label.substr(0, cut);
    // Skips the blank at the break so that the second row does not start with it; whatever exceeds
    // that row is cut off.
    second = label.substr(cut + (label[cut] == ' ' ? 1 : 0));
    if (second.size() > labelWidth) second.resize(labelWidth);
  }
  if (!first.empty()) {
    SetCursor(1, 7);
    PrintText(first, lineEnd);
  }
  SetCursor(2, 7);
  PrintText(second, lineEnd);
}

// CopyTile indexes the result with screenWidth, so the frame has to be 320 pixels wide and at
// least 200 high.
std::vector<std::uint32_t> VisibleRgb() {
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(frame->width) * frame->height);
  FrameToRgb(*frame, rgb.data());
  return rgb;
}

void CopyTile(const std::vector<std::uint32_t>& screen, std::vector<std::uint32_t>& sheet,
              int sheetWidth, int index) {
  // Tiles run left to right, then down: index 13 is column 3 of row 1, so x0 = 4 + 3 * 212 = 640
  // and y0 = 4 + 1 * 204 = 208.
  const int x0 = gap + (index % sheetColumns) * (tileWidth + gap);
  const int y0 = gap + (index / sheetColumns) * (tileHeight + gap);
  for (int y = 0; y < tileHeight; ++y) {
    for (int x = 0; x < tileWidth; ++x) {
      sheet[static_cast<std::size_t>(y0 + y) * sheetWidth + x0 + x] =
          screen[static_cast<std::size_t>(tileTop + y) * screenWidth + tileLeft + x];
    }
  }
}

}  // namespace

bool WriteLevelPictures(LevelChecker& checker, const std::vector<std::string>& records,
                        const std::vector<std::string>& titles, const std::string& pngDir,
                        const std::string& sheetPath) {
  const int count = static_cast<int>(records.size());
  // Rounds up so that a part-filled last row gets its space: 41 levels need 5 rows, 40 need 4.
  const int sheetRows = (count + sheetColumns - 1) / sheetColumns;
  const int sheetWidth = gap + sheetColumns * (tileWidth + gap);
  const int sheetHeight = gap + sheetRows * (tileHeight + gap);
  // Filled with the gap colour first, which leaves the borders and any unused tiles of the last
  // row in it.
  std::vector<std::uint32_t> sheet(static_cast<std::size_t>(sheetWidth) * sheetHeight, gapColour);
  if (!pngDir.empty()) std::filesystem::create_directories(pngDir);
  for (int i = 0; i < count; ++i) {
    checker.DrawLevel(records[i]);
    if (!pngDir.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "level_%02d.png", i + 1);
      const std::string path = (std::filesystem::path(pngDir) / name).string();
      if (!WriteVisiblePng(path)) {
        std::fprintf(stderr, "levelcheck: cannot write %s\n", path.c_str());
        return false;
      }
    }
    const std::string title = i < static_cast<int>(titles.size()) ? titles[i] : "";
    // Must follow the PNG above, since the label overwrites part of the screen that the level's
    // own picture should show. Levels beyond the end of the titles get their number alone.
    LabelLevel(i + 1, title);
    CopyTile(VisibleRgb(), sheet, sheetWidth, i);
  }
  if (!sheetPath.empty() && count > 0) {
    if (!WritePng(sheetPath, sheet.data(), sheetWidth, sheetHeight)) {
      std::fprintf(stderr, "levelcheck: cannot write %s\n", sheetPath.c_str());
      return false;
    }
    std::printf("contact sheet: %s (%d x %d)\n", sheetPath.c_str(), sheetWidth, sheetHeight);
  }
  return true;
}

}  // namespace zentrik

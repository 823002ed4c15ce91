#pragma once
// Helpers for the screen tests: a headless host that reports its waits, page pictures,
// and a text-cell oracle that compares a screen row with the same text printed afresh.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/host.h"
#include "platform/text.h"

namespace zentrik::testing {

// The headless host, with a look at the machine at every tone wait and every frame wait.
class RecordingHost final : public Host {
 public:
  HeadlessHost inner;
  std::function<void()> onSleep;  // after a tone wait has moved time on
  std::function<void()> onFrame;  // after a palette setting's frame wait
  int frameWaits = 0;

  std::int64_t NowNs() override { return inner.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override {
    inner.SleepUntilNs(timeNs);
    if (onSleep) onSleep();
  }
  void WaitNextFrame() override {
    inner.WaitNextFrame();
    ++frameWaits;
    if (onFrame) onFrame();
  }
  void IdleForKey(bool pollingOnly) override { inner.IdleForKey(pollingOnly); }
  bool QuitRequested() override { return inner.QuitRequested(); }
};

using Picture = std::vector<std::uint8_t>;

inline Picture PagePicture(int page) {
  const auto attributes = PageAttributes(page);
  return Picture(attributes.begin(), attributes.end());
}

// A play-screen stand-in on page 0: every attribute 1..15 in stripes and blocks, so that
// any change shows. Leaves Graphics16 with page 0 active and shown and the main window.
inline void DrawTestPicture(int page) {
  SetScreen(Graphics16, page, page);
  SetWindow(1, 1, 320, 200);
  for (int x = 1; x <= 320; ++x) DrawLine(x, 1, x, 200, 1 + (x * 7) % 15);
  for (int y = 1; y <= 200; y += 9) DrawLine(1, y, 320, y, 1 + (y % 15));
  SetScreen(Graphics16, 0, 0);
}

// The pixels of text cell (row, column) of a page, 64 attributes, row by row.
inline Picture CellPixels(int page, int row, int column) {
  Picture cell;
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      cell.push_back(static_cast<std::uint8_t>(
          PageAttribute(page, 8 * (column - 1) + dx, 8 * (row - 1) + dy)));
    }
  }
  return cell;
}

// True when a row of the active page shows `text` in `colour` at `column` exactly as a
// fresh print of it looks; pixels of attribute `ignored` on the page are not compared
// (the game-over dots). Prints on page 1 as scratch, over those cells, and restores the
// page selection and the colour.
inline bool RowShowsText(int page, int row, int column, std::string_view text, int colour,
                         int ignored = -1) {
  const int active = ActivePage();
  const int visible = VisiblePage();
  std::vector<Picture> shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    shown.push_back(CellPixels(page, row, column + static_cast<int>(i)));
  }
  SetScreen(Graphics16, 1, visible);
  const int foreground = CurrentForeground();
  SetColour(colour);
  SetCursor(row, column);
  PrintText(text, sameLine);
  bool same = true;
  for (std::size_t i = 0; i < text.size() && same; ++i) {
    const Picture expected = CellPixels(1, row, column + static_cast<int>(i));
    for (std::size_t p = 0; p < expected.size(); ++p) {
      if (shown[i][p] == ignored) continue;
      if (shown[i][p] != expected[p]) same = false;
    }
  }
  SetColour(foreground);
  SetScreen(Graphics16, active, visible);
  return same;
}

}  // namespace zentrik::testing

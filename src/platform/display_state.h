#pragma once
// The display's state as the display, text and stroke services share it. Not for game
// code: the game reaches the display only through display.h, text.h and strokes.h.
//
// One mutex guards the page memory, the palette and the page selection; each drawing
// operation holds it for its whole length, so a presenter on another thread never reads
// a page while a single operation is half done in a way the memory model would forbid.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/display_types.h"

namespace zentrik {

// The 8x8 code page 866 font, eight rows per glyph, top row first, the leftmost pixel in
// the most significant bit. Generated at build time from the console font.
extern const std::array<std::uint8_t, 256 * 8> consoleFont8x8;

namespace display_detail {

inline constexpr int screenWidth = 320;
inline constexpr int screenHeight = 200;
inline constexpr int pageSize = screenWidth * screenHeight;
inline constexpr int textRows = 25;
inline constexpr int text80Columns = 80;

struct ScreenPoint {
  int column;
  int row;
};

struct TextModeCell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
};

struct DisplayState {
  std::mutex mutex;
  std::atomic<std::uint64_t> changeCount{0};

  ScreenMode mode = Text80;
  int activePage = 0;
  int visiblePage = 0;
  std::array<std::array<std::uint8_t, pageSize>, 2> pages{};
  // Graphics16: colour numbers 0..15; Graphics256: red + 256 green + 65536 blue.
  std::array<long, 256> palette{};

  int foreground = 7;
  int background = 0;  // Text80 only; the graphics modes always clear to attribute 0

  bool windowSet = false;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  double scaleX = 1, scaleY = 1;

  ScreenPoint pen{160, 100};
  std::array<TextCursor, 2> cursors{{{1, 1}, {1, 1}}};
  std::array<TextModeCell, textRows * text80Columns> text80{};
};

DisplayState& State();

// Raises the "Illegal function call" error of a display service.
[[noreturn]] void IllegalCall(std::string_view service, Here where);

// Counts a change of what is shown: called after drawing on the active page.
inline void MarkDrawn(DisplayState& s) {
  if (s.activePage == s.visiblePage) s.changeCount.fetch_add(1, std::memory_order_release);
}
inline void MarkChanged(DisplayState& s) { s.changeCount.fetch_add(1, std::memory_order_release); }

inline std::uint8_t* ActivePixels(DisplayState& s) { return s.pages[s.activePage].data(); }

// A logical point on the screen through the window (or as screen coordinates without
// one), rounded half to even. Far-off values are held at a large distance off screen.
ScreenPoint MapPoint(const DisplayState& s, double x, double y);

// The attribute that a drawing colour argument stands for: the foreground colour when
// left out, the largest attribute when too large. Negative colours are invalid calls.
int DrawingColour(const DisplayState& s, int colour, std::string_view service, Here where);

// Invalid in Text80, which has no pixels to draw on.
void RequireGraphicsMode(const DisplayState& s, std::string_view service, Here where);

inline void SetPixelClipped(DisplayState& s, int column, int row, std::uint8_t attribute) {
  if (static_cast<unsigned>(column) < screenWidth && static_cast<unsigned>(row) < screenHeight) {
    ActivePixels(s)[row * screenWidth + column] = attribute;
  }
}

// The screen rectangle with two points as opposite corners.
struct ScreenRect {
  int left;
  int right;
  int top;
  int bottom;
};
inline ScreenRect Corners(ScreenPoint a, ScreenPoint b) {
  return {std::min(a.column, b.column), std::max(a.column, b.column), std::min(a.row, b.row),
          std::max(a.row, b.row)};
}

// The straight line between two screen points by the display's tracing rule; pixels
// off the screen are skipped.
void TraceLine(DisplayState& s, ScreenPoint from, ScreenPoint to, std::uint8_t attribute);

// The text grid's width in the current mode: 40 columns, or 80 in Text80.
inline int TextColumns(const DisplayState& s) { return s.mode == Text80 ? text80Columns : 40; }

// Text cursors of every page home; used by a mode change and ResetDisplay.
inline void HomeAllCursors(DisplayState& s) { s.cursors = {{{1, 1}, {1, 1}}}; }

}  // namespace display_detail
}  // namespace zentrik

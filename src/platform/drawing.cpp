// The display's drawing primitives: pixels, lines, boxes, with the exact pixel rules.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/display.h"
#include "platform/display_state.h"

namespace zentrik {
namespace display_detail {
namespace {

// Draws pixels, lines and boxes into the active page, one byte a pixel, at the screen points
// MapPoint makes of the caller's coordinates. The public calls hand their work to Drawing, which
// locks the display, refuses text mode and settles the attribute before a pixel is written. Lines
// are clipped pixel by pixel in SetPixelClipped, boxes by cutting whole spans and columns to the
// screen. The pen, kept in the shared state, is where DrawLineTo starts.
int LargestAttribute(const DisplayState& s) { return s.mode == Graphics256 ? 255 : 15; }

}  // namespace

void RequireGraphicsMode(const DisplayState& s, std::string_view service, Here where) {
  if (s.mode == Text80) IllegalCall(service, where);
}

int DrawingColour(const DisplayState& s, int colour, std::string_view service, Here where) {
  // The marker is compared first, so it is accepted whatever its value. A colour too large for the
  // mode is lowered, not refused: 20 becomes 15 in Graphics16.
  if (colour == foregroundColour) return s.foreground;
  if (colour < 0) IllegalCall(service, where);
  return std::min(colour, LargestAttribute(s));
}

void TraceLine(DisplayState& s, ScreenPoint from, ScreenPoint to, std::uint8_t attribute) {
  // Walking from left to right gives a line the same pixels from whichever end it is drawn.
  if (from.column > to.column) std::swap(from, to);
  const int dx = to.column - from.column;
  const int a = std::abs(to.row - from.row);
  const int step = to.row > from.row ? 1 : -1;
  int column = from.column;
  int row = from.row;
  if (a < dx) {
    // The row moves once the true line is at least a quarter of a row past it. With dx 4 and a 1,
    // d starts at 0, so the row moves right after the first pixel and the other four pixels lie on
    // the next row.
    int d = 4 * a - dx;
    for (int i = 0; i <= dx; ++i) {
      SetPixelClipped(s, column, row, attribute);
      if (d >= 0) {
        row += step;
        d += 4 * (a - dx);
      } else {
        d += 4 * a;
      }
      ++column;
    }
  } else {
    // Diagonal and vertical lines and single points come here too. With dx 0 the column stays put,
    // and with a also 0 the loop draws one pixel.
    int d = 4 * dx - a;
    for (int i = 0; i <= a; ++i) {
      SetPixelClipped(s, column, row, attribute);
      if (d >= 0) {
        ++column;
        d += 4 * (dx - a);
      } else {
        d += 4 * dx;
      }
      row += step;
    }
  }
}

}  // namespace display_detail

using namespace display_detail;

namespace {

void FillSpan(DisplayState& s, int row, int left, int right, std::uint8_t attribute) {
  if (row < 0 || row >= screenHeight) return;
  left = std::max(left, 0);
  right = std::min(right, screenWidth - 1);
  // A span wholly off one side ends here; its negative length would become a huge count in the
  // cast to size_t.
  if (left > right) return;
  std::memset(ActivePixels(s) + row * screenWidth + left, attribute,
              static_cast<std::size_t>(right - left + 1));
}

void FillColumn(DisplayState& s, int column, int top, int bottom, std::uint8_t attribute) {
  if (column < 0 || column >= screenWidth) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, screenHeight - 1);
  std::uint8_t* pixels = ActivePixels(s);
  for (int row = top; row <= bottom; ++row) pixels[row * screenWidth + column] = attribute;
}

// What every drawing primitive does around its own work: the display locked, a graphics
// mode required and the colour argument turned into an attribute; then the pen left
// where `draw` returns and the change counted.
template <class Draw>
void Drawing(std::string_view service, int colour, Here where, Draw draw) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, service, where);
  const auto attribute = static_cast<std::uint8_t>(DrawingColour(s, colour, service, where));
  // The old pen must last until draw returns, because DrawLineTo reads it as its start.
  s.pen = draw(s, attribute);
  MarkDrawn(s);
}

}  // namespace

void PlotPixel(double x, double y, int colour, Here where) {
  Drawing("PlotPixel", colour, where, [&](DisplayState& s, std::uint8_t attribute) {
    const ScreenPoint at = MapPoint(s, x, y);
    SetPixelClipped(s, at.column, at.row, attribute);
    return at;
  });
}

void DrawLine(double x1, double y1, double x2, double y2, int colour, Here where) {
  Drawing("DrawLine", colour, where, [&](DisplayState& s, std::uint8_t attribute) {
    const ScreenPoint to = MapPoint(s, x2, y2);
    TraceLine(s, MapPoint(s, x1, y1), to, attribute);
    return to;
  });
}

void DrawLineTo(double x, double y, int colour, Here where) {
  Drawing("DrawLine", colour, where, [&](DisplayState& s, std::uint8_t attribute) {
    const ScreenPoint to = MapPoint(s, x, y);
    TraceLine(s, s.pen, to, attribute);
    return to;
  });
}

void DrawBox(double x1, double y1, double x2, double y2, int colour, Here where) {
  Drawing("DrawBox", colour, where, [&](DisplayState& s, std::uint8_t attribute) {
    const ScreenPoint b = MapPoint(s, x2, y2);
    const ScreenRect box = Corners(MapPoint(s, x1, y1), b);
    FillSpan(s, box.top, box.left, box.right, attribute);
    FillSpan(s, box.bottom, box.left, box.right, attribute);
    FillColumn(s, box.left, box.top, box.bottom, attribute);
    FillColumn(s, box.right, box.top, box.bottom, attribute);
    return b;
  });
}

void FillBox(double x1, double y1, double x2, double y2, int colour, Here where) {
  Drawing("FillBox", colour, where, [&](DisplayState& s, std::uint8_t attribute) {
    const ScreenPoint b = MapPoint(s, x2, y2);
    const ScreenRect box = Corners(MapPoint(s, x1, y1), b);
    // FillSpan would drop rows off the screen by itself; clamping first spares the loop from
    // walking through them.
    const int top = std::max(box.top, 0);
    const int bottom = std::min(box.bottom, screenHeight - 1);
    for (int row = top; row <= bottom; ++row) FillSpan(s, row, box.left, box.right, attribute);
    return b;
  });
}

}  // namespace zentrik

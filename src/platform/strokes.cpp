#include "platform/strokes.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/display_state.h"
#include "platform/errors.h"

namespace zentrik {

using namespace display_detail;

namespace {

struct Seed {
  int column;
  int row;
};

// Paints the run of non-border pixels through each seed and seeds every run touching it
// in the rows above and below. Pixels are joined only horizontally and vertically, so a
// one-pixel diagonal outline holds the paint in. `filled` marks painted pixels, so that
// the fill never depends on which colours the area held before.
void FillRuns(DisplayState& s, Seed start, std::uint8_t paint, std::uint8_t border) {
  static std::vector<std::uint8_t> filled(pageSize);
  static std::vector<Seed> seeds;
  std::fill(filled.begin(), filled.end(), 0);
  seeds.clear();
  seeds.push_back(start);
  std::uint8_t* pixels = ActivePixels(s);
  const auto open = [&](int column, int row) {
    const int i = row * screenWidth + column;
    return pixels[i] != border && !filled[static_cast<std::size_t>(i)];
  };
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.column, seed.row)) continue;
    int left = seed.column;
    int right = seed.column;
    while (left > 0 && open(left - 1, seed.row)) --left;
    while (right < screenWidth - 1 && open(right + 1, seed.row)) ++right;
    for (int column = left; column <= right; ++column) {
      const int i = seed.row * screenWidth + column;
      pixels[i] = paint;
      filled[static_cast<std::size_t>(i)] = 1;
    }
    for (const int row : {seed.row - 1, seed.row + 1}) {
      if (row < 0 || row >= screenHeight) continue;
      for (int column = left; column <= right; ++column) {
        if (open(column, row) && (column == left || !open(column - 1, row)))
          seeds.push_back({column, row});
      }
    }
  }
}

struct Move {
  int columns;
  int rows;
};

// The screen direction of a stroke command, or {0, 0} with false for any other letter.
bool StrokeDirection(char letter, Move& direction) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'U': direction = {0, -1}; return true;
    case 'D': direction = {0, 1}; return true;
    case 'L': direction = {-1, 0}; return true;
    case 'R': direction = {1, 0}; return true;
    case 'E': direction = {1, -1}; return true;
    case 'F': direction = {1, 1}; return true;
    case 'G': direction = {-1, 1}; return true;
    case 'H': direction = {-1, -1}; return true;
    default: return false;
  }
}

// A pen this far off the screen stays there, so that long paths cannot overflow.
constexpr int penLimit = 1 << 22;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the command at `at` (blanks skipped): its direction and count. Returns false
// when the text holds anything other than commands with optional counts.
bool NextStroke(std::string_view text, std::size_t& at, Move& move) {
  while (at < text.size() && text[at] == ' ') ++at;
  Move direction{};
  if (!StrokeDirection(text[at], direction)) return false;
  ++at;
  while (at < text.size() && text[at] == ' ') ++at;
  int count = 1;
  if (at < text.size() && IsDigit(text[at])) {
    count = 0;
    // Blanks are ignored everywhere, between the digits of a count too.
    for (; at < text.size() && (IsDigit(text[at]) || text[at] == ' '); ++at) {
      if (text[at] == ' ') continue;
      count = std::min(count * 10 + (text[at] - '0'), 1 << 20);  // far enough off any screen
    }
  }
  move = {direction.columns * count, direction.rows * count};
  return true;
}

bool OnlyBlanksFrom(std::string_view text, std::size_t at) {
  return text.find_first_not_of(' ', at) == std::string_view::npos;
}

}  // namespace

void FloodFill(double x, double y, int paintColour, int borderColour, std::source_location where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "FloodFill", where);
  const auto paint = static_cast<std::uint8_t>(DrawingColour(s, paintColour, "FloodFill", where));
  const auto border = static_cast<std::uint8_t>(DrawingColour(s, borderColour, "FloodFill", where));
  const ScreenPoint start = MapPoint(s, x, y);
  s.pen = start;
  if (start.column < 0 || start.column >= screenWidth || start.row < 0 || start.row >= screenHeight)
    return;
  if (ActivePixels(s)[start.row * screenWidth + start.column] == border) return;
  FillRuns(s, {start.column, start.row}, paint, border);
  MarkDrawn(s);
}

void DrawStrokes(std::string_view commands, std::source_location where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "DrawStrokes", where);
  // The whole text is checked before anything is drawn.
  Move move{};
  for (std::size_t at = 0; !OnlyBlanksFrom(commands, at);) {
    if (!NextStroke(commands, at, move))
      RaiseServiceError("Illegal function call", "DrawStrokes", where);
  }
  const auto colour = static_cast<std::uint8_t>(s.foreground);
  for (std::size_t at = 0; !OnlyBlanksFrom(commands, at);) {
    NextStroke(commands, at, move);
    const ScreenPoint to{std::clamp(s.pen.column + move.columns, -penLimit, penLimit),
                         std::clamp(s.pen.row + move.rows, -penLimit, penLimit)};
    TraceLine(s, s.pen, to, colour);
    s.pen = to;
  }
  MarkDrawn(s);
}

}  // namespace zentrik

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/display_state.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace zentrik {

using namespace display_detail;

namespace {

TextCursor& ActiveCursor(DisplayState& s) {
  return s.cursors[static_cast<std::size_t>(s.activePage)];
}

// Moves the text area of the active page up by one row and blanks the bottom row.
void ScrollUp(DisplayState& s) {
  if (s.mode == Text80) {
    std::copy(s.text80.begin() + text80Columns, s.text80.end(), s.text80.begin());
    std::fill(s.text80.end() - text80Columns, s.text80.end(),
              TextModeCell{' ', static_cast<std::uint8_t>(s.foreground),
                           static_cast<std::uint8_t>(s.background)});
  } else {
    std::uint8_t* pixels = ActivePixels(s);
    constexpr int rowPixels = 8 * screenWidth;
    std::memmove(pixels, pixels + rowPixels, pageSize - rowPixels);
    std::memset(pixels + pageSize - rowPixels, 0, rowPixels);
  }
  MarkDrawn(s);
}

void NextLine(DisplayState& s) {
  TextCursor& cursor = ActiveCursor(s);
  cursor.column = 1;
  if (cursor.row < textRows) {
    ++cursor.row;
  } else {
    ScrollUp(s);
  }
}

// Writes the whole cell: glyph pixels in the foreground colour, the rest attribute 0.
void DrawGlyph(DisplayState& s, const TextCursor& cursor, std::uint8_t byte) {
  if (s.mode == Text80) {
    s.text80[static_cast<std::size_t>((cursor.row - 1) * text80Columns + cursor.column - 1)] = {
        byte, static_cast<std::uint8_t>(s.foreground), static_cast<std::uint8_t>(s.background)};
    return;
  }
  const auto colour = static_cast<std::uint8_t>(s.foreground);
  const std::uint8_t* glyph = &consoleFont8x8[byte * 8u];
  std::uint8_t* cell =
      ActivePixels(s) + (cursor.row - 1) * 8 * screenWidth + (cursor.column - 1) * 8;
  for (int y = 0; y < 8; ++y, cell += screenWidth) {
    const unsigned bits = glyph[y];
    for (int x = 0; x < 8; ++x) cell[x] = (bits & (0x80u >> x)) ? colour : 0;
  }
}

void Tab(DisplayState& s) {
  const int columns = TextColumns(s);
  TextCursor& cursor = ActiveCursor(s);
  do {
    if (cursor.column > columns) NextLine(s);
    DrawGlyph(s, cursor, ' ');
    ++cursor.column;
  } while ((cursor.column - 1) % 8 != 0);
}

// Control bytes act on the cursor instead of being drawn. Returns false for a byte that
// is drawn as a glyph.
bool ActOnControlByte(DisplayState& s, std::uint8_t byte) {
  TextCursor& cursor = ActiveCursor(s);
  const int columns = TextColumns(s);
  switch (byte) {
    case 7:  // the bell: nothing to show
      return true;
    case 9: Tab(s); return true;
    case 10:
    case 13: NextLine(s); return true;
    case 11: cursor = {1, 1}; return true;
    case 12:
      if (s.mode == Text80) {
        s.text80.fill(TextModeCell{' ', static_cast<std::uint8_t>(s.foreground),
                                   static_cast<std::uint8_t>(s.background)});
      } else {
        s.pages[static_cast<std::size_t>(s.activePage)].fill(0);
      }
      cursor = {1, 1};
      MarkDrawn(s);
      return true;
    case 28: cursor.column = std::min(cursor.column + 1, columns); return true;
    case 29: cursor.column = std::max(cursor.column - 1, 1); return true;
    case 30: cursor.row = std::max(cursor.row - 1, 1); return true;
    case 31: cursor.row = std::min(cursor.row + 1, textRows); return true;
    default: return false;
  }
}

// Writes one item at the cursor of the active page: the fit test, then byte by byte
// with the wrap at the right edge; control bytes act unless `glyphsOnly`.
void WriteItem(std::string_view item, bool endLine, bool glyphsOnly = false) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  const int columns = TextColumns(s);
  TextCursor& cursor = ActiveCursor(s);
  if (static_cast<long>(item.size()) > columns - cursor.column + 1 && cursor.column != 1)
    NextLine(s);
  for (const char c : item) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (!glyphsOnly && ActOnControlByte(s, byte)) continue;
    if (cursor.column > columns) NextLine(s);
    DrawGlyph(s, cursor, byte);
    ++cursor.column;
  }
  if (endLine) NextLine(s);
  MarkDrawn(s);
}

// A number's sign and digits in a small buffer: whole numbers in full, other values
// with up to seven significant digits, as single-precision values print. `positiveSign`
// is the sign position of a number >= 0 (a blank in the print form, none in a template).
struct NumberDigits {
  char text[48];
  int length;
};

NumberDigits SignAndDigits(double value, const char* positiveSign) {
  NumberDigits out{};
  const double magnitude = std::fabs(value);
  const char* sign = value < 0 ? "-" : positiveSign;
  const bool whole = magnitude == std::floor(magnitude) && magnitude < 1e15;
  out.length =
      std::snprintf(out.text, sizeof out.text, whole ? "%s%.0f" : "%s%.7G", sign, magnitude);
  return out;
}

std::string PrintForm(double value) {
  const NumberDigits digits = SignAndDigits(value, " ");
  std::string form(digits.text, static_cast<std::size_t>(digits.length));
  form.push_back(' ');
  return form;
}

}  // namespace

void SetCursor(int row, int column, std::source_location where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  if (row < 1 || row > textRows || column < 1 || column > TextColumns(s)) {
    RaiseServiceError("Illegal function call", "SetCursor", where);
  }
  ActiveCursor(s) = {row, column};
}

void PrintText(std::string_view text, bool endLine) { WriteItem(text, endLine); }

void PrintGlyphs(std::string_view text, bool endLine) { WriteItem(text, endLine, true); }

void PrintAt(int row, int column, std::string_view text, std::source_location where) {
  SetCursor(row, column, where);
  PrintText(text, lineEnd);
}

void PrintNumber(double value, bool endLine) { WriteItem(PrintForm(value), endLine); }

void PrintFormatted(std::string_view hashTemplate, double value, bool endLine) {
  if (hashTemplate.empty() || hashTemplate.find_first_not_of('#') != std::string_view::npos) {
    RaiseServiceError("Illegal function call", "PrintFormatted", std::source_location::current());
  }
  const double whole = std::fabs(value) < 1e15 ? static_cast<double>(RoundHalfEven(value)) : value;
  const NumberDigits digits = SignAndDigits(whole, "");
  const auto length = static_cast<std::size_t>(digits.length);
  std::string field = length > hashTemplate.size() ? std::string(1, '%')
                                                   : std::string(hashTemplate.size() - length, ' ');
  field.append(digits.text, length);
  WriteItem(field, endLine);
}

std::string NumberText(double value) {
  std::string form = PrintForm(value);
  form.pop_back();
  return form;
}

TextCursor CursorOf(int page) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  return s.cursors[static_cast<std::size_t>(page & 1)];
}

TextCell Text80Cell(int row, int column) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  const auto& cell =
      s.text80[static_cast<std::size_t>(std::clamp(row, 1, textRows) - 1) * text80Columns +
               static_cast<std::size_t>(std::clamp(column, 1, text80Columns) - 1)];
  return {cell.character, cell.foreground, cell.background};
}

}  // namespace zentrik

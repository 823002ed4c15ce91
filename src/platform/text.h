#pragma once
// Text on the 40x25 grid of 8x8 cells of the graphics modes (80x25 in Text80), in code
// page 866 bytes, at a cursor kept per page, in the foreground colour.
#include <source_location>
#include <string>
#include <string_view>

#include "platform/display_types.h"

namespace zentrik {

// For the line-end argument of the print operations.
inline constexpr bool lineEnd = true;
inline constexpr bool sameLine = false;

void SetCursor(int row, int column, std::source_location where = std::source_location::current());
void PrintText(std::string_view text, bool endLine);
// PrintText with every byte drawn as its glyph, control bytes too (12 as its picture
// instead of clearing the page): for text read from a file.
void PrintGlyphs(std::string_view text, bool endLine);
// SetCursor, then PrintText with line end: how the game writes most of its screen texts.
void PrintAt(int row, int column, std::string_view text,
             std::source_location where = std::source_location::current());
void PrintNumber(double value, bool endLine);
// "#"-templates: the value rounded, right-aligned in as many cells as the template has
// "#"; a value too wide is written in full after a "%".
void PrintFormatted(std::string_view hashTemplate, double value, bool endLine);
// The print form without its trailing blank: " 7" for 7, "-5" for -5.
std::string NumberText(double value);

TextCursor CursorOf(int page);  // for tests
// Text80 cells, for tests: character byte and colours of a cell (row 1..25, column 1..80).
struct TextCell {
  unsigned char character;
  int foreground;
  int background;
};
TextCell Text80Cell(int row, int column);

}  // namespace zentrik

#pragma once
// The names that the display, the text services and the display's shared state all use:
// the screen modes, where a call was made from, and a text cursor. Kept apart so that
// the display's state needs neither of the services' headers.
#include <source_location>

namespace zentrik {

enum ScreenMode { Graphics16, Graphics256, Text80 };

// Where a display or text service was called from, for its error reports.
using Here = std::source_location;

// A text cursor: row 1..25, column 1..40 (1..80 in Text80).
struct TextCursor {
  int row;
  int column;
};

}  // namespace zentrik

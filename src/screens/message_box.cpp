#include "screens/message_box.h"

#include <array>
#include <string_view>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/text.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

inline constexpr int boxColour = 13;  // light magenta
inline constexpr int boxColumn = 13;
inline constexpr int boxTopRow = 11;
inline constexpr int boxBottomRow = 16;
inline constexpr int boxWidth = 21;

// The frame as it grows: 17, 19 and 21 characters wide.
inline constexpr std::string_view smallTop = "┌───────────────┐"_cp;
inline constexpr std::string_view smallBottom = "└───────────────┘"_cp;
inline constexpr std::string_view middleTop = "┌─────────────────┐"_cp;
inline constexpr std::string_view middleSide = "│                 │"_cp;
inline constexpr std::string_view middleBottom = "└─────────────────┘"_cp;
inline constexpr std::string_view fullTop = "┌───────────────────┐"_cp;
inline constexpr std::string_view fullBottom = "└───────────────────┘"_cp;
static_assert(smallTop.size() == 17 && smallBottom.size() == 17);
static_assert(middleTop.size() == 19 && middleSide.size() == 19 && middleBottom.size() == 19);
static_assert(fullTop.size() == boxWidth && fullBottom.size() == boxWidth);

// The inside patterns of the ripple, P0 (empty) to P8, side bars included.
inline constexpr std::array<std::string_view, 9> ripple = {
    "│                   │"_cp,  // P0
    "│        ███        │"_cp,  // P1
    "│      ██▓▓▓██      │"_cp,  // P2
    "│    ██▓▓▒▒▒▓▓██    │"_cp,  // P3
    "│  ██▓▓▒▒░░░▒▒▓▓██  │"_cp,  // P4
    "│██▓▓▒▒░░   ░░▒▒▓▓██│"_cp,  // P5
    "│▓▓▒▒░░       ░░▒▒▓▓│"_cp,  // P6
    "│▒▒░░           ░░▒▒│"_cp,  // P7
    "│░░               ░░│"_cp,  // P8
};
static_assert([] {
  for (std::string_view line : ripple) {
    if (line.size() != boxWidth) return false;
  }
  return true;
}());

// Frames 4 to 12: the outer rows 12 and 15 show `outer`, the middle rows 13 and 14 `middle`.
void WriteRipple(int outer, int middle) {
  PrintAt(12, boxColumn, ripple[outer]);
  PrintAt(13, boxColumn, ripple[middle]);
  PrintAt(14, boxColumn, ripple[middle]);
  PrintAt(15, boxColumn, ripple[outer]);
}

}  // namespace

// A frame that grows in three steps, then a shaded ripple from the centre outwards that
// leaves the inside empty. Nothing is erased between frames: each covers the one before.
void OpenMessageBox() {
  SetColour(boxColour);
  PrintAt(13, 15, smallTop);
  PrintAt(14, 15, smallBottom);
  ShortPause();

  PrintAt(12, 14, middleTop);
  PrintAt(13, 14, middleSide);
  PrintAt(14, 14, middleSide);
  PrintAt(15, 14, middleBottom);
  ShortPause();

  PrintAt(11, boxColumn, fullTop);
  PrintAt(12, boxColumn, ripple[0]);
  PrintAt(13, boxColumn, ripple[1]);
  PrintAt(14, boxColumn, ripple[1]);
  PrintAt(15, boxColumn, ripple[0]);
  PrintAt(16, boxColumn, fullBottom);
  ShortPause();

  // Frames 4 to 11: the middle rows run one pattern ahead of the outer ones.
  for (int outer = 1; outer <= 8; ++outer) {
    WriteRipple(outer, outer == 8 ? 0 : outer + 1);
    ShortPause();
  }
  WriteRipple(0, 0);  // frame 12, no pause after it
}

// Five silent pauses of 0.1 tick, about 26 ms.
void ShortPause() {
  for (int i = 1; i <= 5; ++i) SilentPause(0.1);
}

// Written blanks clear their cells to attribute 0; what lay under the box is not restored.
void ClearMessageArea() {
  constexpr std::string_view blanks = "                     ";
  static_assert(blanks.size() == boxWidth);
  for (int row = boxTopRow; row <= boxBottomRow; ++row) PrintAt(row, boxColumn, blanks);
}

}  // namespace zentrik

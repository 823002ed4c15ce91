#include "screens/in_game_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/tone.h"
#include "screens/wipe.h"

namespace zentrik {
namespace {

inline constexpr int menuItems = 4;
inline constexpr int exitItem = 4;

// The selection frame blinks through these colours, one per pass of the selection loop.
inline constexpr std::array<int, 11> frameColours = {0, 1, 9, 3, 11, 15, 11, 3, 9, 1, 0};

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// Text rows first..last.
struct RowSpan {
  int first;
  int last;
};

void FillRows(int colour, RowSpan rows, int column, std::string_view line) {
  SetColour(colour);
  for (int row = rows.first; row <= rows.last; ++row) PrintAt(row, column, line);
}

// Three shaded borders round a black panel, the heading and the four items.
void DrawMenuPage() {
  FillRows(15, {1, 23}, 1, Repeat("░"_cp, 40));
  FillRows(7, {3, 21}, 4, Repeat("░"_cp, 34));
  FillRows(8, {5, 19}, 7, Repeat("░"_cp, 28));
  FillRows(8, {7, 17}, 10, std::string(22, ' '));
  SetColour(12);
  PrintAt(7, 18, "МЕНЮ :"_cp);
  SetColour(13);
  PrintAt(10, 11, "Вернуться в игру"_cp);
  PrintAt(12, 11, "Сдаться"_cp);
  PrintAt(14, 11, "Досрочный GAME OVER"_cp);
  PrintAt(16, 11, "Выйти из игры"_cp);
}

// The frame round item menuChoice (on row 2*menuChoice + 8), in the current colour.
void DrawSelectionFrame(int menuChoice) {
  const int r = 2 * menuChoice + 7;
  PrintAt(r, 10, std::string("┌"_cp) + Repeat("─"_cp, 20) + std::string("┐"_cp));
  PrintAt(r + 1, 10, "│"_cp);
  PrintAt(r + 1, 31, "│"_cp);
  PrintAt(r + 2, 10, std::string("└"_cp) + Repeat("─"_cp, 20) + std::string("┘"_cp));
}

void EraseSelectionFrame(int menuChoice) {
  const int r = 2 * menuChoice + 7;
  PrintAt(r, 10, std::string(22, ' '));
  PrintAt(r + 1, 10, " ");
  PrintAt(r + 1, 31, " ");
  PrintAt(r + 2, 10, std::string(22, ' '));
}

// The selection loop: blinks the frame until Enter or Esc and leaves menuChoice chosen.
void SelectMenuItem(int& menuChoice) {
  int phase = 1;
  for (;;) {
    const std::string key = ReadKey();
    SetColour(frameColours[phase]);
    phase = phase == 10 ? 1 : phase + 1;
    if (key.empty()) SilentPause(0.2);
    DrawSelectionFrame(menuChoice);
    if (key.empty()) continue;
    EraseSelectionFrame(menuChoice);
    if (key == keyUp) {
      menuChoice = menuChoice == 1 ? menuItems : menuChoice - 1;
    } else if (key == keyDown) {
      menuChoice = menuChoice == menuItems ? 1 : menuChoice + 1;
    } else if (key == keyEsc) {
      menuChoice = 1;
      return;
    } else if (key == keyEnter) {
      return;
    }
  }
}

}  // namespace

void FlashPages(int a, int b) {
  for (int i = 1; i <= 10; ++i) {
    SetScreen(Graphics16, a, a);
    SilentPause(0.2);
    SetScreen(Graphics16, b, b);
    SilentPause(0.2);
  }
}

void InGameMenu(int& menuChoice) {
  SetScreen(Graphics16, 1, 0);
  ClearPage();
  DrawMenuPage();
  FlashPages(0, 1);
  SelectMenuItem(menuChoice);
  if (menuChoice == exitItem) ExitScreen();
  FlashPages(1, 0);
}

}  // namespace zentrik

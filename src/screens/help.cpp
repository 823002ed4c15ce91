#include "screens/help.h"

#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/text.h"
#include "screens/in_game_menu.h"

namespace zentrik {
namespace {

// A 40-character frame row: the left piece, 38 fill pieces, the right piece.
std::string FrameRow(std::string_view left, std::string_view fill, std::string_view right) {
  std::string row(left);
  for (int i = 0; i < 38; ++i) row += fill;
  row += right;
  return row;
}

// The frame: a heading box (rows 1..8), the key list (8..18) and the closing line (18..20).
void DrawHelpFrame() {
  SetColour(13);
  const std::string side = FrameRow("│"_cp, " ", "│"_cp);
  const std::string divider = FrameRow("├"_cp, "─"_cp, "┤"_cp);
  PrintAt(1, 1, FrameRow("┌"_cp, "─"_cp, "┐"_cp));
  for (int row = 2; row <= 7; ++row) PrintAt(row, 1, side);
  PrintAt(8, 1, divider);
  for (int row = 9; row <= 17; ++row) PrintAt(row, 1, side);
  PrintAt(18, 1, divider);
  PrintAt(19, 1, side);
  PrintAt(20, 1, FrameRow("└"_cp, "─"_cp, "┘"_cp));
}

void DrawAimOfTheGame() {
  SetColour(12);
  PrintAt(2, 15, "ЦЕЛЬ ИГРЫ."_cp);
  SetColour(11);
  PrintAt(4, 2, "Цель игры - не дать улететь  шарику из"_cp);
  PrintAt(5, 2, "комнаты, управляя битой,  отбивать его"_cp);
  PrintAt(6, 2, "обратно.  Уровень считается пройденным"_cp);
  PrintAt(7, 2, "когда шарик разобьёт все кирпичи."_cp);
}

void DrawKeyList() {
  SetColour(12);
  PrintAt(9, 10, "СПРАВКА ПО КЛАВИШАМ."_cp);
  SetColour(10);
  SetCursor(11, 2);
  PrintText(std::string(1, '\x18'), sameLine);  // the up-arrow glyph
  PrintText("/", sameLine);
  PrintText(std::string(1, '\x19'), sameLine);  // the down-arrow glyph
  PrintText(" - управление битой;"_cp, lineEnd);
  PrintAt(12, 2, "ПРОБЕЛ - пуск шара/выбор приза;"_cp);
  PrintAt(13, 2, "ESC - Вызов меню;"_cp);
  PrintAt(14, 2, "F1 - Помощь ( эта );"_cp);
  PrintAt(15, 2, "S - сдаться  ( быстрый проход уровня с"_cp);
  PrintAt(16, 24, "потерей жизни );"_cp);
  PrintAt(17, 2, "G - досрочный GAME OVER."_cp);
  SetColour(9);
  PrintAt(19, 5, "Возврат в игру - любая клавиша."_cp);
}

}  // namespace

void HelpScreen() {
  SetScreen(Graphics16, 1, 0);
  ClearPage();
  DrawHelpFrame();
  DrawAimOfTheGame();
  DrawKeyList();
  FlashPages(0, 1);
  // Any key closes the page; it is consumed and means nothing to the game.
  while (ReadKey().empty()) {
  }
  FlashPages(1, 0);
}

}  // namespace zentrik

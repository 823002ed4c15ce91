#include "editor/edit_screen.h"

#include <array>

#include "levels/brick_field.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/text.h"
#include "play/play_screen.h"
#include "screens/message_box.h"

namespace zentrik {
namespace {

inline constexpr int figuresColumn = 32;
inline constexpr int firstFigureRow = 4;
inline constexpr int lastFigureRow = 22;
inline constexpr int cursorColour = 14;
inline constexpr int chosenColour = 14;

// A key in yellow and what it does in light grey, at the cursor.
void PrintKey(std::string_view key, std::string_view what) {
  SetColour(14);
  PrintGlyphs(key, sameLine);
  SetColour(7);
  PrintText(what, sameLine);
}

// Two rows of keys above the frame; Esc at the foot of the figures column.
void DrawKeys() {
  SetCursor(2, 1);
  PrintKey("0-4", " клетка "_cp);
  PrintKey("\x18\x19\x1B\x1A", " курсор "_cp);
  PrintKey("PgUp/PgDn", " уровень"_cp);
  SetCursor(3, 1);
  PrintKey("Ins", " новый "_cp);
  PrintKey("Del", " стереть "_cp);
  PrintKey("F2", " запись "_cp);
  PrintKey("F5", " игра"_cp);
  SetCursor(lastFigureRow, figuresColumn);
  PrintKey("Esc", " выход"_cp);
}

// The five kinds down the left, each picture with its key beside it.
void DrawPanel(const SpriteSet& sprites) {
  constexpr std::array<int, 5> pictures = {blankSprite, stoneBrickSprite, shadedStoneSprite,
                                           cyanBrickSprite, greenBrickSprite};
  for (int kind = 0; kind <= 4; ++kind) {
    const SpriteBank& bank = kind == 0 ? sprites.blank : sprites.field;
    PutImage(panelX, PanelY(kind), bank, pictures[static_cast<std::size_t>(kind)], Replace);
    // The text row whose cells hold the picture's lower half.
    const int row = (200 - PanelY(kind)) / 8;
    SetColour(kind == 0 ? 8 : 10);
    SetCursor(row, 1);
    PrintText(std::string(1, static_cast<char>('0' + kind)), lineEnd);
  }
  // The empty kind shows as a black square: its outline marks where it stands.
  DrawBox(panelX, PanelY(0), panelX + 15, PanelY(0) + 15, 8);
}

void DrawPanelChoice(int chosen) {
  for (int kind = 0; kind <= 4; ++kind) {
    const int colour = kind == chosen ? chosenColour : 0;
    DrawBox(panelX - 2, PanelY(kind) - 2, panelX + 17, PanelY(kind) + 17, colour);
  }
}

void DrawHeader(const EditorState& state, std::string_view fileName) {
  SetCursor(1, 1);
  SetColour(10);
  PrintText("Уровень"_cp, sameLine);
  PrintNumber(state.level + 1, sameLine);
  PrintText("из"_cp, sameLine);
  PrintNumber(static_cast<double>(state.levels.size()), sameLine);
  PrintText("   ", sameLine);
  SetColour(12);
  PrintText(state.changed ? "*" : " ", sameLine);
  const std::string shown = Cp866OfFileName(fileName);
  const TextCursor at = CursorOf(ActivePage());
  const std::size_t room = static_cast<std::size_t>(40 - at.column);
  SetColour(7);
  PrintGlyphs(shown.size() > room ? shown.substr(shown.size() - room) : shown, sameLine);
  PrintText(std::string(room > shown.size() ? room - shown.size() : 0, ' '), lineEnd);
}

// The cells as the play screen draws a field, the cursor as a yellow square on its cell.
void DrawCells(const EditorState& state, const SpriteSet& sprites) {
  BrickField field{};
  for (int row = editFirstRow; row <= editLastRow; ++row) {
    for (int column = editFirstColumn; column <= editLastColumn; ++column) {
      field[1][column][row] = state.Cell(column, row);
    }
  }
  DrawBrickField(field, 1, sprites);
  DrawBox(CellX(state.column), CellY(state.row), CellX(state.column) + 15, CellY(state.row) + 15,
          cursorColour);
}

void PrintCentred(int row, std::string_view text, int colour) {
  constexpr int innerColumn = 14, innerWidth = 19;
  SetColour(colour);
  SetCursor(row, innerColumn + (innerWidth - static_cast<int>(text.size())) / 2);
  PrintText(text, lineEnd);
}

}  // namespace

void DrawEditScreen(const EditorState& state, std::string_view fileName, const SpriteSet& sprites) {
  DrawPlayScreen(sprites.prize);
  FillBox(1, 177, 320, 200, 0);  // the status line gives way to the header and the keys
  FillBox(1, 1, 47, 176, 0);     // the prize legend to the panel
  DrawKeys();
  DrawPanel(sprites);
  DrawEditField(state, fileName, sprites);
}

void DrawEditField(const EditorState& state, std::string_view fileName, const SpriteSet& sprites) {
  DrawHeader(state, fileName);
  DrawPanelChoice(state.kind);
  DrawCells(state, sprites);
}

void DrawFigureLines(const std::vector<FigureLine>& lines) {
  for (int row = firstFigureRow; row < lastFigureRow; ++row) {
    const std::size_t i = static_cast<std::size_t>(row - firstFigureRow);
    std::string text = i < lines.size() ? lines[i].text.substr(0, 9) : std::string();
    text.resize(9, ' ');
    SetColour(i < lines.size() ? lines[i].colour : 7);
    SetCursor(row, figuresColumn);
    PrintText(text, lineEnd);
  }
}

void ShowEditMessage(std::string_view heading, std::string_view text, std::string_view keys) {
  OpenMessageBox();
  PrintCentred(12, heading, 4);
  PrintCentred(13, text, 8);
  PrintCentred(15, keys, 10);
}

void ShowEditQuestion(EditQuestion question) {
  switch (question) {
    case EditQuestion::ClearLevel:
      ShowEditMessage("ВНИМАНИЕ!"_cp, "Стереть уровень?"_cp, "Д - да, Н - нет"_cp);
      break;
    case EditQuestion::SaveBeforeLeaving:
      ShowEditMessage("ВНИМАНИЕ!"_cp, "Записать уровни?"_cp, "Д - да, Н - нет"_cp);
      break;
    case EditQuestion::None: break;
  }
}

}  // namespace zentrik

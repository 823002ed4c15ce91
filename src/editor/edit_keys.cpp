/*
 * Applies keys and pointer presses to the editor's state. A waiting question takes every key
 * first; otherwise the cursor, the level and then the remaining keys are tried in turn. Presses
 * are first resolved to a cell or a panel kind, and cell presses share SetCell with the digit
 * keys. The changed flag is only raised here: the caller lowers it once a save has succeeded. The
 * last two functions turn the levels into records and back.
 */
#include "editor/edit_keys.h"

#include <algorithm>

#include "game_types.h"
#include "platform/cp866.h"

namespace zentrik {
namespace {

// The length is given because these keys begin with a zero byte: built from the literal alone, the
// view would end before it and be empty.
inline constexpr std::string_view keyPageUp{"\0\x49", 2};
inline constexpr std::string_view keyPageDown{"\0\x51", 2};
inline constexpr std::string_view keyInsert{"\0\x52", 2};
inline constexpr std::string_view keyDelete{"\0\x53", 2};
inline constexpr std::string_view keyF2{"\0\x3C", 2};
inline constexpr std::string_view keyF5{"\0\x3F", 2};

bool IsYes(std::string_view key) {
  return key == "Y" || key == "y" || key == "Д"_cp || key == "д"_cp;
}
bool IsNo(std::string_view key) {
  return key == "N" || key == "n" || key == "Н"_cp || key == "н"_cp;
}

void SetCell(EditorState& state, int column, int row, int value) {
  // Cells are stored row first and counted from zero: column 2, row 2 is [0][0] and column 13, row
  // 11 is [9][11]. There is no range check, so callers must pass a cell of the brick area.
  int& cell = state.Cells()[static_cast<std::size_t>(row - editFirstRow)]
                           [static_cast<std::size_t>(column - editFirstColumn)];
  // Setting the same value again is no change, so it does not make Esc ask about saving.
  if (cell == value) return;
  cell = value;
  state.changed = true;
}

EditAction Answer(EditorState& state, std::string_view key) {
  const EditQuestion question = state.question;
  const bool yes = IsYes(key), no = IsNo(key);
  if (!yes && !no && key != keyEsc) return EditAction::None;  // still waiting
  // The question is closed before its answer is acted on, hence the copy above. Any other key has
  // already returned and leaves it open.
  state.question = EditQuestion::None;
  if (question == EditQuestion::ClearLevel) {
    // Emptying a level that is already empty does not mark the set as changed.
    if (yes && state.Cells() != LevelCells{}) {
      state.Cells() = LevelCells{};
      state.changed = true;
    }
    return EditAction::None;
  }
  if (yes) return EditAction::SaveAndLeave;
  return no ? EditAction::Leave : EditAction::None;  // Esc: back to the editing
}

// True means the key was an arrow, even when the cursor already stood at the edge and did not
// move.
bool MoveCursor(EditorState& state, std::string_view key) {
  if (key == keyUp) state.row = std::max(editFirstRow, state.row - 1);
  else if (key == keyDown) state.row = std::min(editLastRow, state.row + 1);
  else if (key == keyLeft) state.column = std::max(editFirstColumn, state.column - 1);
  else if (key == keyRight) state.column = std::min(editLastColumn, state.column + 1);
  else return false;
  return true;
}

bool ChangeLevel(EditorState& state, std::string_view key) {
  const int last = static_cast<int>(state.levels.size()) - 1;
  if (key == keyPageUp) {
    state.level = std::max(0, state.level - 1);
  } else if (key == keyPageDown) {
    state.level = std::min(last, state.level + 1);
  } else if (key == keyInsert) {
    // The new level goes right after the current one: at index 1 of three levels it lands at index
    // 2, and the old third level moves to index 3. From the last level this inserts at the end.
    state.levels.insert(state.levels.begin() + state.level + 1, LevelCells{});
    state.level += 1;
    state.changed = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int EditorState::Cell(int c, int r) const {
  return Cells()[static_cast<std::size_t>(r - editFirstRow)]
                [static_cast<std::size_t>(c - editFirstColumn)];
}

EditAction HandleEditKey(EditorState& state, std::string_view key) {
  if (state.question != EditQuestion::None) return Answer(state, key);
  if (MoveCursor(state, key) || ChangeLevel(state, key)) return EditAction::None;
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '4') {
    // The digit also becomes the panel's kind, so later left presses set the same kind.
    state.kind = key[0] - '0';
    SetCell(state, state.column, state.row, state.kind);
  } else if (key == keyDelete) {
    state.question = EditQuestion::ClearLevel;
  } else if (key == keyF2) {
    return EditAction::Save;
  } else if (key == keyF5) {
    return EditAction::Play;
  } else if (key == keyEsc) {
    if (!state.changed) return EditAction::Leave;
    state.question = EditQuestion::SaveBeforeLeaving;
  }
  return EditAction::None;
}

// Cell (c, r) covers screen pixels x 23 + 16c .. 38 + 16c and y 16r .. 16r + 15; a kind
// of the panel covers its picture with a margin of two pixels.
PointerTarget PointerTargetAt(int x, int y) {
  PointerTarget target;
  if (x >= 23) {
    // Pixel x 55, y 32 gives column (55 - 23) / 16 = 2 and row 2, the first cell. Columns 0 and 1
    // fall outside the brick area and go on to the panel test.
    const int column = (x - 23) / 16, row = y / 16;
    if (column >= editFirstColumn && column <= editLastColumn && row >= editFirstRow &&
        row <= editLastRow) {
      target.kind = PointerTarget::Kind::Cell;
      target.column = column;
      target.row = row;
      return target;
    }
  }
  for (int kind = 0; kind <= 4; ++kind) {
    // PanelY counts from the bottom of the screen, pointer rows from the top. Kind 0 has its top
    // at 200 - 151 = 49 and takes y 47 to 66; kind 1 takes 77 to 96. The bands never overlap, so
    // at most one kind matches.
    const int top = 200 - (PanelY(kind) + 15);  // the picture's top row on the screen
    if (x >= panelX - 3 && x <= panelX + 16 && y >= top - 2 && y <= top + 17) {
      target.kind = PointerTarget::Kind::Panel;
      target.panelKind = kind;
    }
  }
  return target;
}

bool HandlePointerPress(EditorState& state, const PointerPress& press) {
  if (state.question != EditQuestion::None) return false;
  const PointerTarget target = PointerTargetAt(press.x, press.y);
  switch (target.kind) {
    case PointerTarget::Kind::Cell:
      state.column = target.column;
      state.row = target.row;
      SetCell(state, target.column, target.row,
              press.button == PointerButton::Left ? state.kind : emptyCell);
      return true;
    case PointerTarget::Kind::Panel:
      // The right button does nothing in the panel, and choosing the kind already chosen needs no
      // redraw.
      if (press.button != PointerButton::Left || state.kind == target.panelKind) return false;
      state.kind = target.panelKind;
      return true;
    case PointerTarget::Kind::Nothing: break;
  }
  return false;
}

std::vector<std::string> RecordsOf(const EditorState& state) {
  std::vector<std::string> records;
  for (const LevelCells& cells : state.levels) records.push_back(EncodeLevelCells(cells));
  return records;
}

EditorState StateOf(const std::vector<std::string>& records) {
  EditorState state;
  // The default state already holds one empty level. It is dropped only when records replace it,
  // so levels is never left empty, as Cells() needs.
  if (records.empty()) return state;
  state.levels.clear();
  for (const std::string& record : records) state.levels.push_back(DecodeLevelCells(record));
  return state;
}

}  // namespace zentrik

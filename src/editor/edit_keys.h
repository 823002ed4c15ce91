#pragma once
// The level editor's state and what its keys and pointer presses do to it: pure
// decisions, so that a table of key sequences can be checked against the cells they
// leave. What needs the screen, the disk or a game (saving, playing, leaving) comes back
// as an action for the editor's loop.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_set.h"
#include "platform/system.h"

namespace zentrik {

// The brick area in field coordinates: columns 2..13, rows 2..11.
inline constexpr int editFirstColumn = 2;
inline constexpr int editLastColumn = 13;
inline constexpr int editFirstRow = 2;
inline constexpr int editLastRow = 11;

// A question the editor waits to have answered with Д/Y or Н/N.
enum class EditQuestion { None, ClearLevel, SaveBeforeLeaving };

struct EditorState {
  std::vector<LevelCells> levels = std::vector<LevelCells>(1);  // never empty
  int level = 0;                                                // the level under edit, from 0
  int column = editFirstColumn;                                 // the cursor cell
  int row = editFirstRow;
  int kind = 1;          // the panel's kind, set by the left button
  bool changed = false;  // since the set was read or saved
  EditQuestion question = EditQuestion::None;

  LevelCells& Cells() { return levels[static_cast<std::size_t>(level)]; }
  const LevelCells& Cells() const { return levels[static_cast<std::size_t>(level)]; }
  int Cell(int column, int row) const;
};

// What the editor's loop does after a key or press; the state has already changed.
enum class EditAction { None, Save, Play, Leave, SaveAndLeave };

// Keys: the arrows move the cursor within the brick area; 0..4 set the cell under it
// (and choose that kind in the panel); PgUp/PgDn the previous/next level; Ins a new
// empty level after this one; Del asks, then empties the level; F2 saves; F5 plays;
// Esc leaves, asking first to save when something changed (Esc again stays).
EditAction HandleEditKey(EditorState& state, std::string_view key);

// Where a pointer press lands on the editor's screen.
struct PointerTarget {
  enum class Kind { Nothing, Cell, Panel } kind = Kind::Nothing;
  int column = 0, row = 0;  // Cell
  int panelKind = 0;        // Panel: 0..4
};
PointerTarget PointerTargetAt(int x, int y);
// The left button sets a cell to the panel's kind (and moves the cursor there) or
// chooses a kind in the panel; the right button empties a cell. True when anything
// changed. Presses are ignored while a question waits.
bool HandlePointerPress(EditorState& state, const PointerPress& press);

// The panel of kinds: the picture of kind k stands with its lower-left corner here.
inline constexpr int panelX = 20;
constexpr int PanelY(int kind) { return 136 - 30 * kind; }

// The set as records, one a level.
std::vector<std::string> RecordsOf(const EditorState& state);
// A state for a set's records (a set of none gets one empty level).
EditorState StateOf(const std::vector<std::string>& records);

}  // namespace zentrik

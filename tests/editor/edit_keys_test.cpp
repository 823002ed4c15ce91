// The level editor's keys and pointer: a table of key sequences and the cells, levels
// and actions they leave.
#include "editor/edit_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp866.h"
#include "platform/system.h"

namespace zentrik {
namespace {

const std::map<std::string, std::string> namedKeys = {
    {"Up", std::string(keyUp)},         {"Down", std::string(keyDown)},
    {"Left", std::string(keyLeft)},     {"Right", std::string(keyRight)},
    {"PgUp", std::string("\0\x49", 2)}, {"PgDn", std::string("\0\x51", 2)},
    {"Ins", std::string("\0\x52", 2)},  {"Del", std::string("\0\x53", 2)},
    {"F2", std::string("\0\x3C", 2)},   {"F5", std::string("\0\x3F", 2)},
    {"Esc", std::string(keyEsc)},       {"Д", std::string("Д"_cp)},
    {"н", std::string("н"_cp)},
};

// (level, column, row, value) of every cell that is not empty, level from 1.
using Cells = std::vector<std::tuple<int, int, int, int>>;

Cells FilledCells(const EditorState& state) {
  Cells cells;
  for (std::size_t level = 0; level < state.levels.size(); ++level) {
    for (int row = 2; row <= 11; ++row) {
      for (int column = 2; column <= 13; ++column) {
        const int v = state.levels[level][row - 2][column - 2];
        if (v != 0) cells.emplace_back(static_cast<int>(level) + 1, column, row, v);
      }
    }
  }
  return cells;
}

struct Outcome {
  EditorState state;
  std::vector<EditAction> actions;  // the actions that were not None, in order
};

Outcome Press(const std::vector<std::string>& keys, EditorState state = {}) {
  Outcome outcome{std::move(state), {}};
  for (const std::string& name : keys) {
    const auto named = namedKeys.find(name);
    const EditAction action =
        HandleEditKey(outcome.state, named != namedKeys.end() ? named->second : name);
    if (action != EditAction::None) outcome.actions.push_back(action);
  }
  return outcome;
}

// Keys pressed on a new set of one level: the cells filled, the actions asked for, and the
// levels there are and the one under edit at the end.
struct KeySequence {
  const char* what;
  std::vector<std::string> keys;
  Cells cells;
  std::vector<EditAction> actions;
  int levels = 1;
  int level = 1;  // the level under edit at the end
};
using A = EditAction;
const KeySequence keySequences[] = {
    {"the set of the first check",
     {"1", "Right", "2", "Down", "3", "Right", "4", "F2", "Esc"},
     {{1, 2, 2, 1}, {1, 3, 2, 2}, {1, 3, 3, 3}, {1, 4, 3, 4}},
     {A::Save}},  // the save itself is the editor's: here Esc still sees the change, and asks
    {"the cursor stops at the edges of the brick area",
     {"Up",    "Left",  "1",     "Down",  "Down",  "Down",  "Down",  "Down",  "Down",
      "Down",  "Down",  "Down",  "Down",  "Right", "Right", "Right", "Right", "Right",
      "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "4"},
     {{1, 2, 2, 1}, {1, 13, 11, 4}},
     {}},
    {"a digit overwrites, 0 empties, other keys do nothing",
     {"3", "1", "Right", "2", "0", "5", "x"},
     {{1, 2, 2, 1}},
     {}},
    {"Ins adds an empty level after this one; PgUp and PgDn stop at the ends",
     {"1", "Ins", "2", "PgUp", "PgUp", "Right", "3", "PgDn", "PgDn", "PgDn"},
     {{1, 2, 2, 1}, {1, 3, 2, 3}, {2, 2, 2, 2}},
     {},
     2,
     2},
    {"Ins in the middle", {"Ins", "Ins", "PgUp", "Ins", "4"}, {{3, 2, 2, 4}}, {}, 4, 3},
    {"Del asks; Д empties the level", {"1", "Right", "1", "Del", "Д"}, {}, {}},
    {"Del asks; н keeps it", {"1", "Del", "н"}, {{1, 2, 2, 1}}, {}},
    {"Del asks; Esc keeps it and the editor stays", {"1", "Del", "Esc"}, {{1, 2, 2, 1}}, {}},
    {"keys other than the answers wait", {"1", "Del", "4", "Right", "F2", "N"}, {{1, 2, 2, 1}}, {}},
    {"F5 plays", {"1", "F5"}, {{1, 2, 2, 1}}, {A::Play}},
    {"Esc with nothing changed leaves", {"Right", "Down", "PgDn", "Esc"}, {}, {A::Leave}},
    {"Esc after a change asks; Y saves and leaves",
     {"1", "Esc", "Y"},
     {{1, 2, 2, 1}},
     {A::SaveAndLeave}},
    {"Esc after a change asks; n leaves without saving",
     {"1", "Esc", "n"},
     {{1, 2, 2, 1}},
     {A::Leave}},
    {"Esc after a change asks; Esc stays", {"1", "Esc", "Esc", "2"}, {{1, 2, 2, 2}}, {}},
};

TEST(EditKeys, KeySequencesLeaveTheirCells) {
  for (const KeySequence& c : keySequences) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = Press(c.keys);
    EXPECT_EQ(FilledCells(outcome.state), c.cells);
    EXPECT_EQ(outcome.actions, c.actions);
    EXPECT_EQ(static_cast<int>(outcome.state.levels.size()), c.levels);
    EXPECT_EQ(outcome.state.level + 1, c.level);
  }
}

TEST(EditKeys, ChangesAreTrackedUntilSaved) {
  Outcome outcome = Press({"Right", "Down", "PgUp", "0", "Del", "Д"});
  EXPECT_FALSE(outcome.state.changed);  // nothing was different afterwards
  outcome = Press({"2"});
  EXPECT_TRUE(outcome.state.changed);
  EXPECT_EQ(outcome.state.kind, 2);
  outcome = Press({"Ins"});
  EXPECT_TRUE(outcome.state.changed);
  EXPECT_EQ(outcome.state.question, EditQuestion::None);
  EXPECT_EQ(Press({"1", "Esc"}).state.question, EditQuestion::SaveBeforeLeaving);
  EXPECT_EQ(Press({"Del"}).state.question, EditQuestion::ClearLevel);
}

TEST(EditKeys, PointerSetsChoosesAndEmpties) {
  EditorState state;
  // Screen pixel of the middle of cell (c, r): x 23 + 16c + 8, y 16r + 8.
  const auto at = [](int c, int r, PointerButton button) {
    return PointerPress{31 + 16 * c, 16 * r + 8, button};
  };
  const auto panel = [](int kind) {
    return PointerPress{panelX + 7, 200 - PanelY(kind) - 8, PointerButton::Left};
  };
  EXPECT_TRUE(
      HandlePointerPress(state, at(5, 7, PointerButton::Left)));  // the kind at start: stone
  EXPECT_TRUE(HandlePointerPress(state, panel(3)));
  EXPECT_EQ(state.kind, 3);
  EXPECT_TRUE(HandlePointerPress(state, at(13, 11, PointerButton::Left)));
  EXPECT_TRUE(HandlePointerPress(state, at(2, 2, PointerButton::Left)));
  EXPECT_TRUE(HandlePointerPress(state, at(2, 2, PointerButton::Right)));
  EXPECT_EQ(FilledCells(state), (Cells{{1, 5, 7, 1}, {1, 13, 11, 3}}));
  EXPECT_EQ(state.column, 2);  // the cursor follows the pointer
  EXPECT_EQ(state.row, 2);
  // Off the brick area: the walls, the open side, the header.
  EXPECT_FALSE(HandlePointerPress(state, at(1, 5, PointerButton::Left)));
  EXPECT_FALSE(HandlePointerPress(state, at(14, 5, PointerButton::Left)));
  EXPECT_FALSE(HandlePointerPress(state, PointerPress{100, 5, PointerButton::Left}));
  // Not while a question waits.
  HandleEditKey(state, std::string("\0\x53", 2));
  EXPECT_FALSE(HandlePointerPress(state, at(6, 6, PointerButton::Left)));
  EXPECT_EQ(FilledCells(state).size(), 2u);
}

TEST(EditKeys, StateAndRecordsGoBothWays) {
  const Outcome outcome = Press({"1", "Ins", "Right", "4", "Ins"});
  const std::vector<std::string> records = RecordsOf(outcome.state);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], "<" + std::string(59, ' '));
  EXPECT_EQ(records[1], ";" + std::string(59, ' '));
  EXPECT_EQ(FilledCells(StateOf(records)), FilledCells(outcome.state));
  EXPECT_EQ(StateOf({}).levels.size(), 1u);
}

}  // namespace
}  // namespace zentrik

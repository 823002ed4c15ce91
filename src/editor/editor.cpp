#include "editor/editor.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "editor/edit_figures.h"
#include "editor/edit_keys.h"
#include "editor/edit_screen.h"
#include "flow/entry.h"
#include "flow/sprites.h"
#include "levelcheck/level_check.h"
#include "levels/level_set.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/system.h"
#include "platform/text.h"
#include "play/game.h"
#include "play/play_screen.h"
#include "screens/wipe.h"

namespace zentrik {
namespace {

// What the editor keeps while it runs.
struct Editor {
  std::string file;
  SpriteSet sprites;
  EditorState state;
  std::vector<FigureLine> notice;  // the last save's or game's outcome, under the figures
  // The level check of the level under edit, played a launch row at a time between
  // keys; the figures of the records checked so far are kept.
  std::string checkedRecord;
  std::unique_ptr<ClearingCheck> check;
  std::map<std::string, LevelReport> checked;
};

enum class Going { On, Leave };

FigureLine Line(std::string_view text, int colour) { return {std::string(text), colour}; }

// The figures column: the level check's figures (or how far it has come), and at its
// foot the outcome of the last save or game.
void DrawFigures(const Editor& editor) {
  constexpr std::size_t noticeLine = 16;  // text row 20
  const auto known = editor.checked.find(editor.checkedRecord);
  std::vector<FigureLine> lines =
      known != editor.checked.end() ? FigureLinesOf(known->second)
                                    : CheckingLines(editor.check ? editor.check->RowsPlayed() : 0);
  lines.resize(noticeLine);
  lines.insert(lines.end(), editor.notice.begin(), editor.notice.end());
  DrawFigureLines(lines);
}

// The check follows the level under edit: a record not checked yet starts a check of its
// own (the one under way is dropped), a record checked before shows its figures at once.
void FollowLevel(Editor& editor) {
  const std::string record = EncodeLevelCells(editor.state.Cells());
  if (record == editor.checkedRecord) return;
  editor.checkedRecord = record;
  editor.check.reset();
  if (!editor.checked.contains(record)) {
    editor.check = std::make_unique<ClearingCheck>(editor.sprites, editor.state.level + 1, record);
  }
  DrawFigures(editor);
}

// One launch row of the check, played on the hidden page: what the game's ball cycle
// draws stays out of sight. Once all rows are played, the figures are shown.
void PlayCheckRow(Editor& editor) {
  SetScreen(Graphics16, 1, 0);
  editor.check->PlayNextRow();
  SetScreen(Graphics16, 0, 0);
  if (editor.check->Done()) {
    editor.checked.emplace(editor.checkedRecord, editor.check->Report());
    editor.check.reset();
  }
  DrawFigures(editor);
}

void DrawWholeScreen(const Editor& editor) {
  DrawEditScreen(editor.state, editor.file, editor.sprites);
  DrawFigures(editor);
}

bool Save(Editor& editor) {
  std::string why;
  if (SaveLevelSetFile(editor.file, RecordsOf(editor.state), why)) {
    editor.state.changed = false;
    editor.notice = {Line("Записано"_cp, 10)};
    return true;
  }
  std::fprintf(stderr, "zentrik: %s cannot be written: %s\n", editor.file.c_str(), why.c_str());
  editor.notice = {Line("Запись не"_cp, 12), Line("удалась!"_cp, 12)};
  return false;
}

std::vector<FigureLine> TrialNotice(const TrialResult& result) {
  switch (result.end) {
    case TrialEnd::Cleared:
      return {Line("Пройден!"_cp, 10), Line(std::string("Счет:"_cp) + NumberText(result.score), 7)};
    case TrialEnd::LivesLost: return {Line("Жизни"_cp, 12), Line("кончились"_cp, 12)};
    case TrialEnd::Stopped: break;
  }
  return {Line("Игра"_cp, 7), Line("прервана"_cp, 7)};
}

// The level under edit played with the game's rules, from the play screen brought on by
// the wipe, and back the same way. Leaving the game from its in-game menu ends the
// program as it does in a game, but not before the set is offered for saving.
Going PlayLevel(Editor& editor) {
  if (!HasBreakableBrick(editor.state.Cells())) {
    editor.notice = {Line("Нечего"_cp, 12), Line("разбивать"_cp, 12)};
    return Going::On;
  }
  SetScreen(Graphics16, 1, 0);
  DrawPlayScreen(editor.sprites.prize);
  ColumnWipe();
  Going going = Going::On;
  try {
    const std::string record = EncodeLevelCells(editor.state.Cells());
    editor.notice = TrialNotice(PlayLevelTrial(editor.sprites, record, editor.state.level + 1, 1));
  } catch (const ProgramExit&) {
    going = Going::Leave;
  }
  SetScreen(Graphics16, 1, 0);
  DrawWholeScreen(editor);
  ColumnWipe();
  FlushKeyboard();
  return going;
}

// A key and what it asks for; the screen follows the state.
Going TakeKey(Editor& editor, std::string_view key) {
  EditorState& state = editor.state;
  const EditQuestion asked = state.question;
  const EditAction action = HandleEditKey(state, key);
  Going going = Going::On;
  switch (action) {
    case EditAction::Save: Save(editor); break;
    case EditAction::Play: going = PlayLevel(editor); break;
    case EditAction::Leave: return Going::Leave;
    case EditAction::SaveAndLeave:
      if (Save(editor)) return Going::Leave;
      break;
    case EditAction::None: break;
  }
  if (going == Going::Leave) {
    if (!state.changed) return Going::Leave;
    state.question = EditQuestion::SaveBeforeLeaving;
  }
  if (state.question != EditQuestion::None) {
    if (state.question != asked) ShowEditQuestion(state.question);
    return Going::On;
  }
  if (asked != EditQuestion::None || action != EditAction::None) {
    DrawWholeScreen(editor);  // the box is gone, or the notice changed
  } else {
    DrawEditField(state, editor.file, editor.sprites);
  }
  return Going::On;
}

// A set that exists is read; one that does not is a new set of one empty level.
bool ReadEditedSet(Editor& editor) {
  std::error_code error;
  if (!std::filesystem::exists(editor.file, error)) return true;
  const LevelSetFile set = ReadLevelSetFile(editor.file);
  if (!set.reading.Good() || set.unreadable) return false;
  editor.state = StateOf(set.reading.records);
  return true;
}

// The editor's keys, pointer presses and level check until it is left. Keys typed while
// the editor started are kept: scripts may type ahead.
void RunEditLoop(Editor& editor) {
  for (;;) {
    if (editor.state.question == EditQuestion::None) FollowLevel(editor);
    if (const std::string key = ReadKey(); !key.empty()) {
      if (TakeKey(editor, key) == Going::Leave) return;
    } else if (const std::optional<PointerPress> press = ReadPointer()) {
      if (HandlePointerPress(editor.state, *press)) {
        DrawEditField(editor.state, editor.file, editor.sprites);
      }
    } else if (editor.check && editor.state.question == EditQuestion::None) {
      PlayCheckRow(editor);  // only while no key waits, and never under a question's box
    }
  }
}

// The window closed (or the program was told to end) with changes not saved: they are
// not written over the set unasked, but kept beside it.
void KeepUnsavedChanges(const Editor& editor) {
  if (!editor.state.changed) return;
  const std::string kept = editor.file + ".unsaved";
  std::string why;
  if (SaveLevelSetFile(kept, RecordsOf(editor.state), why)) {
    std::fprintf(stderr, "zentrik: the changes not saved are kept in %s\n", kept.c_str());
  } else {
    std::fprintf(stderr, "zentrik: the changes not saved are lost: %s: %s\n", kept.c_str(),
                 why.c_str());
  }
}

}  // namespace

void EditLevelSet(const std::string& file) {
  Editor editor;
  editor.file = file;
  FillSpriteBanks(editor.sprites);
  SetScreen(Graphics16, 0, 0);
  ClearPage();
  if (!ReadEditedSet(editor)) {
    // The entries refuse such a file before the editor starts; a file changed since
    // then is not overwritten with an empty set.
    std::fprintf(stderr, "zentrik: %s is not a level set\n", file.c_str());
    return;
  }
  DrawWholeScreen(editor);
  try {
    RunEditLoop(editor);
  } catch (const QuitRequest&) {
    KeepUnsavedChanges(editor);
    throw;
  }
}

int RunEditor(const std::string& file) {
  return RunGuarded([&file] { EditLevelSet(file); });
}

}  // namespace zentrik

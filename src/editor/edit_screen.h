#pragma once
// The level editor's screen, in the play screen's style: the walls and the brick area
// with the game's own pictures, the cursor cell, the panel of the five cell kinds, the
// level's number and the keys across the top, the level's figures on the right.
#include <string>
#include <string_view>
#include <vector>

#include "editor/edit_keys.h"
#include "game_types.h"

namespace zentrik {

// The whole screen on the active page: frame, keys, panel, field, header.
void DrawEditScreen(const EditorState& state, std::string_view fileName, const SpriteSet& sprites);
// The brick area with the cursor, the panel's choice and the header line.
void DrawEditField(const EditorState& state, std::string_view fileName, const SpriteSet& sprites);
// The figures column on the right (text columns 32..40, rows 4..22): its lines, each in
// its colour.
struct FigureLine {
  std::string text;  // code page 866, at most 9 characters
  int colour = 7;
};
void DrawFigureLines(const std::vector<FigureLine>& lines);

// The message box with up to three lines (text rows 12, 13 and 15) in the game's colours:
// a red heading, dark grey text, light green answer keys.
void ShowEditMessage(std::string_view heading, std::string_view text, std::string_view keys);
// The question the state waits on, in the message box.
void ShowEditQuestion(EditQuestion question);

}  // namespace zentrik

#pragma once
// The framed message box of the play screen: opening, pausing and clearing it.
namespace zentrik {

// The framed box at text rows 11..16, columns 13..33, opened in twelve frames.
void OpenMessageBox();
// The pause between two steps of the box's opening: five silent pauses of 0.1 tick.
void ShortPause();
// Blanks the whole box area, text rows 11..16; the text colour is left as it was.
void ClearMessageArea();

}  // namespace zentrik

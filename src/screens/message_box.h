#pragma once
// The framed message box of the play screen: opening, pausing and clearing it.
namespace zentrik {

// The framed box at text rows 11..16, columns 13..33, opened in twelve frames.
void OpenMessageBox();
void ShortPause();
void ClearMessageArea();

}  // namespace zentrik

#pragma once
// The column wipe that brings page 1 on, and the exit screen that ends the program.
namespace zentrik {

// Brings page 1's picture onto the shown page 0 column by column (rows 1..199; row 0
// of page 0 turns black). Leaves page 0 active and shown and the main window set.
void ColumnWipe();
// Switches to Text80, prints the title and credit lines and ends the program (status 0).
[[noreturn]] void ExitScreen();

}  // namespace zentrik

#pragma once
// The help page shown by F1 during play.
namespace zentrik {

// F1 during play: the help page on page 1, closed by any key.
void HelpScreen();

}  // namespace zentrik

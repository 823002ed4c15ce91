#pragma once
namespace zentrik {

// F1 during play: the help page on page 1, closed by any key.
void HelpScreen();

}  // namespace zentrik

#pragma once
namespace zentrik {

// The intro in Graphics256: monogram, "Представляет...", landscape, logo, diagonal wipe.
void ShowIntro();
// The title logo in red on the active page, under the logo window; leaves the main window.
void DrawTitleLogo();

}  // namespace zentrik

#pragma once
// The intro shown at start, in the 256-colour mode.
namespace zentrik {

// The intro in Graphics256: monogram, "Представляет...", landscape, logo, diagonal wipe.
void ShowIntro();

}  // namespace zentrik

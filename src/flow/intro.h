#pragma once
namespace zentrik {

// The intro in Graphics256: monogram, "Представляет...", landscape, logo, diagonal wipe.
void ShowIntro();

}  // namespace zentrik

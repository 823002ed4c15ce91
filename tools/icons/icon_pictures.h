#pragma once
// The program's icon, drawn from the game's own sprite pictures: two bricks over the ball
// and a bat segment (32x32), or the ball alone (16x16) where that is too big.
#include <cstdint>
#include <vector>

namespace zentrik {

// A square picture of 0xAARRGGBB pixels, rows from the top; black is transparent.
struct IconImage {
  int size = 0;
  std::vector<std::uint32_t> argb;
};

struct IconPictures {
  IconImage ball;       // 16x16
  IconImage composite;  // 32x32
};

// Builds the sprite set on the installed machine and captures the two pictures.
IconPictures DrawIconPictures();

// The icon of `size` pixels: of the two pictures, the one that fills most of the square
// when enlarged by a whole multiple (the composite on a tie), centred, the rest
// transparent.
IconImage IconOfSize(const IconPictures& pictures, int size);

// The sizes installed under share/icons/hicolor.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The web page's icons, named in its manifest.
inline constexpr int webIconSizes[] = {192, 512};
// The window's icon.
inline constexpr int windowIconSize = 64;

}  // namespace zentrik

#include "icon_pictures.h"

#include <memory>

#include "flow/sprites.h"
#include "platform/display.h"

namespace zentrik {
namespace {

// Where the pictures are put on page 0: by their lower-left pixel, y upwards, so
// logical (1, 185) puts a sprite on screen rows 0..15 and columns 0..15.
constexpr int topY = 185;
constexpr int bottomY = 169;
constexpr int ballColumn = 40;

// The square of the visible picture at screen column x0, row 0, seen through the
// palette, with black made transparent.
IconImage Capture(int x0, int size) {
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(frame->width * frame->height));
  FrameToRgb(*frame, rgb.data());
  IconImage image{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t colour = rgb[static_cast<std::size_t>(y * frame->width + x0 + x)];
      image.argb[static_cast<std::size_t>(y * size + x)] = colour == 0 ? 0 : (0xFF000000u | colour);
    }
  }
  return image;
}

// The picture enlarged `scale` times, centred in a transparent square of `size`.
IconImage Place(const IconImage& picture, int scale, int size) {
  IconImage image{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), 0)};
  const int offset = (size - picture.size * scale) / 2;
  for (int y = 0; y < picture.size * scale; ++y) {
    for (int x = 0; x < picture.size * scale; ++x) {
      image.argb[static_cast<std::size_t>((offset + y) * size + offset + x)] =
          picture.argb[static_cast<std::size_t>((y / scale) * picture.size + x / scale)];
    }
  }
  return image;
}

}  // namespace

IconPictures DrawIconPictures() {
  auto sprites = std::make_unique<SpriteSet>();
  FillSpriteBanks(*sprites);
  SetScreen(Graphics16, 0, 0);
  ClearPage();
  PutImage(1, topY, sprites->field, greenBrickSprite, Replace);
  PutImage(17, topY, sprites->field, cyanBrickSprite, Replace);
  PutImage(1, bottomY, sprites->field, ballSprite, Replace);
  PutImage(17, bottomY, sprites->field, batSegmentSprite, Replace);
  PutImage(ballColumn + 1, topY, sprites->field, ballSprite, Replace);
  return IconPictures{Capture(ballColumn, 16), Capture(0, 32)};
}

IconImage IconOfSize(const IconPictures& pictures, int size) {
  const int compositeScale = size / pictures.composite.size;
  const int ballScale = size / pictures.ball.size;
  if (compositeScale >= 1 &&
      compositeScale * pictures.composite.size >= ballScale * pictures.ball.size) {
    return Place(pictures.composite, compositeScale, size);
  }
  return Place(pictures.ball, ballScale, size);
}

}  // namespace zentrik

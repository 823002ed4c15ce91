// Draws the web page's icon from the game's own pictures: the ball, each pixel of its
// 16x16 picture a 2x2 square, as a 32x32 PNG:
//   favicon OUTPUT.png
#include <cstdio>
#include <memory>
#include <vector>

#include "flow/sprites.h"
#include "host/headless/headless_host.h"
#include "host/png/png_writer.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace {

constexpr int iconPixels = 32;

// The 16x16 square whose top-left screen pixel is (column, row), doubled.
std::vector<std::uint32_t> DoubledSquare(int column, int row) {
  using namespace zentrik;
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(frame->width * frame->height));
  FrameToRgb(*frame, rgb.data());
  std::vector<std::uint32_t> icon(iconPixels * iconPixels);
  for (int y = 0; y < iconPixels; ++y) {
    for (int x = 0; x < iconPixels; ++x) {
      icon[static_cast<std::size_t>(y * iconPixels + x)] =
          rgb[static_cast<std::size_t>((row + y / 2) * frame->width + column + x / 2)];
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zentrik;
  if (argc != 2) {
    std::fprintf(stderr, "usage: favicon OUTPUT.png\n");
    return 2;
  }
  HeadlessHost host;
  MachineScope machine(host);
  auto fieldSprites = std::make_unique<SpriteBank>();
  auto prizeSprites = std::make_unique<SpriteBank>();
  auto blankSprites = std::make_unique<SpriteBank>();
  FillSpriteBanks(*fieldSprites, *prizeSprites, *blankSprites);
  SetScreen(Graphics16, 0, 0);
  ClearPage();
  // The ball put by its lower-left pixel at (1, 185): screen columns 0..15, rows 0..15.
  PutImage(1, 185, *fieldSprites, ballSprite, Replace);
  const std::vector<std::uint32_t> icon = DoubledSquare(0, 0);
  if (!WritePng(argv[1], icon.data(), iconPixels, iconPixels)) {
    std::fprintf(stderr, "favicon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

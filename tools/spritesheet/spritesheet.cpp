// Writes the eleven pictures of the sprite set side by side on a black page 0, as a
// PNG seen through the palette, for checking the pictures by eye:
//   spritesheet [output.png [scale]]     (default: spritesheet.png, 320x200)
// A scale of k writes each pixel as a k x k square.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flow/sprites.h"
#include "host/headless/headless_host.h"
#include "host/png/png_writer.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace {

bool WriteScaledPng(const std::string& path, int scale) {
  using namespace zentrik;
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(frame->width * frame->height));
  FrameToRgb(*frame, rgb.data());
  const int width = frame->width * scale;
  const int height = frame->height * scale;
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      scaled[static_cast<std::size_t>(y * width + x)] =
          rgb[static_cast<std::size_t>((y / scale) * frame->width + x / scale)];
    }
  }
  return WritePng(path, scaled.data(), width, height);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zentrik;
  const std::string path = argc > 1 ? argv[1] : "spritesheet.png";
  const int scale = argc > 2 ? std::atoi(argv[2]) : 1;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "spritesheet: scale must be 1 to 8\n");
    return 2;
  }
  HeadlessHost host;
  MachineScope machine(host);
  auto sprites = std::make_unique<SpriteSet>();
  FillSpriteBanks(*sprites);

  SetScreen(Graphics16, 0, 0);
  ClearPage();
  struct Picture {
    const SpriteBank& bank;
    int slot;
  };
  const Picture pictures[] = {
      {sprites->field, ballSprite},
      {sprites->field, stoneBrickSprite},
      {sprites->field, batSegmentSprite},
      {sprites->field, greenBrickSprite},
      {sprites->field, cyanBrickSprite},
      {sprites->field, shadedStoneSprite},
      {sprites->field, coinSprite},
      {sprites->prize, prizeArrowsSprite},
      {sprites->prize, prizeThreeBallsSprite},
      {sprites->prize, prizeFrameSprite},
      {sprites->prize, prizeHeartSprite},
  };
  int x = 17;
  for (const Picture& picture : pictures) {
    PutImage(x, 93, picture.bank, picture.slot, Replace);
    x += 26;
  }
  if (!WriteScaledPng(path, scale)) {
    std::fprintf(stderr, "spritesheet: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}

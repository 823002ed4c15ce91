#pragma once
// The page's canvas: the visible picture seen through the palette, one canvas pixel per
// picture pixel (320x200; Text80 640x200). The page shows the canvas sharp (each pixel
// a block), in the largest 4:3 box of the browser window, so the picture is 1.2 times
// as tall as wide, as on the display it was made for.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace zentrik {

class Canvas {
 public:
  Canvas();
  // Shows a snapshot of the visible picture.
  void Present();
  void ToggleFullscreen();

 private:
  std::unique_ptr<PresentedFrame> frame_;
  std::vector<std::uint32_t> rgb_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace zentrik

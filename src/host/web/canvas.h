#pragma once
// The page's canvas: the visible picture seen through the palette, one canvas pixel per
// picture pixel (320x200; Text80 640x200). The page shows the canvas sharp (each pixel
// a block), in the largest 4:3 box of the browser window, so the picture is 1.2 times
// as tall as wide, as on the display it was made for. Each picture goes to the page with
// the rectangle that changed since the one before, and a picture that did not change is
// not sent at all.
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
  struct ChangedArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  ChangedArea ChangedSincePrevious() const;
  void ColourRows(int top, int bottom);

  // The snapshot being presented and the one presented before it.
  std::unique_ptr<PresentedFrame> frame_;
  std::unique_ptr<PresentedFrame> previous_;
  // The presented picture as RGBA bytes: only the rows that changed are coloured again.
  std::vector<std::uint8_t> rgba_;
};

}  // namespace zentrik

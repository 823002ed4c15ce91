#pragma once
// The window and the presentation of the visible picture. The picture is meant for a
// 4:3 display: its 320x200 pixels (Text80: 640x200) are shown 1.2 times as tall as
// wide, in the largest 4:3 box of the window, letterboxed in black. To stay sharp at any
// size it is first enlarged by whole multiples with nearest-neighbour sampling into a
// target texture, and only that is stretched linearly to the box.
#include <cstdint>
#include <vector>

#include "host/sdl/sdl_handles.h"
#include "platform/display.h"

namespace zentrik {

struct PixelSize {
  int width;
  int height;
  bool operator==(const PixelSize&) const = default;
};

// The whole multiple k of 320x240 at which the window first opens: the largest that
// fits about 85 % of the display's usable area, at least 1.
int InitialWindowScale(int usableWidth, int usableHeight);
// The largest 4:3 box inside an output of this size.
PixelSize AspectBox(int outputWidth, int outputHeight);
// The picture enlarged by whole multiples, each axis the largest that fits in the box
// (at least 1): what nearest-neighbour sampling makes before the linear stretch.
PixelSize PrescaledSize(PixelSize picture, PixelSize box);

class Presenter {
 public:
  static constexpr int logicalWidth = 320;
  static constexpr int logicalHeight = 240;

  // Opens the window "Zentrik" and its renderer (no vsync: frames come from the host's
  // own tick). False, with SDL's message on standard error, when that fails.
  bool Open();
  void Close();
  Uint32 WindowId() const;

  // Shows a snapshot of the visible picture.
  void Present(const PresentedFrame& frame);
  // Shows the last picture again (the window was exposed or resized).
  void Redraw();
  // The renderer lost its textures; they are made again at the next presentation.
  void DropTextures();
  void ToggleFullscreen();

 private:
  bool EnsureTextures(PixelSize picture);

  WindowHandle window_;
  RendererHandle renderer_;
  TextureHandle picture_;  // the frame itself, one texel per pixel
  TextureHandle target_;   // the frame enlarged by whole multiples
  PixelSize pictureSize_{0, 0};
  PixelSize targetSize_{0, 0};
  bool havePicture_ = false;
  std::vector<std::uint32_t> rgb_;
};

}  // namespace zentrik

#pragma once
// The window and the presentation of the visible picture. The picture is meant for a
// 4:3 display: its 320x200 pixels (Text80: 640x200) are shown 1.2 times as tall as
// wide, in the largest 4:3 box of the window, letterboxed in black. To stay sharp at any
// size it is enlarged by whole multiples on the processor, each pixel a block, into one
// streaming texture, and only that is stretched linearly to the box: one draw a frame.
// A frame whose colours equal those last shown is not presented again.
#include <atomic>
#include <cstdint>
#include <span>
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

// The picture enlarged by whole multiples: every pixel of `rgb` (picture.width x
// picture.height) becomes a block of the prescaled size's multiples, rows `pitchPixels`
// apart in `out`.
void EnlargeByWholeMultiples(std::span<const std::uint32_t> rgb, PixelSize picture,
                             PixelSize prescaled, std::uint32_t* out, int pitchPixels);

// What the presentation has done so far, for measuring tools; safe from any thread.
struct PresentationCounts {
  std::atomic<std::uint64_t> ticks{0};         // 70 Hz frame ticks
  std::atomic<std::uint64_t> skippedTicks{0};  // ticks missed by a stall
  std::atomic<std::uint64_t> presents{0};      // every present, redraws included
  std::atomic<std::uint64_t> pictures{0};      // presents of a changed picture
  std::atomic<std::int64_t> lastPictureNs{0};  // CLOCK_MONOTONIC time of the last of those
};
PresentationCounts& PresentationStatistics();

class Presenter {
 public:
  static constexpr int logicalWidth = 320;
  static constexpr int logicalHeight = 240;

  // Opens the window "Zentrik" and its renderer (no vsync: frames come from the host's
  // own tick). False, with SDL's message on standard error, when that fails.
  bool Open();
  void Close();
  Uint32 WindowId() const;

  // Shows a snapshot of the visible picture if its colours differ from those shown
  // last; tells whether it was presented.
  bool Present(const PresentedFrame& frame);
  // Shows the last picture again (the window was exposed or resized).
  void Redraw();
  // The renderer lost its textures; they are made again at the next presentation.
  void DropTextures();
  void ToggleFullscreen();

 private:
  bool UpdateTexture();

  WindowHandle window_;
  RendererHandle renderer_;
  TextureHandle scaled_;  // the picture enlarged by whole multiples
  PixelSize pictureSize_{0, 0};
  PixelSize scaledSize_{0, 0};
  bool scaledCurrent_ = false;  // scaled_ holds the picture in rgb_
  std::vector<std::uint32_t> rgb_;   // the picture shown, as 0x00RRGGBB
  std::vector<std::uint32_t> next_;  // the snapshot being compared with it
};

}  // namespace zentrik

#pragma once
// The window and the presentation of the visible picture. The picture is meant for a
// 4:3 display: its 320x200 pixels (Text80: 640x200) are shown 1.2 times as tall as
// wide, in the largest 4:3 box of the window, letterboxed in black. It is scaled on the
// processor straight into the window's own surface: each pixel enlarged by whole
// multiples into a sharp block, and the blocks stretched linearly to the box, in one
// pass. Only the areas whose colours changed since the last present (tiles of 16x8
// pixels, joined where they touch) are scaled again and sent to the display; a frame
// that changes nothing visible is not presented at all.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/sdl/box_scaler.h"
#include "host/sdl/changed_areas.h"
#include "host/sdl/sdl_handles.h"
#include "host/sdl/x11_present.h"
#include "platform/display.h"

namespace zentrik {

// The whole multiple k of 320x240 at which the window first opens: the largest that
// fits about 85 % of the display's usable area, at least 1.
int InitialWindowScale(int usableWidth, int usableHeight);
// The largest 4:3 box inside an output of this size.
PixelSize AspectBox(int outputWidth, int outputHeight);
// The pixel of the 320x200 picture under window point (x, y) of a window of this size,
// as the window shows it (a 4:3 box, centred); none off the picture.
std::optional<PixelSize> PicturePixelAt(PixelSize window, int x, int y);

// What the presentation has done so far, for measuring tools; safe from any thread.
struct PresentationCounts {
  std::atomic<std::uint64_t> ticks{0};               // 70 Hz frame ticks
  std::atomic<std::uint64_t> skippedTicks{0};        // ticks missed by a stall
  std::atomic<std::int64_t> tickLatenessNs{0};       // summed over the ticks: how late each came
  std::atomic<std::int64_t> worstTickLatenessNs{0};  // the latest tick so far (a tool may reset it)
  std::atomic<std::uint64_t> presents{0};            // every present, redraws included
  std::atomic<std::uint64_t> pictures{0};            // presents of a changed picture
  std::atomic<std::int64_t> lastPictureNs{0};        // CLOCK_MONOTONIC time of the last of those
};
PresentationCounts& PresentationStatistics();

class Presenter {
 public:
  static constexpr int logicalWidth = 320;
  static constexpr int logicalHeight = 240;

  // Opens the window "Zentrik" (frames come from the host's own tick, never the
  // display's). False, with SDL's message on standard error, when that fails.
  // The window is windowScale x 320x240 (0: InitialWindowScale of the display), or
  // covers the display when fullscreen.
  bool Open(int windowScale, bool fullscreen);
  void Close();
  Uint32 WindowId() const;
  // The window's size in the units of its mouse events.
  PixelSize WindowSize() const;

  // Shows a snapshot of the visible picture if its colours differ from those shown
  // last; tells whether it was presented.
  bool Present(const PresentedFrame& frame);
  // Shows the last picture again, whole (the window was exposed or resized).
  void Redraw();
  void ToggleFullscreen();

 private:
  // Where a new picture differs from the one shown: the tiles (ChangedAreas), sent to
  // the display, and within each the pixels that changed, the only ones scaled again.
  struct Changes {
    std::vector<PixelArea> tiles;
    std::vector<PixelArea> pixels;
  };
  // Takes the frame's colours as the picture shown; returns where they differ from
  // those shown before (the whole picture when the size changed).
  Changes TakeColours(const PresentedFrame& frame);
  // Scales the changed pixels into the window and sends their tiles to the display;
  // everything when the window's size changed or `whole` is set.
  void Show(const Changes& changes, bool whole);
  // The rectangles of the scaled box to send for these changes, or these areas (joined
  // when sending a piece costs more than its pixels).
  std::vector<SDL_Rect> Pieces(const Changes& changes) const;
  std::vector<SDL_Rect> Pieces(const std::vector<PixelArea>& areas, bool join) const;
  // The window's size in pixels, as the present draws in it.
  PixelSize OutputSize();
  // Sends pieces of the scaled box to the window: on the display connection, or through
  // SDL's window surface; the letterbox too when `whole`.
  void SendToDisplay(const std::vector<SDL_Rect>& pieces, bool whole);
  void SendToSurface(const std::vector<SDL_Rect>& pieces, bool whole);

  WindowHandle window_;
  X11Present direct_;  // closed before the window goes
  BoxScaler scaler_;
  PixelSize pictureSize_{0, 0};
  PixelSize surfaceSize_{0, 0};
  std::unique_ptr<PresentedFrame> shownFrame_ = std::make_unique<PresentedFrame>();
  std::vector<std::uint32_t> rgb_;   // the picture shown, as 0x00RRGGBB
  std::vector<std::uint32_t> next_;  // the snapshot being compared with it
};

}  // namespace zentrik

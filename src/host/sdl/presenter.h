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

#include "host/sdl/changed_areas.h"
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
// The pixel of the 320x200 picture under window point (x, y) of a window of this size,
// as the window shows it (a 4:3 box, centred); none off the picture.
std::optional<PixelSize> PicturePixelAt(PixelSize window, int x, int y);
// The picture enlarged by whole multiples, each axis the largest that fits in the box
// (at least 1): what nearest-neighbour sampling makes before the linear stretch.
PixelSize PrescaledSize(PixelSize picture, PixelSize box);

// The picture scaled into a box, as 0x00RRGGBB rows: enlarged by whole multiples with
// nearest-neighbour sampling (PrescaledSize), then stretched to the box by linear
// interpolation between the centres of the enlarged pixels. Rows can be scaled again a
// band at a time, for the source rows that changed.
class BoxScaler {
 public:
  struct Rows {
    int first;  // the box rows drawn, first..last; first > last when none
    int last;
  };

  // Sets the sizes; the box's pixels are undefined until every row has been scaled.
  void Resize(PixelSize picture, PixelSize box);
  PixelSize Box() const { return box_; }
  // Scales the box rows that source rows fromRow..toRow reach, from `rgb` (the whole
  // picture, row after row).
  Rows Scale(std::span<const std::uint32_t> rgb, int fromRow, int toRow);
  // Scales the box pixels that a source area reaches; returns them as a box area (first
  // rows after last ones when none).
  PixelArea Scale(std::span<const std::uint32_t> rgb, const PixelArea& source);
  // The box pixels that a source area reaches, without scaling them.
  PixelArea Reach(const PixelArea& source) const;
  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  // A box pixel's two nearest source pixels and the second one's weight, 0..256.
  struct Tap {
    int first;
    int second;
    int weight;
  };
  static std::vector<Tap> Taps(int pictureLength, int prescaledLength, int boxLength);
  // The box pixels of one axis whose taps reach source pixels from..to.
  static std::pair<int, int> Reached(const std::vector<Tap>& taps, int from, int to);
  void ScaleAcross(const std::uint32_t* sourceRow, std::uint32_t* out, int fromX, int toX) const;

  PixelSize picture_{0, 0};
  PixelSize box_{0, 0};
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> first_;  // scratch: the two source rows scaled across
  std::vector<std::uint32_t> second_;
};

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

  WindowHandle window_;
  BoxScaler scaler_;
  PixelSize pictureSize_{0, 0};
  PixelSize surfaceSize_{0, 0};
  std::unique_ptr<PresentedFrame> shownFrame_ = std::make_unique<PresentedFrame>();
  std::vector<std::uint32_t> rgb_;   // the picture shown, as 0x00RRGGBB
  std::vector<std::uint32_t> next_;  // the snapshot being compared with it
};

}  // namespace zentrik

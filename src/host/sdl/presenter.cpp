/*
 * Shows the game's palette pictures in a window, scaled into a centred 4:3 box, and sends only
 * what has changed. Present compares the new frame with the last one in TakeColours, which keeps
 * the picture's RGB copy up to date; Show then scales the changed areas, and Pieces turns them
 * into rectangles of the box. These go out either over the direct display connection or through
 * SDL's window surface, whichever Open managed to set up. A new picture size, a new output size or
 * a Redraw makes Show scale and send everything, black borders included.
 */
#include "host/sdl/presenter.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/sdl/window_icon.h"

namespace zentrik {

// The largest whole scale at which the window takes up no more than 85 percent of the usable width
// and height, but at least 1 even on a screen too small for that.
int InitialWindowScale(int usableWidth, int usableHeight) {
  const int byWidth = usableWidth * 85 / 100 / Presenter::logicalWidth;
  const int byHeight = usableHeight * 85 / 100 / Presenter::logicalHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

// The largest 4:3 box that fits. An output of 1920x1080 is too wide (5760 > 4320), so the height
// rules and gives 1440x1080; 800x800 is too tall, so the width rules and gives 800x600.
PixelSize AspectBox(int outputWidth, int outputHeight) {
  if (outputWidth * 3 > outputHeight * 4) return {outputHeight * 4 / 3, outputHeight};
  return {outputWidth, outputWidth * 3 / 4};
}

// Takes a point of the window to a column and row of a 320x200 picture, returned as width and
// height, or to nothing on the black borders. In a 1920x1080 window the box starts at x 240, so
// the point 960,540 gives 720 * 320 / 1440 = 160 and 540 * 200 / 1080 = 100.
std::optional<PixelSize> PicturePixelAt(PixelSize window, int x, int y) {
  const PixelSize box = AspectBox(window.width, window.height);
  if (box.width <= 0 || box.height <= 0) return std::nullopt;
  const int left = (window.width - box.width) / 2, top = (window.height - box.height) / 2;
  if (x < left || y < top || x >= left + box.width || y >= top + box.height) return std::nullopt;
  return PixelSize{(x - left) * 320 / box.width, (y - top) * 200 / box.height};
}

namespace {

// Scaled areas of a band at most this far apart go to the window as one piece.
constexpr int sentGapColumns = 2 * changeTileWidth;

// The monotonic clock does not jump when the system's time of day is set.
std::int64_t MonotonicNowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void ReportSdlFailure(const char* what) {
  std::fprintf(stderr, "zentrik: %s: %s\n", what, SDL_GetError());
}

// On X11 the window's surface is shared memory that the X server copies from, so a
// band of rows costs only its own bytes; SDL's default would route it through a
// renderer that redraws the whole window. Other systems keep SDL's choice (some have
// no surface of their own), as does a user who has chosen.
void UseNativeWindowSurface() {
  // Has to run before the first SDL_GetWindowSurface, because SDL reads the hint when it creates
  // the window's surface.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr) return;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Copies a rectangle of the scaled box into the window's surface: row by row when the
// surface has the box's own pixel format (as X11's usually has), else through SDL.
void CopyArea(SDL_Surface* box, const SDL_Rect& from, SDL_Surface* surface, SDL_Rect& to) {
  // The plain copy below needs equal pixel formats and a surface whose memory can be written
  // without locking. SDL's blit handles the other cases and may clip `to`, which the caller then
  // uses as the area to update.
  if (surface->format->format != box->format->format || SDL_MUSTLOCK(surface)) {
    SDL_BlitSurface(box, &from, surface, &to);
    return;
  }
  const auto bytes = static_cast<std::size_t>(from.w) * sizeof(std::uint32_t);
  for (int y = 0; y < from.h; ++y) {
    // Each surface steps by its own pitch, as the window's rows may be padded beyond their visible
    // pixels. The 4 is the bytes of one pixel.
    const auto* source = static_cast<const std::uint8_t*>(box->pixels) +
                         static_cast<std::ptrdiff_t>(from.y + y) * box->pitch + from.x * 4;
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(to.y + y) * surface->pitch + to.x * 4;
    std::memcpy(target, source, bytes);
  }
}

}  // namespace

// --- The window -------------------------------------------------------------------------

PresentationCounts& PresentationStatistics() {
  // One set of counts for the whole process, created on the first call and shared by all
  // presenters.
  static PresentationCounts counts;
  return counts;
}

bool Presenter::Open(int windowScale, bool fullscreen) {
  // The fallback when the display gives no bounds: 85 percent of four times the logical size
  // leaves room for 3.4, so the window opens at scale 3.
  SDL_Rect usable{0, 0, 4 * logicalWidth, 4 * logicalHeight};
  if (windowScale < 1 && SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    ReportSdlFailure("no usable display bounds");
  }
  // A scale of 1 or more is taken as it is; anything lower asks for one that suits the display.
  const int scale = windowScale >= 1 ? windowScale : InitialWindowScale(usable.w, usable.h);
  const Uint32 fullscreenFlag = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  window_.reset(SDL_CreateWindow("Zentrik", SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                 SDL_WINDOWPOS_CENTERED_DISPLAY(0), scale * logicalWidth,
                                 scale * logicalHeight,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullscreenFlag));
  if (!window_) {
    ReportSdlFailure("cannot open a window");
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), logicalWidth, logicalHeight);
  SetWindowIcon(window_.get());
  // The direct connection is tried first. Only when it is not to be had is SDL's window surface
  // set up, and the later choices between the two ask direct_.Available().
  if (direct_.Open(window_.get())) return true;
  UseNativeWindowSurface();
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) {
    ReportSdlFailure("cannot draw in the window");
    return false;
  }
  // The window starts out black rather than with whatever the new surface holds until the first
  // picture arrives.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window_.get());
  return true;
}

void Presenter::Close() {
  // The direct connection was opened on this window, so it is closed while the window still
  // exists.
  direct_.Close();
  window_.reset();
}

Uint32 Presenter::WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

// The size in window coordinates, which on a high-DPI display can differ from the pixels
// OutputSize gives. Without a window it is 0 by 0.
PixelSize Presenter::WindowSize() const {
  PixelSize size{0, 0};
  if (window_) SDL_GetWindowSize(window_.get(), &size.width, &size.height);
  return size;
}

namespace {

// Rows and columns of an area are inclusive, hence the + 1. Both buffers must have the same width,
// since one offset serves both.
void CopyPixels(const std::uint8_t* from, std::uint8_t* to, int width, const PixelArea& area) {
  for (int y = area.firstRow; y <= area.lastRow; ++y) {
    const auto at = static_cast<std::ptrdiff_t>(y) * width + area.firstColumn;
    std::copy(from + at, from + at + (area.lastColumn - area.firstColumn + 1), to + at);
  }
}

// Narrows each tile to the box around its changed pixels. The result has one area per tile, in the
// same order.
template <typename Pixel>
std::vector<PixelArea> ChangedPixelsOf(const std::vector<PixelArea>& tiles, const Pixel* a,
                                       const Pixel* b, int width) {
  std::vector<PixelArea> pixels;
  pixels.reserve(tiles.size());
  for (const PixelArea& tile : tiles) pixels.push_back(ChangedPixels(a, b, width, tile));
  return pixels;
}

}  // namespace

// Brings rgb_ and shownFrame_ up to the new frame and returns where the picture now looks
// different. With the size and palette unchanged, comparing palette indexes is enough and only
// changed pixels are converted. Otherwise the whole frame is converted and the colours compared,
// so a changed palette entry that no pixel uses yields no changes.
Presenter::Changes Presenter::TakeColours(const PresentedFrame& frame) {
  const PixelSize size{frame.width, frame.height};
  const auto count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  if (size == pictureSize_ && frame.paletteRgb == shownFrame_->paletteRgb) {
    // Under the same colours only the areas whose pixels changed can look different.
    const std::uint8_t* shown = shownFrame_->pixels.data();
    std::vector<PixelArea> areas =
        ChangedAreas(frame.pixels.data(), shown, size.width, size.height);
    // Both lists are worked out before shownFrame_ is updated below; afterwards the two pictures
    // would no longer differ.
    Changes changes{areas, ChangedPixelsOf(areas, frame.pixels.data(), shown, size.width)};
    for (const PixelArea& area : changes.pixels) {
      for (int y = area.firstRow; y <= area.lastRow; ++y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
        for (auto i = row + static_cast<std::size_t>(area.firstColumn);
             i <= row + static_cast<std::size_t>(area.lastColumn); ++i) {
          rgb_[i] = frame.paletteRgb[frame.pixels[i]];
        }
      }
    }
    // Elsewhere the two pictures are equal already.
    for (const PixelArea& area : changes.pixels) {
      CopyPixels(frame.pixels.data(), shownFrame_->pixels.data(), size.width, area);
    }
    return changes;
  }
  *shownFrame_ = frame;
  next_.resize(count);
  FrameToRgb(frame, next_.data());
  const bool sameSize = size == pictureSize_;
  // A picture of another size has nothing to be compared with pixel by pixel, so all of it counts
  // as changed.
  const std::vector<PixelArea> whole{{0, size.height - 1, 0, size.width - 1}};
  std::vector<PixelArea> areas =
      sameSize ? ChangedAreas(next_.data(), rgb_.data(), size.width, size.height) : whole;
  Changes changes{areas,
                  sameSize ? ChangedPixelsOf(areas, next_.data(), rgb_.data(), size.width) : whole};
  // After the swap next_ holds the old colours, and its memory serves the next conversion.
  rgb_.swap(next_);
  pictureSize_ = size;
  return changes;
}

bool Presenter::Present(const PresentedFrame& frame) {
  // Asked before TakeColours, which sets pictureSize_ to the new size.
  const bool resized = PixelSize{frame.width, frame.height} != pictureSize_;
  const Changes changes = TakeColours(frame);
  // An unchanged picture costs no drawing and is not counted. The return value tells the caller
  // whether anything was new.
  if (changes.tiles.empty()) return false;
  Show(changes, resized);
  PresentationCounts& counts = PresentationStatistics();
  counts.lastPictureNs.store(MonotonicNowNs());
  counts.pictures.fetch_add(1);
  return true;
}

void Presenter::Redraw() {
  // Before the first picture there is nothing to draw. The empty Changes do no harm, because a
  // whole redraw does not look at them.
  if (!rgb_.empty()) Show(Changes{}, true);
}

std::vector<SDL_Rect> Presenter::Pieces(const Changes& changes) const {
  // On the display connection each piece's pixels travel in its request: only the
  // changed pixels go, those close together as one piece. SDL's window surface is
  // shared memory, where the pixels cost little and the number of pieces much: the
  // changed tiles go, those close together in a band as one piece (the box around the
  // changed pixels is scaled already).
  return direct_.Available() ? Pieces(changes.pixels, true)
                             : Pieces(JoinedAreas(changes.tiles, sentGapColumns), false);
}

// Turns areas of the picture into rectangles of the scaled box. Reach gives the box pixels an area
// affects, and an area that reaches none is dropped. Joining comes after that step, so its cost is
// weighed in the pixels really sent.
std::vector<SDL_Rect> Presenter::Pieces(const std::vector<PixelArea>& areas, bool join) const {
  std::vector<PixelArea> reached;
  reached.reserve(areas.size());
  for (const PixelArea& area : areas) {
    const PixelArea drawn = scaler_.Reach(area);
    if (drawn.firstRow <= drawn.lastRow) reached.push_back(drawn);
  }
  if (join) reached = CheaplyJoinedAreas(reached, X11Present::pieceCostPixels);
  std::vector<SDL_Rect> pieces;
  pieces.reserve(reached.size());
  for (const PixelArea& drawn : reached) {
    // Inclusive bounds become a width and height: columns 10 to 19 are 19 - 10 + 1 = 10 wide.
    pieces.push_back({drawn.firstColumn, drawn.firstRow, drawn.lastColumn - drawn.firstColumn + 1,
                      drawn.lastRow - drawn.firstRow + 1});
  }
  return pieces;
}

// The drawable size in pixels, asked afresh at each Show so that a resized window is noticed
// there. It is 0 by 0 without a window or surface, and Show then draws nothing.
PixelSize Presenter::OutputSize() {
  PixelSize size{0, 0};
  if (!window_) return size;
  if (direct_.Available()) {
    SDL_GetWindowSizeInPixels(window_.get(), &size.width, &size.height);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_.get())) {
    size = {surface->w, surface->h};
  }
  return size;
}

void Presenter::Show(const Changes& changes, bool whole) {
  const PixelSize output = OutputSize();
  if (output.width <= 0 || output.height <= 0) return;
  const PixelSize box = AspectBox(output.width, output.height);
  // After a change of output or box the old scaled pixels no longer fit, so the scaler is resized
  // and the whole picture scaled again, even if the caller named only a few areas.
  if (whole || output != surfaceSize_ || scaler_.Box() != box) {
    surfaceSize_ = output;
    scaler_.Resize(pictureSize_, box);
    whole = true;
  }
  const std::vector<PixelArea> wholePicture{
      {0, pictureSize_.height - 1, 0, pictureSize_.width - 1}};
  // Scaling comes before sending, since both ways of sending read the scaler's pixels.
  for (const PixelArea& area : whole ? wholePicture : changes.pixels) scaler_.Scale(rgb_, area);
  const std::vector<SDL_Rect> pieces = whole ? Pieces(wholePicture, false) : Pieces(changes);
  if (direct_.Available()) {
    SendToDisplay(pieces, whole);
  } else {
    SendToSurface(pieces, whole);
  }
  // Counts redraws too, whereas `pictures` in Present counts only new pictures.
  PresentationStatistics().presents.fetch_add(1);
}

void Presenter::SendToDisplay(const std::vector<SDL_Rect>& pieces, bool whole) {
  const PixelSize box = scaler_.Box();
  const int left = (surfaceSize_.width - box.width) / 2;
  const int top = (surfaceSize_.height - box.height) / 2;
  std::vector<X11Present::Piece> sent;
  sent.reserve(pieces.size());
  for (const SDL_Rect& from : pieces) sent.push_back({from, left + from.x, top + from.y});
  // The letterbox: the bands beside or above and below the box.
  const int right = surfaceSize_.width - left - box.width;
  const int bottom = surfaceSize_.height - top - box.height;
  std::vector<SDL_Rect> black;
  if (whole) {
    for (const SDL_Rect band : {SDL_Rect{0, 0, left, surfaceSize_.height},
                                SDL_Rect{left + box.width, 0, right, surfaceSize_.height},
                                SDL_Rect{0, 0, surfaceSize_.width, top},
                                SDL_Rect{0, top + box.height, surfaceSize_.width, bottom}}) {
      // Usually the box touches two opposite edges, and the bands there are empty.
      if (band.w > 0 && band.h > 0) black.push_back(band);
    }
  }
  direct_.Send(scaler_.Pixels(), box.width, box.height, sent, black);
}

void Presenter::SendToSurface(const std::vector<SDL_Rect>& pieces, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) return;
  const PixelSize box = scaler_.Box();
  // This surface borrows the scaler's pixels without copying them, so freeing it below leaves them
  // in place. The const_cast is there because SDL takes a plain pointer; the surface is only read
  // from.
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(scaler_.Pixels()), box.width, box.height, 32,
      box.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
  if (scaled == nullptr) return;
  // Blackens the borders before the picture is copied over the middle; done afterwards, it would
  // wipe the picture out.
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const int left = (surface->w - box.width) / 2;
  const int top = (surface->h - box.height) / 2;
  std::vector<SDL_Rect> sent;
  for (const SDL_Rect& from : pieces) {
    SDL_Rect to{left + from.x, top + from.y, from.w, from.h};
    CopyArea(scaled, from, surface, to);
    sent.push_back(to);
  }
  SDL_FreeSurface(scaled);
  // The borders were repainted as well and lie outside the pieces, so the whole window is updated.
  if (whole) {
    SDL_UpdateWindowSurface(window_.get());
  } else if (!sent.empty()) {
    SDL_UpdateWindowSurfaceRects(window_.get(), sent.data(), static_cast<int>(sent.size()));
  }
}

void Presenter::ToggleFullscreen() {
  if (!window_) return;
  // The state is read from the window itself, so no flag of our own can fall out of step with it.
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    ReportSdlFailure("cannot switch full screen");
  }
}

}  // namespace zentrik

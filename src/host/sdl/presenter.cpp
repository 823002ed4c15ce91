#include "host/sdl/presenter.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/sdl/window_icon.h"

namespace zentrik {

int InitialWindowScale(int usableWidth, int usableHeight) {
  const int byWidth = usableWidth * 85 / 100 / Presenter::logicalWidth;
  const int byHeight = usableHeight * 85 / 100 / Presenter::logicalHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

PixelSize AspectBox(int outputWidth, int outputHeight) {
  if (outputWidth * 3 > outputHeight * 4) return {outputHeight * 4 / 3, outputHeight};
  return {outputWidth, outputWidth * 3 / 4};
}

std::optional<PixelSize> PicturePixelAt(PixelSize window, int x, int y) {
  const PixelSize box = AspectBox(window.width, window.height);
  if (box.width <= 0 || box.height <= 0) return std::nullopt;
  const int left = (window.width - box.width) / 2, top = (window.height - box.height) / 2;
  if (x < left || y < top || x >= left + box.width || y >= top + box.height) return std::nullopt;
  return PixelSize{(x - left) * 320 / box.width, (y - top) * 200 / box.height};
}

PixelSize PrescaledSize(PixelSize picture, PixelSize box) {
  const int kx = std::max(1, box.width / picture.width);
  const int ky = std::max(1, box.height / picture.height);
  return {picture.width * kx, picture.height * ky};
}

namespace {

// Scaled areas of a band at most this far apart go to the window as one piece.
constexpr int sentGapColumns = 2 * changeTileWidth;

std::int64_t MonotonicNowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void ReportSdlFailure(const char* what) {
  std::fprintf(stderr, "zentrik: %s: %s\n", what, SDL_GetError());
}

// a + (b - a) * weight / 256, channel by channel.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t redBlue =
      (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return redBlue | green;
}

// On X11 the window's surface is shared memory that the X server copies from, so a
// band of rows costs only its own bytes; SDL's default would route it through a
// renderer that redraws the whole window. Other systems keep SDL's choice (some have
// no surface of their own), as does a user who has chosen.
void UseNativeWindowSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr) return;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Copies a rectangle of the scaled box into the window's surface: row by row when the
// surface has the box's own pixel format (as X11's usually has), else through SDL.
void CopyArea(SDL_Surface* box, const SDL_Rect& from, SDL_Surface* surface, SDL_Rect& to) {
  if (surface->format->format != box->format->format || SDL_MUSTLOCK(surface)) {
    SDL_BlitSurface(box, &from, surface, &to);
    return;
  }
  const auto bytes = static_cast<std::size_t>(from.w) * sizeof(std::uint32_t);
  for (int y = 0; y < from.h; ++y) {
    const auto* source = static_cast<const std::uint8_t*>(box->pixels) +
                         static_cast<std::ptrdiff_t>(from.y + y) * box->pitch + from.x * 4;
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(to.y + y) * surface->pitch + to.x * 4;
    std::memcpy(target, source, bytes);
  }
}

}  // namespace

// --- Scaling --------------------------------------------------------------------------

std::vector<BoxScaler::Tap> BoxScaler::Taps(int pictureLength, int prescaledLength, int boxLength) {
  const int multiple = prescaledLength / pictureLength;
  std::vector<Tap> taps(static_cast<std::size_t>(boxLength));
  for (int i = 0; i < boxLength; ++i) {
    // The box pixel's centre on the enlarged picture, between two enlarged pixels' centres.
    const double at = (i + 0.5) * prescaledLength / boxLength - 0.5;
    const double clamped = std::clamp(at, 0.0, static_cast<double>(prescaledLength - 1));
    const int below = static_cast<int>(clamped);
    const int above = std::min(below + 1, prescaledLength - 1);
    const int weight = static_cast<int>(std::lround((clamped - below) * 256));
    const Tap tap{below / multiple, above / multiple, weight};
    taps[static_cast<std::size_t>(i)] =
        tap.first == tap.second ? Tap{tap.first, tap.first, 0} : tap;
  }
  return taps;
}

void BoxScaler::Resize(PixelSize picture, PixelSize box) {
  picture_ = picture;
  box_ = box;
  const PixelSize prescaled = PrescaledSize(picture, box);
  columns_ = Taps(picture.width, prescaled.width, box.width);
  rows_ = Taps(picture.height, prescaled.height, box.height);
  pixels_.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);
  first_.resize(static_cast<std::size_t>(box.width));
  second_.resize(static_cast<std::size_t>(box.width));
}

std::pair<int, int> BoxScaler::Reached(const std::vector<Tap>& taps, int from, int to) {
  // Both taps grow along the axis: the reached pixels are one run.
  const auto first =
      std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < from; });
  const auto end =
      std::partition_point(first, taps.end(), [&](const Tap& t) { return t.first <= to; });
  return {static_cast<int>(first - taps.begin()), static_cast<int>(end - taps.begin()) - 1};
}

void BoxScaler::ScaleAcross(const std::uint32_t* sourceRow, std::uint32_t* out, int fromX,
                            int toX) const {
  for (int x = fromX; x <= toX; ++x) {
    const Tap& tap = columns_[static_cast<std::size_t>(x)];
    out[x] = Mix(sourceRow[tap.first], sourceRow[tap.second], tap.weight);
  }
}

BoxScaler::Rows BoxScaler::Scale(std::span<const std::uint32_t> rgb, int fromRow, int toRow) {
  const PixelArea drawn = Scale(rgb, PixelArea{fromRow, toRow, 0, picture_.width - 1});
  return drawn.firstRow > drawn.lastRow ? Rows{box_.height, -1}
                                        : Rows{drawn.firstRow, drawn.lastRow};
}

PixelArea BoxScaler::Reach(const PixelArea& source) const {
  const auto [firstY, lastY] = Reached(rows_, source.firstRow, source.lastRow);
  const auto [firstX, lastX] = Reached(columns_, source.firstColumn, source.lastColumn);
  if (firstY > lastY || firstX > lastX) return PixelArea{0, -1, 0, -1};
  return PixelArea{firstY, lastY, firstX, lastX};
}

PixelArea BoxScaler::Scale(std::span<const std::uint32_t> rgb, const PixelArea& source) {
  const PixelArea reached = Reach(source);
  if (reached.firstRow > reached.lastRow) return reached;
  const auto [firstY, lastY, firstX, lastX] = reached;
  int firstMade = -1;  // the source rows now in first_ and second_
  int secondMade = -1;
  const auto sourceRow = [&](int row) {
    return &rgb[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture_.width)];
  };
  for (int y = firstY; y <= lastY; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    if (firstMade != tap.first) ScaleAcross(sourceRow(tap.first), first_.data(), firstX, lastX);
    firstMade = tap.first;
    std::uint32_t* out =
        &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(box_.width)];
    if (tap.weight == 0) {
      std::copy(first_.begin() + firstX, first_.begin() + lastX + 1, out + firstX);
    } else {
      if (secondMade != tap.second)
        ScaleAcross(sourceRow(tap.second), second_.data(), firstX, lastX);
      secondMade = tap.second;
      for (int x = firstX; x <= lastX; ++x) out[x] = Mix(first_[x], second_[x], tap.weight);
    }
  }
  return PixelArea{firstY, lastY, firstX, lastX};
}

// --- The window -------------------------------------------------------------------------

PresentationCounts& PresentationStatistics() {
  static PresentationCounts counts;
  return counts;
}

bool Presenter::Open(int windowScale, bool fullscreen) {
  SDL_Rect usable{0, 0, 4 * logicalWidth, 4 * logicalHeight};
  if (windowScale < 1 && SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    ReportSdlFailure("no usable display bounds");
  }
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
  UseNativeWindowSurface();
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) {
    ReportSdlFailure("cannot draw in the window");
    return false;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window_.get());
  return true;
}

void Presenter::Close() { window_.reset(); }

Uint32 Presenter::WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

PixelSize Presenter::WindowSize() const {
  PixelSize size{0, 0};
  if (window_) SDL_GetWindowSize(window_.get(), &size.width, &size.height);
  return size;
}

namespace {

void CopyPixels(const std::uint8_t* from, std::uint8_t* to, int width, const PixelArea& area) {
  for (int y = area.firstRow; y <= area.lastRow; ++y) {
    const auto at = static_cast<std::ptrdiff_t>(y) * width + area.firstColumn;
    std::copy(from + at, from + at + (area.lastColumn - area.firstColumn + 1), to + at);
  }
}

template <typename Pixel>
std::vector<PixelArea> ChangedPixelsOf(const std::vector<PixelArea>& tiles, const Pixel* a,
                                       const Pixel* b, int width) {
  std::vector<PixelArea> pixels;
  pixels.reserve(tiles.size());
  for (const PixelArea& tile : tiles) pixels.push_back(ChangedPixels(a, b, width, tile));
  return pixels;
}

}  // namespace

Presenter::Changes Presenter::TakeColours(const PresentedFrame& frame) {
  const PixelSize size{frame.width, frame.height};
  const auto count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  if (size == pictureSize_ && frame.paletteRgb == shownFrame_->paletteRgb) {
    // Under the same colours only the areas whose pixels changed can look different.
    const std::uint8_t* shown = shownFrame_->pixels.data();
    std::vector<PixelArea> areas =
        ChangedAreas(frame.pixels.data(), shown, size.width, size.height);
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
  const std::vector<PixelArea> whole{{0, size.height - 1, 0, size.width - 1}};
  std::vector<PixelArea> areas =
      sameSize ? ChangedAreas(next_.data(), rgb_.data(), size.width, size.height) : whole;
  Changes changes{areas,
                  sameSize ? ChangedPixelsOf(areas, next_.data(), rgb_.data(), size.width) : whole};
  rgb_.swap(next_);
  pictureSize_ = size;
  return changes;
}

bool Presenter::Present(const PresentedFrame& frame) {
  const bool resized = PixelSize{frame.width, frame.height} != pictureSize_;
  const Changes changes = TakeColours(frame);
  if (changes.tiles.empty()) return false;
  Show(changes, resized);
  PresentationCounts& counts = PresentationStatistics();
  counts.lastPictureNs.store(MonotonicNowNs());
  counts.pictures.fetch_add(1);
  return true;
}

void Presenter::Redraw() {
  if (!rgb_.empty()) Show(Changes{}, true);
}

void Presenter::Show(const Changes& changes, bool whole) {
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
  if (surface == nullptr) return;
  const PixelSize surfaceSize{surface->w, surface->h};
  if (whole || surfaceSize != surfaceSize_ || scaler_.Box() != AspectBox(surface->w, surface->h)) {
    surfaceSize_ = surfaceSize;
    scaler_.Resize(pictureSize_, AspectBox(surface->w, surface->h));
    whole = true;
  }
  const std::vector<PixelArea> wholePicture{
      {0, pictureSize_.height - 1, 0, pictureSize_.width - 1}};
  const PixelSize box = scaler_.Box();
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(scaler_.Pixels()), box.width, box.height, 32,
      box.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
  if (scaled == nullptr) return;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const int left = (surface->w - box.width) / 2;
  const int top = (surface->h - box.height) / 2;
  for (const PixelArea& area : whole ? wholePicture : changes.pixels) scaler_.Scale(rgb_, area);
  // The window is sent the changed tiles, those close together as one piece (the box
  // around the changed pixels is scaled already): fewer, larger pieces cost the display
  // less.
  std::vector<SDL_Rect> sent;
  for (const PixelArea& area : JoinedAreas(whole ? wholePicture : changes.tiles, sentGapColumns)) {
    const PixelArea drawn = scaler_.Reach(area);
    if (drawn.firstRow > drawn.lastRow) continue;
    SDL_Rect from{drawn.firstColumn, drawn.firstRow, drawn.lastColumn - drawn.firstColumn + 1,
                  drawn.lastRow - drawn.firstRow + 1};
    SDL_Rect to{left + from.x, top + from.y, from.w, from.h};
    CopyArea(scaled, from, surface, to);
    sent.push_back(to);
  }
  SDL_FreeSurface(scaled);
  if (whole) {
    SDL_UpdateWindowSurface(window_.get());
  } else if (!sent.empty()) {
    SDL_UpdateWindowSurfaceRects(window_.get(), sent.data(), static_cast<int>(sent.size()));
  }
  PresentationStatistics().presents.fetch_add(1);
}

void Presenter::ToggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    ReportSdlFailure("cannot switch full screen");
  }
}

}  // namespace zentrik

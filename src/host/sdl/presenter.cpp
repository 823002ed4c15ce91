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

std::int64_t MonotonicNowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void ReportSdlFailure(const char* what) {
  std::fprintf(stderr, "Zentrik: %s: %s\n", what, SDL_GetError());
}

// a + (b - a) * weight / 256, channel by channel.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t redBlue = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t green = (((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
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
    taps[static_cast<std::size_t>(i)] = tap.first == tap.second ? Tap{tap.first, tap.first, 0} : tap;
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

void BoxScaler::ScaleAcross(const std::uint32_t* sourceRow, std::uint32_t* out) const {
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Tap& tap = columns_[x];
    out[x] = Mix(sourceRow[tap.first], sourceRow[tap.second], tap.weight);
  }
}

BoxScaler::Rows BoxScaler::Scale(std::span<const std::uint32_t> rgb, int fromRow, int toRow) {
  Rows drawn{box_.height, -1};
  int firstMade = -1;  // the source rows now in first_ and second_
  int secondMade = -1;
  const auto source = [&](int row) { return &rgb[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture_.width)]; };
  for (int y = 0; y < box_.height; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    if (tap.second < fromRow || tap.first > toRow) continue;
    if (firstMade != tap.first) ScaleAcross(source(tap.first), first_.data());
    firstMade = tap.first;
    std::uint32_t* out = &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(box_.width)];
    if (tap.weight == 0) {
      std::copy(first_.begin(), first_.end(), out);
    } else {
      if (secondMade != tap.second) ScaleAcross(source(tap.second), second_.data());
      secondMade = tap.second;
      for (std::size_t x = 0; x < first_.size(); ++x) out[x] = Mix(first_[x], second_[x], tap.weight);
    }
    drawn.first = std::min(drawn.first, y);
    drawn.last = y;
  }
  return drawn;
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

// The first and last rows in which two pictures of `width` differ (first > last when
// they are equal).
template <typename Pixel>
BoxScaler::Rows ChangedRows(const Pixel* a, const Pixel* b, int width, int height) {
  const auto rowDiffers = [&](int y) {
    const auto at = static_cast<std::ptrdiff_t>(y) * width;
    return !std::equal(a + at, a + at + width, b + at);
  };
  BoxScaler::Rows rows{0, height - 1};
  while (rows.first <= rows.last && !rowDiffers(rows.first)) ++rows.first;
  while (rows.last >= rows.first && !rowDiffers(rows.last)) --rows.last;
  return rows;
}

}  // namespace

BoxScaler::Rows Presenter::TakeColours(const PresentedFrame& frame) {
  const PixelSize size{frame.width, frame.height};
  const auto count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  if (size == pictureSize_ && frame.paletteRgb == shownFrame_->paletteRgb) {
    // Under the same colours only the rows whose pixels changed can look different.
    const BoxScaler::Rows rows =
        ChangedRows(frame.pixels.data(), shownFrame_->pixels.data(), size.width, size.height);
    const auto from = static_cast<std::size_t>(std::max(rows.first, 0)) * static_cast<std::size_t>(size.width);
    const auto to = static_cast<std::size_t>(rows.last + 1) * static_cast<std::size_t>(size.width);
    for (std::size_t i = from; i < to; ++i) rgb_[i] = frame.paletteRgb[frame.pixels[i]];
    std::copy(frame.pixels.begin(), frame.pixels.begin() + static_cast<std::ptrdiff_t>(count),
              shownFrame_->pixels.begin());
    return rows;
  }
  *shownFrame_ = frame;
  next_.resize(count);
  FrameToRgb(frame, next_.data());
  const bool sameSize = size == pictureSize_;
  const BoxScaler::Rows rows = sameSize ? ChangedRows(next_.data(), rgb_.data(), size.width, size.height)
                                        : BoxScaler::Rows{0, size.height - 1};
  rgb_.swap(next_);
  pictureSize_ = size;
  return rows;
}

bool Presenter::Present(const PresentedFrame& frame) {
  const bool resized = PixelSize{frame.width, frame.height} != pictureSize_;
  const BoxScaler::Rows rows = TakeColours(frame);
  if (rows.first > rows.last) return false;
  Show(rows.first, rows.last, resized);
  PresentationCounts& counts = PresentationStatistics();
  counts.lastPictureNs.store(MonotonicNowNs());
  counts.pictures.fetch_add(1);
  return true;
}

void Presenter::Redraw() {
  if (!rgb_.empty()) Show(0, pictureSize_.height - 1, true);
}

void Presenter::Show(int fromRow, int toRow, bool whole) {
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
  if (surface == nullptr) return;
  const PixelSize surfaceSize{surface->w, surface->h};
  if (whole || surfaceSize != surfaceSize_ || scaler_.Box() != AspectBox(surface->w, surface->h)) {
    surfaceSize_ = surfaceSize;
    scaler_.Resize(pictureSize_, AspectBox(surface->w, surface->h));
    whole = true;
    fromRow = 0;
    toRow = pictureSize_.height - 1;
  }
  const BoxScaler::Rows rows = scaler_.Scale(rgb_, fromRow, toRow);
  if (rows.first > rows.last) return;
  const PixelSize box = scaler_.Box();
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(scaler_.Pixels()), box.width, box.height, 32,
      box.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
  if (scaled == nullptr) return;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_Rect from{0, rows.first, box.width, rows.last - rows.first + 1};
  SDL_Rect to{(surface->w - box.width) / 2, (surface->h - box.height) / 2 + rows.first, box.width, from.h};
  SDL_BlitSurface(scaled, &from, surface, &to);
  SDL_FreeSurface(scaled);
  if (whole) {
    SDL_UpdateWindowSurface(window_.get());
  } else {
    SDL_UpdateWindowSurfaceRects(window_.get(), &to, 1);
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

#include "host/sdl/presenter.h"

#include <time.h>

#include <algorithm>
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

}  // namespace

bool Presenter::Open() {
  SDL_Rect usable{0, 0, 4 * logicalWidth, 4 * logicalHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) ReportSdlFailure("no usable display bounds");
  const int scale = InitialWindowScale(usable.w, usable.h);
  window_.reset(SDL_CreateWindow("Zentrik", SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                 SDL_WINDOWPOS_CENTERED_DISPLAY(0), scale * logicalWidth,
                                 scale * logicalHeight,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    ReportSdlFailure("cannot open a window");
    return false;
  }
  // No PRESENTVSYNC: presentation follows the host's 70 Hz tick, never the display's.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    ReportSdlFailure("cannot create a renderer");
    return false;
  }
  // After the renderer: making one may create the window anew without its size hints.
  SDL_SetWindowMinimumSize(window_.get(), logicalWidth, logicalHeight);
  SetWindowIcon(window_.get());
  SDL_RenderSetLogicalSize(renderer_.get(), logicalWidth, logicalHeight);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
  return true;
}

void Presenter::Close() {
  scaled_.reset();
  renderer_.reset();
  window_.reset();
}

Uint32 Presenter::WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

void EnlargeByWholeMultiples(std::span<const std::uint32_t> rgb, PixelSize picture,
                             PixelSize prescaled, std::uint32_t* out, int pitchPixels) {
  const int kx = prescaled.width / picture.width;
  const int ky = prescaled.height / picture.height;
  const auto rowBytes = static_cast<std::size_t>(prescaled.width) * sizeof(std::uint32_t);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* from = &rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)];
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * ky * pitchPixels;
    std::uint32_t* to = row;
    for (int x = 0; x < picture.width; ++x) {
      for (int i = 0; i < kx; ++i) *to++ = from[x];
    }
    for (int i = 1; i < ky; ++i) std::memcpy(row + static_cast<std::ptrdiff_t>(i) * pitchPixels, row, rowBytes);
  }
}

PresentationCounts& PresentationStatistics() {
  static PresentationCounts counts;
  return counts;
}

bool Presenter::Present(const PresentedFrame& frame) {
  const PixelSize size{frame.width, frame.height};
  next_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  FrameToRgb(frame, next_.data());
  if (size == pictureSize_ && next_ == rgb_) return false;
  rgb_.swap(next_);
  pictureSize_ = size;
  scaledCurrent_ = false;
  Redraw();
  PresentationCounts& counts = PresentationStatistics();
  counts.lastPictureNs.store(MonotonicNowNs());
  counts.pictures.fetch_add(1);
  return true;
}

// Makes the enlarged texture fit the window's box and hold the current picture.
bool Presenter::UpdateTexture() {
  SDL_Renderer* renderer = renderer_.get();
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const PixelSize wanted = PrescaledSize(pictureSize_, AspectBox(outputWidth, outputHeight));
  if (!scaled_ || wanted != scaledSize_) {
    scaled_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    wanted.width, wanted.height));
    if (!scaled_) return false;
    SDL_SetTextureScaleMode(scaled_.get(), SDL_ScaleModeLinear);
    scaledSize_ = wanted;
    scaledCurrent_ = false;
  }
  if (scaledCurrent_) return true;
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(scaled_.get(), nullptr, &pixels, &pitchBytes) != 0) return false;
  EnlargeByWholeMultiples(rgb_, pictureSize_, scaledSize_, static_cast<std::uint32_t*>(pixels),
                          pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(scaled_.get());
  scaledCurrent_ = true;
  return true;
}

void Presenter::Redraw() {
  if (!renderer_ || rgb_.empty() || !UpdateTexture()) return;
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect box{0, 0, logicalWidth, logicalHeight};  // the logical size letterboxes it
  SDL_RenderCopy(renderer, scaled_.get(), nullptr, &box);
  SDL_RenderPresent(renderer);
  PresentationStatistics().presents.fetch_add(1);
}

void Presenter::DropTextures() {
  scaled_.reset();
  scaledCurrent_ = false;
}

void Presenter::ToggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    ReportSdlFailure("cannot switch full screen");
  }
}

}  // namespace zentrik

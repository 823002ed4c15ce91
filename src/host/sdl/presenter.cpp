#include "host/sdl/presenter.h"

#include <algorithm>
#include <cstdio>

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
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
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
  target_.reset();
  picture_.reset();
  renderer_.reset();
  window_.reset();
}

Uint32 Presenter::WindowId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

void Presenter::Present(const PresentedFrame& frame) {
  const PixelSize size{frame.width, frame.height};
  rgb_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  FrameToRgb(frame, rgb_.data());
  if (size != pictureSize_) {
    picture_.reset();
    pictureSize_ = size;
  }
  havePicture_ = false;  // upload the new pixels
  Redraw();
}

bool Presenter::EnsureTextures(PixelSize picture) {
  SDL_Renderer* renderer = renderer_.get();
  if (!picture_) {
    picture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     picture.width, picture.height));
    if (!picture_) return false;
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
    havePicture_ = false;
  }
  if (!havePicture_) {
    SDL_UpdateTexture(picture_.get(), nullptr, rgb_.data(),
                      picture.width * static_cast<int>(sizeof(std::uint32_t)));
    havePicture_ = true;
  }
  if (!SDL_RenderTargetSupported(renderer)) return true;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const PixelSize wanted = PrescaledSize(picture, AspectBox(outputWidth, outputHeight));
  if (!target_ || wanted != targetSize_) {
    target_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                    wanted.width, wanted.height));
    targetSize_ = wanted;
    if (target_) SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeLinear);
  }
  return true;
}

void Presenter::Redraw() {
  if (!renderer_ || rgb_.empty() || !EnsureTextures(pictureSize_)) return;
  SDL_Renderer* renderer = renderer_.get();
  SDL_Texture* shown = picture_.get();
  if (target_) {
    // Whole multiples first, nearest neighbour: every pixel stays a sharp block.
    SDL_SetRenderTarget(renderer, target_.get());
    SDL_RenderCopy(renderer, picture_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    shown = target_.get();
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect box{0, 0, logicalWidth, logicalHeight};  // the logical size letterboxes it
  SDL_RenderCopy(renderer, shown, nullptr, &box);
  SDL_RenderPresent(renderer);
}

void Presenter::DropTextures() {
  target_.reset();
  picture_.reset();
  havePicture_ = false;
}

void Presenter::ToggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    ReportSdlFailure("cannot switch full screen");
  }
}

}  // namespace zentrik

#include "host/web/canvas.h"

#include <array>
#include <cstring>

#include "host/web/page_calls.h"

namespace zentrik {

Canvas::Canvas()
    : frame_(std::make_unique<PresentedFrame>()), previous_(std::make_unique<PresentedFrame>()) {}

void Canvas::Present() {
  SnapshotVisible(*frame_);
  const int width = frame_->width;
  const int height = frame_->height;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const bool resized = rgba_.size() != pixels * 4;
  const ChangedArea area = resized ? ChangedArea{0, 0, width, height} : ChangedSincePrevious();
  if (area.width == 0) return;  // the same picture again
  rgba_.resize(pixels * 4);
  ColourRows(area.y, area.y + area.height);
  frame_.swap(previous_);
  zentrik_present(rgba_.data(), width, height, CurrentMode(), area.x, area.y, area.width,
                  area.height);
}

// The smallest rectangle holding every pixel whose colour differs from the picture
// presented before (of the same size): the browser then redraws only that part of the
// window. Under the same palette, a pixel's colour differs where its palette index does.
Canvas::ChangedArea Canvas::ChangedSincePrevious() const {
  const int width = frame_->width;
  const int height = frame_->height;
  const auto& now = frame_->pixels;
  const auto& before = previous_->pixels;
  const auto& nowPalette = frame_->paletteRgb;
  const auto& beforePalette = previous_->paletteRgb;
  const bool samePalette = nowPalette == beforePalette;
  const auto differs = [&](int x, int y) {
    const std::size_t i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return samePalette ? now[i] != before[i] : nowPalette[now[i]] != beforePalette[before[i]];
  };
  const auto rowDiffers = [&](int y) {
    if (samePalette) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      return std::memcmp(&now[at], &before[at], static_cast<std::size_t>(width)) != 0;
    }
    for (int x = 0; x < width; ++x) {
      if (differs(x, y)) return true;
    }
    return false;
  };
  int top = 0;
  while (top < height && !rowDiffers(top)) ++top;
  if (top == height) return {};
  int bottom = height;
  while (!rowDiffers(bottom - 1)) --bottom;
  int left = width;
  int right = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < left; ++x) {
      if (differs(x, y)) left = x;
    }
    for (int x = width - 1; x >= right; --x) {
      if (differs(x, y)) right = x + 1;
    }
  }
  return {left, top, right - left, bottom - top};
}

// Colours the rows from `top` to before `bottom` of the snapshot through its palette.
void Canvas::ColourRows(int top, int bottom) {
  std::array<std::array<std::uint8_t, 4>, 256> palette{};
  for (std::size_t k = 0; k < palette.size(); ++k) {
    const std::uint32_t rgb = frame_->paletteRgb[k];
    palette[k] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                  static_cast<std::uint8_t>(rgb), 255};
  }
  const auto width = static_cast<std::size_t>(frame_->width);
  const std::size_t from = static_cast<std::size_t>(top) * width;
  const std::size_t to = static_cast<std::size_t>(bottom) * width;
  for (std::size_t i = from; i < to; ++i) {
    std::memcpy(&rgba_[4 * i], palette[frame_->pixels[i]].data(), 4);
  }
}

void Canvas::ToggleFullscreen() { zentrik_toggle_fullscreen(); }

}  // namespace zentrik

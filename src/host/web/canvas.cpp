#include "host/web/canvas.h"

#include <algorithm>
#include <cstring>

#include "host/web/page_calls.h"

namespace zentrik {

Canvas::Canvas() : frame_(std::make_unique<PresentedFrame>()) {}

void Canvas::Present() {
  SnapshotVisible(*frame_);
  const int width = frame_->width;
  const int height = frame_->height;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const bool resized = rgba_.size() != pixels * 4;
  rgb_.resize(pixels);
  previous_.swap(rgba_);
  rgba_.resize(pixels * 4);
  FrameToRgb(*frame_, rgb_.data());
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t rgb = rgb_[i];
    rgba_[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
    rgba_[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    rgba_[4 * i + 2] = static_cast<std::uint8_t>(rgb);
    rgba_[4 * i + 3] = 255;
  }
  const ChangedArea area =
      resized ? ChangedArea{0, 0, width, height} : ChangedSincePrevious(width, height);
  if (area.width == 0) return;  // the same picture again
  zentrik_present(rgba_.data(), width, height, CurrentMode(), area.x, area.y, area.width,
                  area.height);
}

// The smallest rectangle holding every pixel that differs from the picture presented
// before: the browser then redraws only that part of the window.
Canvas::ChangedArea Canvas::ChangedSincePrevious(int width, int height) const {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  int top = 0;
  while (top < height &&
         std::memcmp(&rgba_[top * rowBytes], &previous_[top * rowBytes], rowBytes) == 0)
    ++top;
  if (top == height) return {};
  int bottom = height;
  while (std::memcmp(&rgba_[(bottom - 1) * rowBytes], &previous_[(bottom - 1) * rowBytes],
                     rowBytes) == 0)
    --bottom;
  int left = width;
  int right = 0;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* now = &rgba_[y * rowBytes];
    const std::uint8_t* before = &previous_[y * rowBytes];
    for (int x = 0; x < left; ++x) {
      if (std::memcmp(now + 4 * x, before + 4 * x, 4) != 0) left = x;
    }
    for (int x = width - 1; x >= right; --x) {
      if (std::memcmp(now + 4 * x, before + 4 * x, 4) != 0) right = x + 1;
    }
  }
  return {left, top, right - left, bottom - top};
}

void Canvas::ToggleFullscreen() { zentrik_toggle_fullscreen(); }

}  // namespace zentrik

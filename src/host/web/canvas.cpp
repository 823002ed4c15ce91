#include "host/web/canvas.h"

#include "host/web/page_calls.h"

namespace zentrik {

Canvas::Canvas() : frame_(std::make_unique<PresentedFrame>()) {}

void Canvas::Present() {
  SnapshotVisible(*frame_);
  const auto pixels = static_cast<std::size_t>(frame_->width) * static_cast<std::size_t>(frame_->height);
  rgb_.resize(pixels);
  rgba_.resize(pixels * 4);
  FrameToRgb(*frame_, rgb_.data());
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t rgb = rgb_[i];
    rgba_[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
    rgba_[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    rgba_[4 * i + 2] = static_cast<std::uint8_t>(rgb);
    rgba_[4 * i + 3] = 255;
  }
  zentrik_present(rgba_.data(), frame_->width, frame_->height, CurrentMode());
}

void Canvas::ToggleFullscreen() { zentrik_toggle_fullscreen(); }

}  // namespace zentrik

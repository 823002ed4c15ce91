/*
 * Copies the visible picture, converts it to RGB and writes it as a PNG under the first free
 * number, probing from 1 on each call.
 */
#include "host/sdl/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "host/png/png_writer.h"
#include "platform/display.h"

namespace zentrik {

std::string NextScreenshotName(const std::string& directory) {
  for (int number = 1;; ++number) {
    char name[32];
    // Three digits are a minimum: 7 gives 007, 1000 keeps all four, and even the largest int fits
    // the buffer.
    std::snprintf(name, sizeof name, "Zentrik-%03d.png", number);
    std::error_code error;
    // With an error code, a failed lookup counts as not existing, so it ends the search with this
    // number instead of throwing.
    if (!std::filesystem::exists(std::filesystem::path(directory) / name, error)) return name;
  }
}

std::string SaveScreenshot(const std::string& directory) {
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(frame->width) *
                                 static_cast<std::size_t>(frame->height));
  FrameToRgb(*frame, rgb.data());
  std::string name = NextScreenshotName(directory);
  const std::string path = (std::filesystem::path(directory) / name).string();
  if (!WritePng(path, rgb.data(), frame->width, frame->height)) return "";
  return name;
}

}  // namespace zentrik

#pragma once
// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG file, or 0xAARRGGBB pixels as RGBA (libpng).
#include <cstdint>
#include <string>

namespace zentrik {

// Returns false when the file cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* rgb, int width, int height);
// The same with each pixel's top byte as its opacity (0 transparent, 255 opaque).
bool WriteRgbaPng(const std::string& path, const std::uint32_t* argb, int width, int height);
// The visible picture of the installed machine, through its palette.
bool WriteVisiblePng(const std::string& path);

}  // namespace zentrik

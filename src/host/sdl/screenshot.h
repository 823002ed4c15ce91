#pragma once
// F12: the visible picture, through the palette, as Zentrik-NNN.png in the current
// directory, with the next number not yet taken.
#include <string>

namespace zentrik {

// "Zentrik-001.png", or the first number after it whose file does not exist in the
// directory.
std::string NextScreenshotName(const std::string& directory);
// Writes the screenshot into the directory; returns its name, or "" when it cannot be
// written.
std::string SaveScreenshot(const std::string& directory);

}  // namespace zentrik

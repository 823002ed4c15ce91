// Draws the program's icons from the sprite set at build time:
//   zentrik_icons ICON_FOLDER APP_ID HEADER
// writes ICON_FOLDER/hicolor/<n>x<n>/apps/APP_ID.png for every installed size,
// ICON_FOLDER/web/icon-<n>.png for the web page's manifest and HEADER, a C++ header
// holding the window's icon as 0xAARRGGBB pixels.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/headless/headless_host.h"
#include "host/png/png_writer.h"
#include "icon_pictures.h"
#include "platform/machine.h"

namespace {

using zentrik::IconImage;

// Stops at the first size that fails, so files already written for smaller sizes stay in place.
bool WriteIconFiles(const zentrik::IconPictures& pictures, const std::filesystem::path& folder,
                    const std::string& appId) {
  for (const int size : zentrik::iconSizes) {
    const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path apps = folder / "hicolor" / sizeName / "apps";
    std::error_code error;
    // The error code overload keeps a folder that cannot be made from throwing; the test below
    // then skips the write and reports the path.
    std::filesystem::create_directories(apps, error);
    const IconImage icon = zentrik::IconOfSize(pictures, size);
    const std::string path = (apps / (appId + ".png")).string();
    if (error || !zentrik::WriteRgbaPng(path, icon.argb.data(), size, size)) {
      std::fprintf(stderr, "zentrik_icons: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

// The folder is made once before the loop, and an error from that ends the run at the first size,
// with the name of the first icon in the message.
bool WriteWebIcons(const zentrik::IconPictures& pictures, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const int size : zentrik::webIconSizes) {
    const IconImage icon = zentrik::IconOfSize(pictures, size);
    const std::string path = (folder / ("icon-" + std::to_string(size) + ".png")).string();
    if (error || !zentrik::WriteRgbaPng(path, icon.argb.data(), size, size)) {
      std::fprintf(stderr, "zentrik_icons: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

// Unlike the PNG writers, this makes no folders, so the header's folder must already exist.
bool WriteWindowIconHeader(const zentrik::IconPictures& pictures, const std::string& path) {
  const IconImage icon = zentrik::IconOfSize(pictures, zentrik::windowIconSize);
  std::ofstream out(path, std::ios::trunc);
  out << "#pragma once\n"
      << "// The window's icon, drawn by tools/icons from the sprite set: " << icon.size << "x"
      << icon.size << " pixels 0xAARRGGBB, rows from the top.\n"
      << "#include <array>\n#include <cstdint>\n\nnamespace zentrik {\n\n"
      << "inline constexpr int windowIconPixelsSize = " << icon.size << ";\n"
      << "inline constexpr std::array<std::uint32_t, " << icon.argb.size()
      << "> windowIconPixels = {\n";
  // An entry such as 0xFF102030u, takes 12 characters with its comma, 13 with the closing null, so
  // 16 is enough.
  char word[16];
  for (std::size_t i = 0; i < icon.argb.size(); ++i) {
    std::snprintf(word, sizeof word, "0x%08Xu,", icon.argb[i]);
    // Breaks the row after every eighth pixel: i = 7 ends the first one, and the 4096 pixels of a
    // 64x64 icon fill 512 rows.
    out << word << ((i + 1) % 8 == 0 ? "\n" : " ");
  }
  out << "};\n\n}  // namespace zentrik\n";
  // Closing flushes the buffer, so the single test after it also catches a failed open or an
  // earlier failed write, as the stream keeps its error state.
  out.close();
  if (!out) std::fprintf(stderr, "zentrik_icons: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zentrik_icons ICON_FOLDER APP_ID HEADER\n");
    return 2;
  }
  // The host is declared before the machine that uses it and so outlives it; both must exist
  // before the pictures are drawn.
  zentrik::HeadlessHost host;
  zentrik::MachineScope machine(host);
  const zentrik::IconPictures pictures = zentrik::DrawIconPictures();
  if (!WriteIconFiles(pictures, argv[1], argv[2])) return 1;
  if (!WriteWebIcons(pictures, std::filesystem::path(argv[1]) / "web")) return 1;
  return WriteWindowIconHeader(pictures, argv[3]) ? 0 : 1;
}

/*
 * Unpacks 32-bit pixels into rows of bytes and has libpng write them to a file. The public
 * functions all end in WritePixels, which opens the file and hands row pointers to WriteRows;
 * WriteVisiblePng first takes a snapshot of the visible frame and converts it to RGB. A bad size,
 * a file that does not open or a failed write comes back as false.
 */
#include "host/png/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace zentrik {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes the rows with libpng; false on any libpng error. Kept apart from the C++
// objects of WritePng because libpng reports errors by longjmp.
bool WriteRows(std::FILE* file, png_bytep* rows, int width, int height, int colourType) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in a call below lands here with setjmp returning nonzero. png and info are not
  // assigned in between, so they still hold good values to destroy.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes the pixels as 8-bit channels: red, green, blue and, with alpha, the top byte.
bool WritePixels(const std::string& path, const std::uint32_t* pixels, int width, int height,
                 bool alpha) {
  // Checked before the casts below, which would turn a negative size into a huge one.
  if (width <= 0 || height <= 0) return false;
  const std::size_t channels = alpha ? 4 : 3;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<png_byte> bytes(count * channels);
  for (std::size_t i = 0; i < count; ++i) {
    png_byte* out = &bytes[channels * i];
    // Each cast keeps the low 8 bits: 0x80112233 gives 11 22 33 and, with alpha, a fourth byte 80.
    out[0] = static_cast<png_byte>(pixels[i] >> 16);
    out[1] = static_cast<png_byte>(pixels[i] >> 8);
    out[2] = static_cast<png_byte>(pixels[i]);
    if (alpha) out[3] = static_cast<png_byte>(pixels[i] >> 24);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // The rows point into `bytes`, which must not be resized until libpng is done.
    rows[static_cast<std::size_t>(y)] = &bytes[static_cast<std::size_t>(y) * width * channels];
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written = WriteRows(file.get(), rows.data(), width, height,
                                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
  // Closed by hand because FileCloser drops the result of fclose, and a failed flush must count as
  // a failed write. It stands first in the condition so that the file is closed even after an
  // error.
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* rgb, int width, int height) {
  return WritePixels(path, rgb, width, height, false);
}

bool WriteRgbaPng(const std::string& path, const std::uint32_t* argb, int width, int height) {
  return WritePixels(path, argb, width, height, true);
}

bool WriteVisiblePng(const std::string& path) {
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(frame->width) *
                                 static_cast<std::size_t>(frame->height));
  FrameToRgb(*frame, rgb.data());
  return WritePng(path, rgb.data(), frame->width, frame->height);
}

}  // namespace zentrik

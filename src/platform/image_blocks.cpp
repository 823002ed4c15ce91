// Stored image blocks: capturing a rectangle of the active page and putting one back,
// in the described byte layout, kept in arrays of 32-bit words.
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "platform/display.h"
#include "platform/display_state.h"

namespace zentrik {

using namespace display_detail;

namespace {

// Bytes are kept in 32-bit words, byte 0 the low byte of a word.

struct BlockShape {
  // Pixels per row. For a 256-colour block the header holds eight times this value, so the field
  // and this member differ there.
  int width;
  int height;
  int rowBytes;  // all planes of one row
  int planeBytes;
  // Bytes of the whole block: a 4-byte header (width field and height, 16 bits each), then the
  // rows. A 10 x 3 block in 16 colours has strips of 2 bytes and rows of 8, so 4 + 3 * 8 = 28.
  long Size() const { return 4 + static_cast<long>(height) * rowBytes; }
};

// In 256 colours a pixel is one byte and the row is a single plane. Otherwise each of the four
// planes takes one bit per pixel, rounded up to whole bytes: width 10 gives (10 + 7) / 8 = 2 bytes
// per plane.
BlockShape ShapeFor(ScreenMode mode, int width, int height) {
  if (mode == Graphics256) return {width, height, width, width};
  const int strip = (width + 7) / 8;
  return {width, height, 4 * strip, strip};
}

inline std::uint8_t ReadByte(std::span<const std::uint32_t> words, long index) {
  return static_cast<std::uint8_t>(words[static_cast<std::size_t>(index >> 2)] >>
                                   (8 * (index & 3)));
}

// Replaces one byte and keeps the other three of its word, so bytes after a block's end in its
// last word survive a capture. Index 6 is word 1, shift 16.
inline void WriteByte(std::span<std::uint32_t> words, long index, std::uint8_t value) {
  std::uint32_t& word = words[static_cast<std::size_t>(index >> 2)];
  const int shift = 8 * static_cast<int>(index & 3);
  word = (word & ~(0xFFu << shift)) | (std::uint32_t{value} << shift);
}

// The screen row of stored row i of a block anchored at `row`: upward under a window
// (the first stored row is the bottom one), downward without one.
inline int BlockRow(const DisplayState& s, int anchorRow, int i) {
  return s.windowSet ? anchorRow - i : anchorRow + i;
}

// Splits a row into four strips, plane 0 first, with the leftmost pixel in the top bit. Attribute
// 5 at x = 9 sets bit 0x40 of byte 1 in planes 0 and 2. Bits past the width stay 0.
void EncodeRow16(const std::uint8_t* pixels, int width, std::span<std::uint32_t> words, long at,
                 int strip) {
  for (int plane = 0; plane < 4; ++plane) {
    for (int b = 0; b < strip; ++b) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = b * 8 + bit;
        if (x < width && (pixels[x] >> plane & 1)) byte |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      WriteByte(words, at + plane * strip + b, byte);
    }
  }
}

// For each plane byte, its eight bits spread to eight bytes of 0 or 1, leftmost pixel
// first in memory: four planes combine with shifts into eight attributes at once.
std::array<std::uint64_t, 256> SpreadBits() {
  std::array<std::uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(b >> (7 - i) & 1);
    // Copying through memory keeps the leftmost pixel at the lowest address whatever the machine's
    // byte order.
    std::memcpy(&table[static_cast<std::size_t>(b)], bytes, 8);
  }
  return table;
}
const std::array<std::uint64_t, 256> spreadBits = SpreadBits();

template <PutMode mode>
void DecodeRow16(std::uint8_t* pixels, int width, std::span<const std::uint32_t> words, long at,
                 int strip) {
  for (int b = 0; b < strip; ++b) {
    // Each spread byte is 0 or 1, so a shift of at most 3 never carries into the neighbouring
    // pixel; the OR gives eight attributes of 0 to 15.
    const std::uint64_t attributes = spreadBits[ReadByte(words, at + b)] |
                                     spreadBits[ReadByte(words, at + strip + b)] << 1 |
                                     spreadBits[ReadByte(words, at + 2 * strip + b)] << 2 |
                                     spreadBits[ReadByte(words, at + 3 * strip + b)] << 3;
    std::uint8_t* out = pixels + b * 8;
    // The last byte may be partly padding: at width 10, byte 1 has only 2 pixels. Those go one at
    // a time, since an eight-byte store would overwrite the screen to the right of the block.
    const int count = std::min(8, width - b * 8);
    if (count == 8) {
      std::uint64_t eight = attributes;
      if constexpr (mode == Xor) {
        std::uint64_t old;
        std::memcpy(&old, out, 8);
        eight ^= old;
      }
      std::memcpy(out, &eight, 8);
      continue;
    }
    std::uint8_t bytes[8];
    std::memcpy(bytes, &attributes, 8);
    for (int i = 0; i < count; ++i) {
      if constexpr (mode == Replace) {
        out[i] = bytes[i];
      } else {
        out[i] ^= bytes[i];
      }
    }
  }
}

template <PutMode mode>
void DecodeRow256(std::uint8_t* pixels, int width, std::span<const std::uint32_t> words, long at) {
  for (int x = 0; x < width; ++x) {
    if constexpr (mode == Replace) {
      pixels[x] = ReadByte(words, at + x);
    } else {
      pixels[x] ^= ReadByte(words, at + x);
    }
  }
}

// The mode is a template argument, so it is not tested for each pixel. Rows are not clipped here:
// the caller must have checked the rectangle and the length of the words.
template <PutMode mode>
void PutBlock(DisplayState& s, ScreenPoint anchor, const BlockShape& shape,
              std::span<const std::uint32_t> words) {
  for (int i = 0; i < shape.height; ++i) {
    std::uint8_t* pixels =
        ActivePixels(s) + BlockRow(s, anchor.row, i) * screenWidth + anchor.column;
    const long at = 4 + static_cast<long>(i) * shape.rowBytes;
    if (s.mode == Graphics16) {
      DecodeRow16<mode>(pixels, shape.width, words, at, shape.planeBytes);
    } else {
      DecodeRow256<mode>(pixels, shape.width, words, at);
    }
  }
}

}  // namespace

// Both corners are included, hence the + 1 in width and height. Position and room are checked
// before the first word is written.
void CaptureImage(double x1, double y1, double x2, double y2, std::span<std::uint32_t> store,
                  int slot, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "CaptureImage", where);
  const ScreenPoint b = MapPoint(s, x2, y2);
  const auto [left, right, top, bottom] = Corners(MapPoint(s, x1, y1), b);
  if (left < 0 || right >= screenWidth || top < 0 || bottom >= screenHeight)
    IllegalCall("CaptureImage", where);
  const BlockShape shape = ShapeFor(s.mode, right - left + 1, bottom - top + 1);
  // The slot is compared first because the unsigned subtraction after it would wrap for a slot
  // beyond the end.
  if (slot < 0 || static_cast<std::size_t>(slot) > store.size() ||
      static_cast<long>(store.size() - static_cast<std::size_t>(slot)) * 4 < shape.Size()) {
    IllegalCall("CaptureImage", where);
  }
  const std::span<std::uint32_t> words = store.subspan(static_cast<std::size_t>(slot));
  // 20 pixels in 256 colours are stored as 160, which PutImage divides by 8 again.
  const int widthField = s.mode == Graphics256 ? 8 * shape.width : shape.width;
  WriteByte(words, 0, static_cast<std::uint8_t>(widthField));
  WriteByte(words, 1, static_cast<std::uint8_t>(widthField >> 8));
  WriteByte(words, 2, static_cast<std::uint8_t>(shape.height));
  WriteByte(words, 3, static_cast<std::uint8_t>(shape.height >> 8));
  // The anchor must be the row BlockRow starts from: the bottom under a window, where it counts
  // upward, else the top.
  const int firstRow = s.windowSet ? bottom : top;
  for (int i = 0; i < shape.height; ++i) {
    const std::uint8_t* pixels = ActivePixels(s) + BlockRow(s, firstRow, i) * screenWidth + left;
    const long at = 4 + static_cast<long>(i) * shape.rowBytes;
    if (s.mode == Graphics16) {
      EncodeRow16(pixels, shape.width, words, at, shape.planeBytes);
    } else {
      for (int x = 0; x < shape.width; ++x) WriteByte(words, at + x, pixels[x]);
    }
  }
  s.pen = b;
}

void PutImage(double x, double y, std::span<const std::uint32_t> store, int slot, PutMode mode,
              Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "PutImage", where);
  // The header word must exist before it can be read, so a slot equal to the size is refused here.
  // The header does not record the screen mode; the current one decides how the block is read.
  if (slot < 0 || static_cast<std::size_t>(slot) >= store.size()) IllegalCall("PutImage", where);
  const std::span<const std::uint32_t> words = store.subspan(static_cast<std::size_t>(slot));
  const int widthField = static_cast<int>(words[0] & 0xFFFF);
  const int height = static_cast<int>(words[0] >> 16);
  const int width = s.mode == Graphics256 ? widthField / 8 : widthField;
  const BlockShape shape = ShapeFor(s.mode, width, height);
  const ScreenPoint anchor = MapPoint(s, x, y);
  // The pen moves before the size and position checks, so an empty block moves it too.
  s.pen = anchor;
  if (width == 0 || height == 0) return;  // an empty block draws nothing
  // Under a window the anchor is the bottom left corner: row 99 and height 20 cover rows 80 to 99.
  // Without one they cover 99 to 118.
  const int top = s.windowSet ? anchor.row - (height - 1) : anchor.row;
  const int bottom = top + height - 1;
  if (static_cast<long>(words.size()) * 4 < shape.Size() || anchor.column < 0 ||
      anchor.column + width > screenWidth || top < 0 || bottom >= screenHeight) {
    IllegalCall("PutImage", where);
  }
  if (mode == Xor) {
    PutBlock<Xor>(s, anchor, shape, words);
  } else {
    PutBlock<Replace>(s, anchor, shape, words);
  }
  MarkDrawn(s);
}

}  // namespace zentrik

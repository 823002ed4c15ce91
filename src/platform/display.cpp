#include "platform/display.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/display_state.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace zentrik {
namespace display_detail {

DisplayState& State() {
  static DisplayState state;
  return state;
}

namespace {

// A point this far off the screen is as good as infinitely far; holding coordinates
// there keeps lines and the rounding of huge or non-finite reals well defined.
constexpr double coordinateLimit = 1 << 20;

int ToScreen(double v) {
  if (!(v > -coordinateLimit)) return -static_cast<int>(coordinateLimit);  // also NaN
  if (v > coordinateLimit) return static_cast<int>(coordinateLimit);
  return static_cast<int>(RoundHalfEven(v));
}

}  // namespace

ScreenPoint MapPoint(const DisplayState& s, double x, double y) {
  if (!s.windowSet) return {ToScreen(x), ToScreen(y)};
  return {ToScreen((x - s.xmin) * s.scaleX), ToScreen((s.ymax - y) * s.scaleY)};
}

namespace {

[[noreturn]] void IllegalCall(std::string_view service, Here where) {
  RaiseServiceError("Illegal function call", service, where);
}

int LargestAttribute(const DisplayState& s) { return s.mode == Graphics256 ? 255 : 15; }

}  // namespace

void RequireGraphicsMode(const DisplayState& s, std::string_view service, Here where) {
  if (s.mode == Text80) IllegalCall(service, where);
}

int DrawingColour(const DisplayState& s, int colour, std::string_view service, Here where) {
  if (colour == foregroundColour) return s.foreground;
  if (colour < 0) IllegalCall(service, where);
  return std::min(colour, LargestAttribute(s));
}

void TraceLine(DisplayState& s, ScreenPoint from, ScreenPoint to, std::uint8_t attribute) {
  if (from.column > to.column) std::swap(from, to);
  const int dx = to.column - from.column;
  const int a = std::abs(to.row - from.row);
  const int step = to.row > from.row ? 1 : -1;
  int column = from.column;
  int row = from.row;
  if (a < dx) {
    int d = 4 * a - dx;
    for (int i = 0; i <= dx; ++i) {
      SetPixelClipped(s, column, row, attribute);
      if (d >= 0) {
        row += step;
        d += 4 * (a - dx);
      } else {
        d += 4 * a;
      }
      ++column;
    }
  } else {
    int d = 4 * dx - a;
    for (int i = 0; i <= a; ++i) {
      SetPixelClipped(s, column, row, attribute);
      if (d >= 0) {
        ++column;
        d += 4 * (dx - a);
      } else {
        d += 4 * dx;
      }
      row += step;
    }
  }
}

}  // namespace display_detail

using namespace display_detail;

namespace {

// The 16 standard colours as 6-bit red, green and blue levels.
struct Levels {
  int red, green, blue;
};
constexpr std::array<Levels, 16> standardColours = {{{0, 0, 0},
                                                     {0, 0, 42},
                                                     {0, 42, 0},
                                                     {0, 42, 42},
                                                     {42, 0, 0},
                                                     {42, 0, 42},
                                                     {42, 21, 0},
                                                     {42, 42, 42},
                                                     {21, 21, 21},
                                                     {21, 21, 63},
                                                     {21, 63, 21},
                                                     {21, 63, 63},
                                                     {63, 21, 21},
                                                     {63, 21, 63},
                                                     {63, 63, 21},
                                                     {63, 63, 63}}};

constexpr long PackLevels(int red, int green, int blue) {
  return red + 256L * green + 65536L * blue;
}

// The VGA's default 256-colour palette: the 16 standard colours, a grey ramp, then nine
// hue wheels of 24 hues (three intensities, each in three saturations), then black.
// Each wheel walks blue -> magenta -> red -> yellow -> green -> cyan -> blue, raising one
// component through five levels while the others stay at the wheel's low or high level.
constexpr std::array<long, 256> DefaultPalette256() {
  std::array<long, 256> palette{};
  for (int k = 0; k < 16; ++k) {
    palette[k] = PackLevels(standardColours[k].red, standardColours[k].green, standardColours[k].blue);
  }
  constexpr std::array<int, 16> greys = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int k = 0; k < 16; ++k) palette[16 + k] = PackLevels(greys[k], greys[k], greys[k]);
  constexpr std::array<std::array<int, 5>, 9> wheelLevels = {{{0, 16, 31, 47, 63},
                                                              {31, 39, 47, 55, 63},
                                                              {45, 49, 54, 58, 63},
                                                              {0, 7, 14, 21, 28},
                                                              {14, 17, 21, 24, 28},
                                                              {20, 22, 24, 26, 28},
                                                              {0, 4, 8, 12, 16},
                                                              {8, 10, 12, 14, 16},
                                                              {11, 12, 13, 15, 16}}};
  int entry = 32;
  for (const auto& l : wheelLevels) {
    const int lo = l[0];
    const int hi = l[4];
    for (int i = 0; i < 5; ++i) palette[entry++] = PackLevels(l[i], lo, hi);      // blue..magenta
    for (int i = 3; i >= 1; --i) palette[entry++] = PackLevels(hi, lo, l[i]);     // ..red
    for (int i = 0; i < 5; ++i) palette[entry++] = PackLevels(hi, l[i], lo);      // red..yellow
    for (int i = 3; i >= 1; --i) palette[entry++] = PackLevels(l[i], hi, lo);     // ..green
    for (int i = 0; i < 5; ++i) palette[entry++] = PackLevels(lo, hi, l[i]);      // green..cyan
    for (int i = 3; i >= 1; --i) palette[entry++] = PackLevels(lo, l[i], hi);     // ..blue
  }
  return palette;  // 248..255 stay black
}
constexpr std::array<long, 256> defaultPalette256 = DefaultPalette256();
static_assert(defaultPalette256[32] == PackLevels(0, 0, 63));
static_assert(defaultPalette256[40] == PackLevels(63, 0, 0));
static_assert(defaultPalette256[48] == PackLevels(0, 63, 0));
static_assert(defaultPalette256[104] == PackLevels(0, 0, 28));
static_assert(defaultPalette256[247] == PackLevels(11, 12, 16));
static_assert(defaultPalette256[248] == 0);

constexpr std::uint32_t LevelsToRgb(int red, int green, int blue) {
  const auto eight = [](int level) { return static_cast<std::uint32_t>((level * 255 + 31) / 63); };
  return eight(red) << 16 | eight(green) << 8 | eight(blue);
}
static_assert(LevelsToRgb(42, 21, 63) == 0xAA55FF);

constexpr std::uint32_t StandardRgb(long colour) {
  const Levels& c = standardColours[static_cast<std::size_t>(colour)];
  return LevelsToRgb(c.red, c.green, c.blue);
}

constexpr std::uint32_t PackedToRgb(long packed) {
  return LevelsToRgb(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                     static_cast<int>((packed >> 16) & 0xFF));
}

int PageCount(ScreenMode mode) { return mode == Graphics16 ? 2 : 1; }

// Re-initialises the display for a mode: cleared pages, the mode's default palette and
// colours, no window, the pen at the centre and every text cursor home.
void InitialiseMode(DisplayState& s, ScreenMode mode) {
  s.mode = mode;
  for (auto& page : s.pages) page.fill(0);
  s.palette.fill(0);
  if (mode == Graphics256) {
    s.palette = defaultPalette256;
  } else {
    for (int k = 0; k < 16; ++k) s.palette[k] = k;
  }
  s.foreground = mode == Text80 ? 7 : 15;
  s.background = 0;
  s.windowSet = false;
  s.pen = {160, 100};
  HomeAllCursors(s);
  s.text80.fill(TextModeCell{});
  s.activePage = 0;
  s.visiblePage = 0;
  MarkChanged(s);
}

void FillSpan(DisplayState& s, int row, int left, int right, std::uint8_t attribute) {
  if (row < 0 || row >= screenHeight) return;
  left = std::max(left, 0);
  right = std::min(right, screenWidth - 1);
  if (left > right) return;
  std::memset(ActivePixels(s) + row * screenWidth + left, attribute, static_cast<std::size_t>(right - left + 1));
}

void FillColumn(DisplayState& s, int column, int top, int bottom, std::uint8_t attribute) {
  if (column < 0 || column >= screenWidth) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, screenHeight - 1);
  std::uint8_t* pixels = ActivePixels(s);
  for (int row = top; row <= bottom; ++row) pixels[row * screenWidth + column] = attribute;
}

// --- Stored image blocks: bytes kept in 32-bit words, byte 0 the low byte of a word ---

struct BlockShape {
  int width;
  int height;
  int rowBytes;  // all planes of one row
  int planeBytes;
  long Size() const { return 4 + static_cast<long>(height) * rowBytes; }
};

BlockShape ShapeFor(ScreenMode mode, int width, int height) {
  if (mode == Graphics256) return {width, height, width, width};
  const int strip = (width + 7) / 8;
  return {width, height, 4 * strip, strip};
}

inline std::uint8_t ReadByte(std::span<const std::uint32_t> words, long index) {
  return static_cast<std::uint8_t>(words[static_cast<std::size_t>(index >> 2)] >> (8 * (index & 3)));
}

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

void EncodeRow16(const std::uint8_t* pixels, int width, std::span<std::uint32_t> words, long at, int strip) {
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
    std::memcpy(&table[static_cast<std::size_t>(b)], bytes, 8);
  }
  return table;
}
const std::array<std::uint64_t, 256> spreadBits = SpreadBits();

template <PutMode mode>
void DecodeRow16(std::uint8_t* pixels, int width, std::span<const std::uint32_t> words, long at, int strip) {
  for (int b = 0; b < strip; ++b) {
    const std::uint64_t attributes = spreadBits[ReadByte(words, at + b)] |
                                     spreadBits[ReadByte(words, at + strip + b)] << 1 |
                                     spreadBits[ReadByte(words, at + 2 * strip + b)] << 2 |
                                     spreadBits[ReadByte(words, at + 3 * strip + b)] << 3;
    std::uint8_t* out = pixels + b * 8;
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

template <PutMode mode>
void PutBlock(DisplayState& s, ScreenPoint anchor, const BlockShape& shape, std::span<const std::uint32_t> words) {
  for (int i = 0; i < shape.height; ++i) {
    std::uint8_t* pixels = ActivePixels(s) + BlockRow(s, anchor.row, i) * screenWidth + anchor.column;
    const long at = 4 + static_cast<long>(i) * shape.rowBytes;
    if (s.mode == Graphics16) {
      DecodeRow16<mode>(pixels, shape.width, words, at, shape.planeBytes);
    } else {
      DecodeRow256<mode>(pixels, shape.width, words, at);
    }
  }
}

}  // namespace

void ResetDisplay() {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  InitialiseMode(s, Text80);
}

void SetScreen(ScreenMode mode, int activePage, int visiblePage, Here where) {
  const int pages = PageCount(mode);
  if (mode < Graphics16 || mode > Text80 || activePage < 0 || activePage >= pages || visiblePage < 0 ||
      visiblePage >= pages) {
    IllegalCall("SetScreen", where);
  }
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  if (mode != s.mode) InitialiseMode(s, mode);
  s.activePage = activePage;
  if (s.visiblePage != visiblePage) {
    s.visiblePage = visiblePage;
    MarkChanged(s);
  }
}

void SetPaletteEntry(int attribute, long colour, Here where) {
  CheckQuit();
  DisplayState& s = State();
  {
    std::lock_guard lock(s.mutex);
    bool valid = false;
    if (s.mode == Graphics16) {
      valid = attribute >= 0 && attribute <= 15 && colour >= 0 && colour <= 15;
    } else if (s.mode == Graphics256) {
      valid = attribute >= 0 && attribute <= 255 && colour >= 0 && colour <= 0x3F3F3F && (colour & 0xC0C0) == 0;
    }
    if (!valid) IllegalCall("SetPaletteEntry", where);
    s.palette[static_cast<std::size_t>(attribute)] = colour;
    MarkChanged(s);
  }
  if (MachineInstalled()) CurrentHost().WaitNextFrame();
}

void SetWindow(double x1, double y1, double x2, double y2, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "SetWindow", where);
  if (!(x1 != x2) || !(y1 != y2)) IllegalCall("SetWindow", where);  // equal or NaN
  s.xmin = std::min(x1, x2);
  s.xmax = std::max(x1, x2);
  s.ymin = std::min(y1, y2);
  s.ymax = std::max(y1, y2);
  s.scaleX = (screenWidth - 1) / (s.xmax - s.xmin);
  s.scaleY = (screenHeight - 1) / (s.ymax - s.ymin);
  s.windowSet = true;
}

void SetColour(int foreground, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  const int largest = s.mode == Graphics256 ? 255 : 15;
  if (foreground < 0 || foreground > largest) IllegalCall("SetColour", where);
  s.foreground = foreground;
}

void SetColour(int foreground, int background, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.mode != Text80 || foreground < 0 || foreground > 15 || background < 0 || background > 15) {
    IllegalCall("SetColour", where);
  }
  s.foreground = foreground;
  s.background = background;
}

void PlotPixel(double x, double y, int colour, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "PlotPixel", where);
  const auto attribute = static_cast<std::uint8_t>(DrawingColour(s, colour, "PlotPixel", where));
  s.pen = MapPoint(s, x, y);
  SetPixelClipped(s, s.pen.column, s.pen.row, attribute);
  MarkDrawn(s);
}

void DrawLine(double x1, double y1, double x2, double y2, int colour, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "DrawLine", where);
  const auto attribute = static_cast<std::uint8_t>(DrawingColour(s, colour, "DrawLine", where));
  const ScreenPoint to = MapPoint(s, x2, y2);
  TraceLine(s, MapPoint(s, x1, y1), to, attribute);
  s.pen = to;
  MarkDrawn(s);
}

void DrawLineTo(double x, double y, int colour, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "DrawLine", where);
  const auto attribute = static_cast<std::uint8_t>(DrawingColour(s, colour, "DrawLine", where));
  const ScreenPoint to = MapPoint(s, x, y);
  TraceLine(s, s.pen, to, attribute);
  s.pen = to;
  MarkDrawn(s);
}

void DrawBox(double x1, double y1, double x2, double y2, int colour, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "DrawBox", where);
  const auto attribute = static_cast<std::uint8_t>(DrawingColour(s, colour, "DrawBox", where));
  const ScreenPoint a = MapPoint(s, x1, y1);
  const ScreenPoint b = MapPoint(s, x2, y2);
  const int left = std::min(a.column, b.column);
  const int right = std::max(a.column, b.column);
  const int top = std::min(a.row, b.row);
  const int bottom = std::max(a.row, b.row);
  FillSpan(s, top, left, right, attribute);
  FillSpan(s, bottom, left, right, attribute);
  FillColumn(s, left, top, bottom, attribute);
  FillColumn(s, right, top, bottom, attribute);
  s.pen = b;
  MarkDrawn(s);
}

void FillBox(double x1, double y1, double x2, double y2, int colour, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "FillBox", where);
  const auto attribute = static_cast<std::uint8_t>(DrawingColour(s, colour, "FillBox", where));
  const ScreenPoint a = MapPoint(s, x1, y1);
  const ScreenPoint b = MapPoint(s, x2, y2);
  const int left = std::min(a.column, b.column);
  const int right = std::max(a.column, b.column);
  const int top = std::max(std::min(a.row, b.row), 0);
  const int bottom = std::min(std::max(a.row, b.row), screenHeight - 1);
  for (int row = top; row <= bottom; ++row) FillSpan(s, row, left, right, attribute);
  s.pen = b;
  MarkDrawn(s);
}

void CaptureImage(double x1, double y1, double x2, double y2, std::span<std::uint32_t> store, int slot,
                  Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "CaptureImage", where);
  const ScreenPoint a = MapPoint(s, x1, y1);
  const ScreenPoint b = MapPoint(s, x2, y2);
  const int left = std::min(a.column, b.column);
  const int right = std::max(a.column, b.column);
  const int top = std::min(a.row, b.row);
  const int bottom = std::max(a.row, b.row);
  if (left < 0 || right >= screenWidth || top < 0 || bottom >= screenHeight) IllegalCall("CaptureImage", where);
  const BlockShape shape = ShapeFor(s.mode, right - left + 1, bottom - top + 1);
  if (slot < 0 || static_cast<std::size_t>(slot) > store.size() ||
      static_cast<long>(store.size() - static_cast<std::size_t>(slot)) * 4 < shape.Size()) {
    IllegalCall("CaptureImage", where);
  }
  const std::span<std::uint32_t> words = store.subspan(static_cast<std::size_t>(slot));
  const int widthField = s.mode == Graphics256 ? 8 * shape.width : shape.width;
  WriteByte(words, 0, static_cast<std::uint8_t>(widthField));
  WriteByte(words, 1, static_cast<std::uint8_t>(widthField >> 8));
  WriteByte(words, 2, static_cast<std::uint8_t>(shape.height));
  WriteByte(words, 3, static_cast<std::uint8_t>(shape.height >> 8));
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

void PutImage(double x, double y, std::span<const std::uint32_t> store, int slot, PutMode mode, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "PutImage", where);
  if (slot < 0 || static_cast<std::size_t>(slot) >= store.size()) IllegalCall("PutImage", where);
  const std::span<const std::uint32_t> words = store.subspan(static_cast<std::size_t>(slot));
  const int widthField = static_cast<int>(words[0] & 0xFFFF);
  const int height = static_cast<int>(words[0] >> 16);
  const int width = s.mode == Graphics256 ? widthField / 8 : widthField;
  const BlockShape shape = ShapeFor(s.mode, width, height);
  const ScreenPoint anchor = MapPoint(s, x, y);
  s.pen = anchor;
  if (width == 0 || height == 0) return;  // an empty block draws nothing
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

void ClearPage() {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.mode == Text80) {
    s.text80.fill(TextModeCell{' ', static_cast<std::uint8_t>(s.foreground), static_cast<std::uint8_t>(s.background)});
  } else {
    s.pages[static_cast<std::size_t>(s.activePage)].fill(0);
  }
  s.cursors[static_cast<std::size_t>(s.activePage)] = {1, 1};
  s.pen = {160, 100};
  MarkDrawn(s);
}

// --- Read-only views ---------------------------------------------------------------

ScreenMode CurrentMode() {
  std::lock_guard lock(State().mutex);
  return State().mode;
}

int ActivePage() {
  std::lock_guard lock(State().mutex);
  return State().activePage;
}

int VisiblePage() {
  std::lock_guard lock(State().mutex);
  return State().visiblePage;
}

int CurrentForeground() {
  std::lock_guard lock(State().mutex);
  return State().foreground;
}

int PageAttribute(int page, int column, int row) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  if (page < 0 || page > 1 || column < 0 || column >= screenWidth || row < 0 || row >= screenHeight) return -1;
  return s.pages[static_cast<std::size_t>(page)][static_cast<std::size_t>(row * screenWidth + column)];
}

std::span<const std::uint8_t, 64000> PageAttributes(int page) {
  return std::span<const std::uint8_t, 64000>(State().pages[static_cast<std::size_t>(page & 1)]);
}

long PaletteEntry(int attribute) {
  std::lock_guard lock(State().mutex);
  return State().palette[static_cast<std::size_t>(attribute & 0xFF)];
}

PenPosition Pen() {
  std::lock_guard lock(State().mutex);
  return {State().pen.column, State().pen.row};
}

std::uint64_t DisplayChangeCount() { return State().changeCount.load(std::memory_order_acquire); }

namespace {

void RenderText80(const DisplayState& s, PresentedFrame& frame) {
  frame.width = 8 * text80Columns;
  frame.height = 8 * textRows;
  for (int row = 0; row < textRows; ++row) {
    for (int column = 0; column < text80Columns; ++column) {
      const TextModeCell& cell = s.text80[static_cast<std::size_t>(row * text80Columns + column)];
      const std::uint8_t* glyph = &consoleFont8x8[cell.character * 8u];
      for (int y = 0; y < 8; ++y) {
        std::uint8_t* out = &frame.pixels[static_cast<std::size_t>((row * 8 + y) * frame.width + column * 8)];
        for (int x = 0; x < 8; ++x) out[x] = (glyph[y] & (0x80 >> x)) ? cell.foreground : cell.background;
      }
    }
  }
  for (int k = 0; k < 16; ++k) frame.paletteRgb[static_cast<std::size_t>(k)] = StandardRgb(k);
}

}  // namespace

void SnapshotVisible(PresentedFrame& frame) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  frame.paletteRgb.fill(0);
  if (s.mode == Text80) {
    RenderText80(s, frame);
    return;
  }
  frame.width = screenWidth;
  frame.height = screenHeight;
  std::memcpy(frame.pixels.data(), s.pages[static_cast<std::size_t>(s.visiblePage)].data(), pageSize);
  if (s.mode == Graphics16) {
    for (int k = 0; k < 16; ++k) frame.paletteRgb[static_cast<std::size_t>(k)] = StandardRgb(s.palette[static_cast<std::size_t>(k)]);
  } else {
    for (int k = 0; k < 256; ++k) frame.paletteRgb[static_cast<std::size_t>(k)] = PackedToRgb(s.palette[static_cast<std::size_t>(k)]);
  }
}

void FrameToRgb(const PresentedFrame& frame, std::uint32_t* rgbOut) {
  const int count = frame.width * frame.height;
  const std::uint8_t* pixels = frame.pixels.data();
  // A local copy of the palette, so that the writes through rgbOut cannot alias it.
  const std::array<std::uint32_t, 256> palette = frame.paletteRgb;
  for (int i = 0; i < count; ++i) rgbOut[i] = palette[pixels[i]];
}

}  // namespace zentrik

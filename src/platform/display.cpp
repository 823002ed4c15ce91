// The display's modes, pages, palette, window and colours, its read-only views and the
// snapshot a host presents. The drawing primitives are in drawing.cpp, the stored image
// blocks in image_blocks.cpp.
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

// Keeps one shared display state, built on first use, and turns it into frames that a host can
// show. The setters check their arguments and change the state under its mutex, and those that
// alter the picture also raise the change count. A presenter polls DisplayChangeCount without the
// lock, takes a copy with SnapshotVisible when the count has moved, and converts that copy with
// FrameToRgb, which no longer touches the state. A change of mode resets pages, palette, colours,
// window and pen, so these are set after SetScreen, not before it.
DisplayState& State() {
  static DisplayState state;
  return state;
}

namespace {

// A point this far off the screen is as good as infinitely far; holding coordinates
// there keeps lines and the rounding of huge or non-finite reals well defined.
constexpr double coordinateLimit = 1 << 20;

// Clamps before the cast, because converting a double beyond int's range is undefined. The first
// test is negated so that NaN, which fails every ordered comparison, lands on the negative limit.
int ToScreen(double v) {
  if (!(v > -coordinateLimit)) return -static_cast<int>(coordinateLimit);  // also NaN
  if (v > coordinateLimit) return static_cast<int>(coordinateLimit);
  return static_cast<int>(RoundHalfEven(v));
}

}  // namespace

// With a window, y grows upwards: ymax maps to row 0 and ymin to row 199. For x from 0 to 638
// scaleX is 0.5, so x = 5 gives 2.5 and column 2, while x = 7 gives 3.5 and column 4.
ScreenPoint MapPoint(const DisplayState& s, double x, double y) {
  if (!s.windowSet) return {ToScreen(x), ToScreen(y)};
  return {ToScreen((x - s.xmin) * s.scaleX), ToScreen((s.ymax - y) * s.scaleY)};
}

[[noreturn]] void IllegalCall(std::string_view service, Here where) {
  RaiseServiceError("Illegal function call", service, where);
}

}  // namespace display_detail

using namespace display_detail;

namespace {

// The 16 standard colours as 6-bit red, green and blue levels.
struct Levels {
  int red, green, blue;
};
// The index works as bits: 4 adds 42 to red, 2 to green, 1 to blue, and 8 adds 21 to all three.
// Entry 6 departs from this with green at 21, which makes it brown instead of dark yellow.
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

// Red sits in the low byte, the reverse of the 0x00RRGGBB order of a presented frame: full blue
// (0, 0, 63) packs to 0x3F0000.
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
    palette[k] =
        PackLevels(standardColours[k].red, standardColours[k].green, standardColours[k].blue);
  }
  constexpr std::array<int, 16> greys = {0,  5,  8,  11, 14, 17, 20, 24,
                                         28, 32, 36, 40, 45, 50, 56, 63};
  for (int k = 0; k < 16; ++k) palette[16 + k] = PackLevels(greys[k], greys[k], greys[k]);
  // Each row climbs from a wheel's low level to its high one. Within a group of three rows the
  // high level stays the same while the low level rises, which washes the hues out towards grey.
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
    for (int i = 0; i < 5; ++i) palette[entry++] = PackLevels(l[i], lo, hi);   // blue..magenta
    // The falling runs go only from 3 to 1, since both end colours belong to the rising runs
    // beside them. A wheel is therefore 3 * (5 + 3) = 24 entries, and nine wheels fill 32..247.
    for (int i = 3; i >= 1; --i) palette[entry++] = PackLevels(hi, lo, l[i]);  // ..red
    for (int i = 0; i < 5; ++i) palette[entry++] = PackLevels(hi, l[i], lo);   // red..yellow
    for (int i = 3; i >= 1; --i) palette[entry++] = PackLevels(l[i], hi, lo);  // ..green
    for (int i = 0; i < 5; ++i) palette[entry++] = PackLevels(lo, hi, l[i]);   // green..cyan
    for (int i = 3; i >= 1; --i) palette[entry++] = PackLevels(lo, l[i], hi);  // ..blue
  }
  return palette;  // 248..255 stay black
}
constexpr std::array<long, 256> defaultPalette256 = DefaultPalette256();
static_assert(defaultPalette256[32] == PackLevels(0, 0, 63));
static_assert(defaultPalette256[40] == PackLevels(63, 0, 0));
static_assert(defaultPalette256[48] == PackLevels(0, 63, 0));
// The fourth wheel, the first of the middle intensity, starts at 32 + 3 * 24 = 104.
static_assert(defaultPalette256[104] == PackLevels(0, 0, 28));
static_assert(defaultPalette256[247] == PackLevels(11, 12, 16));
static_assert(defaultPalette256[248] == 0);

// Scales 0..63 to 0..255, with 31 added to round to nearest: 21 gives 5386 / 63 = 85 (0x55), 42
// gives 170 (0xAA) and 63 gives 255.
constexpr std::uint32_t LevelsToRgb(int red, int green, int blue) {
  const auto eight = [](int level) { return static_cast<std::uint32_t>((level * 255 + 31) / 63); };
  return eight(red) << 16 | eight(green) << 8 | eight(blue);
}
static_assert(LevelsToRgb(42, 21, 63) == 0xAA55FF);

// The colour indexes the table unchecked, so it must be 0..15; SetPaletteEntry keeps Graphics16
// palette entries within that range.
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
  // The caller must already hold the mutex, which is not recursive, so nothing here locks it.
  s.mode = mode;
  for (auto& page : s.pages) page.fill(0);
  s.palette.fill(0);
  if (mode == Graphics256) {
    s.palette = defaultPalette256;
  } else {
    // Outside Graphics256 an entry is a colour number, not packed levels, so the default is the
    // identity: attribute k shows standard colour k.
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

}  // namespace

void ResetDisplay() {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  InitialiseMode(s, Text80);
}

// The range test on mode relies on Graphics16 being the lowest enumerator and Text80 the highest.
// Page 1 is accepted in Graphics16 alone.
void SetScreen(ScreenMode mode, int activePage, int visiblePage, Here where) {
  const int pages = PageCount(mode);
  if (mode < Graphics16 || mode > Text80 || activePage < 0 || activePage >= pages ||
      visiblePage < 0 || visiblePage >= pages) {
    IllegalCall("SetScreen", where);
  }
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  // Asking for the current mode again keeps the pictures, palette, window and pen and only selects
  // pages, which is how a game can flip pages without losing them. The page numbers are assigned
  // afterwards because InitialiseMode sets both to 0.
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
      // The upper bound limits only the blue byte to 63; the mask then refuses green or red above
      // 63. For example, 0x000040 (red 64) is below the bound but has bit 0x40 set. Text80 matches
      // neither branch, so it is refused.
      valid = attribute >= 0 && attribute <= 255 && colour >= 0 && colour <= 0x3F3F3F &&
              (colour & 0xC0C0) == 0;
    }
    if (!valid) IllegalCall("SetPaletteEntry", where);
    s.palette[static_cast<std::size_t>(attribute)] = colour;
    MarkChanged(s);
  }
  // The wait comes after the lock is released, since SnapshotVisible needs the same mutex to
  // present the new colour. With no machine installed the call returns at once.
  if (MachineInstalled()) CurrentHost().WaitNextFrame();
}

void SetWindow(double x1, double y1, double x2, double y2, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  RequireGraphicsMode(s, "SetWindow", where);
  if (!(x1 != x2) || !(y1 != y2)) IllegalCall("SetWindow", where);  // equal or NaN
  // The corners may come in either order; sorting them keeps both scales positive, so the axes
  // never flip with the argument order.
  s.xmin = std::min(x1, x2);
  s.xmax = std::max(x1, x2);
  s.ymin = std::min(y1, y2);
  s.ymax = std::max(y1, y2);
  // Spans 319 and 199 steps, not 320 and 200, so that xmax falls on the last column and ymin on
  // the last row.
  s.scaleX = (screenWidth - 1) / (s.xmax - s.xmin);
  s.scaleY = (screenHeight - 1) / (s.ymax - s.ymin);
  s.windowSet = true;
}

void SetColour(int foreground, Here where) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  const int largest = s.mode == Graphics256 ? 255 : 15;
  if (foreground < 0 || foreground > largest) IllegalCall("SetColour", where);
  // No change is counted: the new colour affects later drawing, not pixels already there.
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

void ClearPage() {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.mode == Text80) {
    // Blanks take the current colours, so the background set by SetColour fills the whole text
    // screen.
    s.text80.fill(TextModeCell{' ', static_cast<std::uint8_t>(s.foreground),
                               static_cast<std::uint8_t>(s.background)});
  } else {
    s.pages[static_cast<std::size_t>(s.activePage)].fill(0);
  }
  // Only the active page's cursor goes home, while the pen is one for both pages. The window and
  // palette stay as they were.
  s.cursors[static_cast<std::size_t>(s.activePage)] = {1, 1};
  s.pen = {160, 100};
  // Counts a change only when the active page is also the visible one, so clearing a hidden page
  // causes no redraw.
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

// Coordinates or a page out of range give -1, which no stored attribute can equal.
int PageAttribute(int page, int column, int row) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  if (page < 0 || page > 1 || column < 0 || column >= screenWidth || row < 0 || row >= screenHeight)
    return -1;
  return s
      .pages[static_cast<std::size_t>(page)][static_cast<std::size_t>(row * screenWidth + column)];
}

// The span views the live page memory and is no copy, so later drawing shows through it. Only the
// low bit of page counts: 2 means page 0.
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

// The acquire load pairs with the release increments in MarkDrawn and MarkChanged, so polling
// never waits for a drawing operation to finish.
std::uint64_t DisplayChangeCount() { return State().changeCount.load(std::memory_order_acquire); }

namespace {

// Runs under the caller's lock. Pixels receive colour numbers 0..15, and the frame palette comes
// straight from the standard colours, not from the state's palette. Cell row 1, column 2 starts at
// pixel 8 * 640 + 16 = 5136.
void RenderText80(const DisplayState& s, PresentedFrame& frame) {
  frame.width = 8 * text80Columns;
  frame.height = 8 * textRows;
  for (int row = 0; row < textRows; ++row) {
    for (int column = 0; column < text80Columns; ++column) {
      const TextModeCell& cell = s.text80[static_cast<std::size_t>(row * text80Columns + column)];
      const std::uint8_t* glyph = &consoleFont8x8[cell.character * 8u];
      for (int y = 0; y < 8; ++y) {
        std::uint8_t* out =
            &frame.pixels[static_cast<std::size_t>((row * 8 + y) * frame.width + column * 8)];
        for (int x = 0; x < 8; ++x)
          out[x] = (glyph[y] & (0x80 >> x)) ? cell.foreground : cell.background;
      }
    }
  }
  for (int k = 0; k < 16; ++k) frame.paletteRgb[static_cast<std::size_t>(k)] = StandardRgb(k);
}

}  // namespace

void SnapshotVisible(PresentedFrame& frame) {
  DisplayState& s = State();
  std::lock_guard lock(s.mutex);
  // The frame may be reused from another mode, so old colours are cleared first; the 16-colour
  // modes then fill only entries 0..15.
  frame.paletteRgb.fill(0);
  if (s.mode == Text80) {
    RenderText80(s, frame);
    return;
  }
  frame.width = screenWidth;
  frame.height = screenHeight;
  // Graphics pictures fill the first 64000 bytes of a buffer sized for 640x200; what lies beyond
  // width * height is left over and must not be read.
  std::memcpy(frame.pixels.data(), s.pages[static_cast<std::size_t>(s.visiblePage)].data(),
              pageSize);
  if (s.mode == Graphics16) {
    for (int k = 0; k < 16; ++k)
      frame.paletteRgb[static_cast<std::size_t>(k)] =
          StandardRgb(s.palette[static_cast<std::size_t>(k)]);
  } else {
    for (int k = 0; k < 256; ++k)
      frame.paletteRgb[static_cast<std::size_t>(k)] =
          PackedToRgb(s.palette[static_cast<std::size_t>(k)]);
  }
}

// rgbOut needs room for width * height values, 64000 for a graphics mode and 128000 for Text80,
// written row after row without padding.
void FrameToRgb(const PresentedFrame& frame, std::uint32_t* rgbOut) {
  const int count = frame.width * frame.height;
  const std::uint8_t* pixels = frame.pixels.data();
  // A local copy of the palette, so that the writes through rgbOut cannot alias it.
  const std::array<std::uint32_t, 256> palette = frame.paletteRgb;
  for (int i = 0; i < count; ++i) rgbOut[i] = palette[pixels[i]];
}

}  // namespace zentrik

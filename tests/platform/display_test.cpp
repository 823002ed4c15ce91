/*
 * Draws through the display calls and reads the result back, either as raw page attributes or as a
 * presented frame, to pin down coordinates, line tracing, image blocks, pages and palettes.
 * Drawing calls take logical coordinates, where y grows upward once a window is set, while
 * PageAttribute and Pen speak in screen columns and rows counted from the top left. In the main
 * window, logical (x, y) lands on column x - 1, row 200 - y, and most expected values below follow
 * from that. The display calls take no machine argument, so a MachineScope has to be alive around
 * them.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

using Pixel = std::pair<int, int>;  // column, row

// A machine in Graphics16, page 0 drawn and shown, with the game's main window.
class DisplayTest : public ::testing::Test {
 protected:
  // The window is set after the screen because a change of mode drops it, as
  // ModeChangeResetsEverything checks.
  void SetUp() override {
    host_.SetTimeLimit(10);
    SetScreen(Graphics16, 0, 0);
    SetWindow(1, 1, 320, 200);
  }

  // The pixels of a page that are not attribute 0.
  static std::set<Pixel> LitPixels(int page) {
    // A set makes comparisons independent of the order in which pixels were drawn.
    std::set<Pixel> lit;
    for (int row = 0; row < 200; ++row) {
      for (int column = 0; column < 320; ++column) {
        if (PageAttribute(page, column, row) != 0) lit.insert({column, row});
      }
    }
    return lit;
  }

  // A 16x16 picture of every attribute, with black pixels in it, at logical (x, y).
  static void DrawTestPicture(int x, int y) {
    // The 16 steps of j take each row through all 16 attributes, starting at i * 3 % 16, so
    // neighbouring rows differ and a shifted or flipped copy shows up.
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 16; ++j) PlotPixel(x + j, y + i, (i * 3 + j) % 16);
    }
  }

  // Gives a copy, so a test can keep it and compare it with the page after further drawing.
  static std::vector<std::uint8_t> Page(int page) {
    auto p = PageAttributes(page);
    return {p.begin(), p.end()};
  }

  // Must stay declared before machine_, which is built on it and has to be destroyed first.
  HeadlessHost host_;
  MachineScope machine_{host_};
};

TEST_F(DisplayTest, LineFollowsTheTracingRuleFromEitherEnd) {
  SetScreen(Graphics16, 0, 0);
  // The rows hold runs of 1, 4, 3 and 3 pixels. Plain rounding of 0.3 * column would differ:
  // column 1 (0.3) would stay on row 0 and column 8 (2.4) on row 2. The runs are not their own
  // mirror image, so the reversed case passes only if tracing does not depend on which end is
  // given first.
  const std::set<Pixel> expected = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                    {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}};
  // Screen (0, 0) is logical (1, 200); screen (10, 3) is logical (11, 197).
  struct Case {
    double x1, y1, x2, y2;
  };
  for (const Case c : {Case{1, 200, 11, 197}, Case{11, 197, 1, 200}}) {
    ClearPage();
    DrawLine(c.x1, c.y1, c.x2, c.y2, 15);
    EXPECT_EQ(LitPixels(0), expected) << "from (" << c.x1 << ", " << c.y1 << ")";
    // The pen rests on the end given second, not on the end where tracing happens to finish:
    // column 10 for the first case, 0 for the second.
    EXPECT_EQ(Pen().column, static_cast<int>(c.x2) - 1);
  }
}

TEST_F(DisplayTest, SteepLinesAndSinglePoints) {
  DrawLine(5, 5, 5, 5, 9);
  EXPECT_EQ(LitPixels(0), (std::set<Pixel>{{4, 195}}));
  ClearPage();
  DrawLine(1, 200, 3, 194, 9);  // screen (0,0)-(2,6): a >= dx
  // A steep line has one pixel in each row, and rows 0 to 6 make seven.
  EXPECT_EQ(LitPixels(0).size(), 7u);
  EXPECT_EQ(PageAttribute(0, 0, 0), 9);
  EXPECT_EQ(PageAttribute(0, 2, 6), 9);
}

TEST_F(DisplayTest, WindowCornersMapToScreenCorners) {
  struct Case {
    double x, y;
    int column, row;
  };
  for (const Case c :
       {Case{1, 1, 0, 199}, Case{320, 200, 319, 0}, Case{1, 200, 0, 0}, Case{320, 1, 319, 199}}) {
    PlotPixel(c.x, c.y, 12);
    EXPECT_EQ(PageAttribute(0, c.column, c.row), 12) << c.x << "," << c.y;
    EXPECT_EQ(Pen().column, c.column);
    EXPECT_EQ(Pen().row, c.row);
  }
  // The title-logo window: row = round((150 - y) * 0.995), halves to even.
  SetWindow(1, -50, 320, 150);
  PlotPixel(1, 50, 3);  // (150 - 50) * 0.995 = 99.5 -> 100
  EXPECT_EQ(Pen().row, 100);
  PlotPixel(1, -50, 3);
  EXPECT_EQ(Pen().row, 199);
}

TEST_F(DisplayTest, ClippingAndColourClamping) {
  PlotPixel(0, 100, 5);    // off the left edge
  PlotPixel(321, 100, 5);  // off the right edge
  EXPECT_TRUE(LitPixels(0).empty());
  FillBox(-100, -100, 500, 500, 99);  // whole screen, colour taken as 15
  EXPECT_EQ(PageAttribute(0, 0, 0), 15);
  EXPECT_EQ(PageAttribute(0, 319, 199), 15);
  ClearPage();
  // Row 100 is crossed from beyond both edges, and clipping leaves exactly the 320 columns of the
  // screen.
  DrawLine(-50, 100, 400, 100, 4);
  EXPECT_EQ(LitPixels(0).size(), 320u);
}

TEST_F(DisplayTest, BoxesIgnoreCornerOrder) {
  DrawBox(10, 10, 20, 15, 6);
  const auto first = LitPixels(0);
  // The box covers 11 columns and 6 rows: two full edges of 11, plus two sides of 4 once the
  // corners are counted with the edges.
  EXPECT_EQ(first.size(), 2u * 11 + 2u * 4);
  ClearPage();
  DrawBox(20, 15, 10, 10, 6);
  EXPECT_EQ(LitPixels(0), first);
  ClearPage();
  FillBox(20, 10, 10, 15, 6);
  EXPECT_EQ(LitPixels(0).size(), 11u * 6);
  // The pen stops at the second corner as it was given, (10, 15), and not at a sorted one.
  EXPECT_EQ(Pen().column, 9);
  EXPECT_EQ(Pen().row, 185);
}

TEST_F(DisplayTest, CaptureAndPutStayUpright) {
  struct Case {
    double x1, y1, x2, y2, putX, putY;
    std::uint16_t width, height;
    std::size_t words;
  };
  // The words are the byte sizes divided by 4. A row takes one byte for each started group of 8
  // pixels in each of 4 planes, so a width of 2 still costs 4 bytes a row.
  const Case cases[] = {
      {1, 1, 16, 16, 100, 50, 16, 16, 33},  // a sprite: 4 + 16*4*2 = 132 bytes
      {7, 1, 8, 199, 200, 1, 2, 199, 200},  // a strip: 4 + 199*4*1 = 800 bytes
  };
  for (const Case& c : cases) {
    ClearPage();
    for (int i = 0; i < c.height; ++i) {
      for (int j = 0; j < c.width; ++j) PlotPixel(c.x1 + j, c.y1 + i, (i * 5 + j * 3) % 16);
    }
    // The block starts at index 1, so the marker left in word 0 reveals a write in front of it.
    std::vector<std::uint32_t> store(c.words + 1, 0xDEADBEEF);
    CaptureImage(c.x1, c.y1, c.x2, c.y2, store, 1);
    EXPECT_EQ(store[1] & 0xFFFF, c.width);
    EXPECT_EQ(store[1] >> 16, c.height);
    EXPECT_EQ(store[0], 0xDEADBEEF) << "wrote before its slot";
    // Pixel (x1, y1), the lower-left one, is attribute 0: its bits lead every plane.
    EXPECT_EQ(store[2] & 0x80, 0u);
    // The put position is the lower-left corner. Neither target overlaps its source, so the pixels
    // found there can only come from the block: the sprite moves from columns 0-15 to columns
    // 99-114.
    PutImage(c.putX, c.putY, store, 1, Replace);
    for (int i = 0; i < c.height; ++i) {
      for (int j = 0; j < c.width; ++j) {
        ASSERT_EQ(
            PageAttribute(0, static_cast<int>(c.putX) - 1 + j, 200 - static_cast<int>(c.putY) - i),
            (i * 5 + j * 3) % 16)
            << "row " << i << " column " << j;
      }
    }
  }
}

TEST_F(DisplayTest, BlockBytesArePlanarBottomRowFirst) {
  PlotPixel(1, 1, 9);  // lower-left: blue and intensity planes
  PlotPixel(2, 2, 4);  // red plane, second stored row, second pixel
  std::array<std::uint32_t, 6> store{};
  CaptureImage(1, 1, 2, 4, store, 0);  // 2 wide, 4 high: 4 + 4*4 = 20 bytes
  EXPECT_EQ(store[0], 2u | 4u << 16);
  // Each word after the header is one row, with plane n in bits 8n to 8n + 7 and the leftmost
  // pixel in the top bit of its byte. Attribute 9 is binary 1001, hence planes 0 and 3.
  EXPECT_EQ(store[1], 0x80u | 0x80u << 24);  // row 1: plane 0 and plane 3 bytes
  EXPECT_EQ(store[2], 0x40u << 16);          // row 2: plane 2 byte
  EXPECT_EQ(store[3], 0u);
}

TEST_F(DisplayTest, Graphics256BlocksHoldAByteAPixel) {
  SetScreen(Graphics256, 0, 0);
  SetWindow(1, 1, 320, 200);
  PlotPixel(1, 1, 200);
  PlotPixel(3, 1, 17);
  std::array<std::uint32_t, 3> store{};
  CaptureImage(1, 1, 3, 2, store, 0);
  // The header's width counts bits here, not pixels: 3 pixels of 8 bits make 24.
  EXPECT_EQ(store[0], 24u | 2u << 16);
  // The untouched middle pixel leaves bits 8 to 15 at 0.
  EXPECT_EQ(store[1], 200u | 17u << 16);
  ClearPage();
  PutImage(101, 101, store, 0, Replace);
  EXPECT_EQ(PageAttribute(0, 100, 99), 200);
  EXPECT_EQ(PageAttribute(0, 102, 99), 17);
}

TEST_F(DisplayTest, XorTwiceRestoresAndReplaceHidesEverything) {
  DrawTestPicture(1, 1);
  std::array<std::uint32_t, 33> picture{};
  CaptureImage(1, 1, 16, 16, picture, 0);
  ClearPage();
  // A busy background is needed: over an empty page, Xor and Replace would give the same picture.
  for (int k = 0; k < 40; ++k) DrawLine(k * 7 + 1, 1, 320 - k * 5, 200, k % 16);
  const auto before = Page(0);
  PutImage(60, 60, picture, 0, Xor);
  // Without this check, a PutImage that did nothing would pass the restore test.
  EXPECT_NE(Page(0), before);
  PutImage(60, 60, picture, 0, Xor);
  EXPECT_EQ(Page(0), before);
  PutImage(60, 60, picture, 0, Replace);
  for (int i = 0; i < 16; ++i) {
    // Includes the picture's attribute 0 pixels, which Replace must write over the lines too.
    for (int j = 0; j < 16; ++j) ASSERT_EQ(PageAttribute(0, 59 + j, 140 - i), (i * 3 + j) % 16);
  }
  EXPECT_EQ(Pen().column, 59);
  EXPECT_EQ(Pen().row, 140);
}

TEST_F(DisplayTest, PagesAreDrawnAndShownApart) {
  // The second argument picks the page drawn on and the third the page shown, so this fill stays
  // hidden until the next SetScreen.
  SetScreen(Graphics16, 1, 0);
  FillBox(1, 1, 320, 200, 2);
  const auto changes = DisplayChangeCount();
  EXPECT_EQ(PageAttribute(0, 5, 5), 0);
  EXPECT_EQ(PageAttribute(1, 5, 5), 2);
  PresentedFrame frame;
  SnapshotVisible(frame);
  EXPECT_EQ(frame.pixels[0], 0);
  SetScreen(Graphics16, 1, 1);
  EXPECT_GT(DisplayChangeCount(), changes);
  SnapshotVisible(frame);
  EXPECT_EQ(frame.pixels[0], 2);
  EXPECT_EQ(frame.paletteRgb[2], 0x00AA00u);
}

TEST_F(DisplayTest, SameModeKeepsPagesPaletteAndWindow) {
  SetScreen(Graphics16, 1, 0);
  PlotPixel(10, 10, 7);
  SetScreen(Graphics16, 0, 0);
  PlotPixel(20, 20, 8);
  SetPaletteEntry(4, 14);
  SetScreen(Graphics16, 0, 0);
  EXPECT_EQ(PageAttribute(1, 9, 190), 7);
  EXPECT_EQ(PageAttribute(0, 19, 180), 8);
  EXPECT_EQ(PaletteEntry(4), 14);
  PlotPixel(1, 1, 3);  // still the main window: the bottom-left pixel
  EXPECT_EQ(PageAttribute(0, 0, 199), 3);
}

TEST_F(DisplayTest, ModeChangeResetsEverything) {
  SetPaletteEntry(1, 12);
  SetColour(3);
  // With no colour given, the pixel takes the foreground set just before.
  PlotPixel(50, 50);
  SetScreen(Graphics256, 0, 0);
  EXPECT_EQ(CurrentForeground(), 15);
  EXPECT_EQ(PageAttribute(0, 49, 150), 0);
  // The pen returns to the centre, 320 / 2 and 200 / 2.
  EXPECT_EQ(Pen().column, 160);
  EXPECT_EQ(Pen().row, 100);
  PlotPixel(1, 1, 1);  // no window any more: screen (1, 1)
  EXPECT_EQ(PageAttribute(0, 1, 1), 1);
  // In this mode an entry is a packed colour, red + 256 * green + 65536 * blue, each from 0 to 63;
  // this is blue 42.
  EXPECT_EQ(PaletteEntry(1), 42L * 65536);
  SetScreen(Graphics16, 0, 0);
  EXPECT_EQ(PaletteEntry(1), 1);
}

TEST_F(DisplayTest, PaletteRecoloursEveryPageAndWaitsAFrame) {
  SetScreen(Graphics16, 1, 0);
  PlotPixel(1, 1, 4);
  SetScreen(Graphics16, 0, 0);
  PlotPixel(1, 1, 4);
  const double before = host_.NowSeconds();
  SetPaletteEntry(4, 14);
  // The host's clock must move during the palette call itself, since nothing else runs between the
  // two readings.
  EXPECT_GT(host_.NowSeconds(), before);
  PresentedFrame frame;
  SnapshotVisible(frame);
  // Index 199 * 320 is the bottom-left pixel, plotted as (1, 1). The frame keeps attributes and
  // looks colours up in its palette, so one changed entry recolours what was already drawn on both
  // pages.
  EXPECT_EQ(frame.paletteRgb[frame.pixels[199 * 320]], 0xFFFF55u);
  SetScreen(Graphics16, 0, 1);
  SnapshotVisible(frame);
  EXPECT_EQ(frame.paletteRgb[frame.pixels[199 * 320]], 0xFFFF55u);
}

TEST(DisplayPalette, Graphics256DefaultIsTheVgaPalette) {
  HeadlessHost host;
  MachineScope machine(host);
  SetScreen(Graphics256, 0, 0);
  const auto rgb = [](long r, long g, long b) { return r + 256 * g + 65536 * b; };
  struct Case {
    int entry;
    long colour;
  };
  for (const Case c :
       {Case{0, 0}, Case{6, rgb(42, 21, 0)}, Case{15, rgb(63, 63, 63)}, Case{16, 0},
        Case{23, rgb(24, 24, 24)}, Case{31, rgb(63, 63, 63)}, Case{32, rgb(0, 0, 63)},
        Case{36, rgb(63, 0, 63)}, Case{44, rgb(63, 63, 0)}, Case{52, rgb(0, 63, 63)},
        Case{55, rgb(0, 16, 63)}, Case{56, rgb(31, 31, 63)}, Case{80, rgb(45, 45, 63)},
        Case{104, rgb(0, 0, 28)}, Case{152, rgb(20, 20, 28)}, Case{176, rgb(0, 0, 16)},
        Case{247, rgb(11, 12, 16)}, Case{248, 0}, Case{255, 0}}) {
    EXPECT_EQ(PaletteEntry(c.entry), c.colour) << "entry " << c.entry;
  }
  // 5120 is 20 * 256, green 20 alone: far above the limit of 15 that Graphics16 sets for a colour.
  SetPaletteEntry(1, 5120);
  EXPECT_EQ(PaletteEntry(1), 5120);
}

TEST_F(DisplayTest, InvalidCallsAreIllegalFunctionCalls) {
  std::array<std::uint32_t, 33> small{};
  std::array<std::uint32_t, 40> picture{};
  // A valid block is captured first, so the two put cases fail for their position and not for
  // their contents.
  CaptureImage(1, 1, 16, 16, picture, 0);
  // The lambdas capture nothing, which lets them convert to plain function pointers; the arrays
  // therefore come in as arguments. The small one holds 132 bytes, enough for 16x16, while 16x17
  // needs 4 + 17 * 8 = 140.
  const std::vector<std::pair<const char*, void (*)(std::array<std::uint32_t, 33>&,
                                                    std::array<std::uint32_t, 40>&)>>
      calls = {
          {"page 2", [](auto&, auto&) { SetScreen(Graphics16, 2, 0); }},
          {"palette attribute", [](auto&, auto&) { SetPaletteEntry(16, 1); }},
          {"palette colour", [](auto&, auto&) { SetPaletteEntry(1, 16); }},
          {"foreground", [](auto&, auto&) { SetColour(16); }},
          {"put off screen", [](auto&, auto& p) { PutImage(310, 50, p, 0, Replace); }},
          {"put below", [](auto&, auto& p) { PutImage(50, 0, p, 0, Replace); }},
          {"block too small", [](auto& s, auto&) { CaptureImage(1, 1, 16, 17, s, 0); }},
          {"capture off screen", [](auto&, auto& p) { CaptureImage(0, 1, 15, 16, p, 0); }},
      };
  for (const auto& [what, call] : calls) {
    try {
      call(small, picture);
      ADD_FAILURE() << what << ": no error";
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Illegal function call") << what;
    }
  }
  SetScreen(Graphics256, 0, 0);
  // 64 is red 64, one above the largest component.
  EXPECT_THROW(SetPaletteEntry(1, 64), ServiceError);
  EXPECT_THROW(SetScreen(Graphics256, 0, 1), ServiceError);
}

TEST_F(DisplayTest, FrameToRgbAppliesThePalette) {
  FillBox(1, 1, 320, 200, 9);
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  std::vector<std::uint32_t> rgb(320 * 200);
  FrameToRgb(*frame, rgb.data());
  EXPECT_TRUE(std::all_of(rgb.begin(), rgb.end(), [](std::uint32_t p) { return p == 0x5555FFu; }));
}

TEST(DisplayText80, PresentsCellsAs640By200) {
  HeadlessHost host;
  MachineScope machine(host);  // the system's text screen
  // No SetScreen has run, so this is the mode a new machine starts in.
  EXPECT_EQ(CurrentMode(), Text80);
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->height, 200);
  EXPECT_EQ(frame->paletteRgb[7], 0xAAAAAAu);
}

}  // namespace
}  // namespace zentrik

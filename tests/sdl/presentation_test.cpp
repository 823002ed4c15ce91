/*
 * Checks the path of a picture from the game's pixels to the window and to a PNG file, without
 * opening a window. The sizes come first: window scale, 4:3 box and whole-number prescale.
 * BoxScaler then fills the box, and rescaling just the changed parts must give the same pixels as
 * scaling everything anew. The area functions find those parts and merge them, and Presenter
 * decides whether a frame looks different from the last one. Areas are written as first row, last
 * row, first column, last column, with both ends included.
 */
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/sdl/presenter.h"
#include "host/sdl/screenshot.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

TEST(WindowSize, FirstOpensAtTheLargestMultipleInEightyFivePercent) {
  struct Case {
    int usableWidth, usableHeight, scale;
  };
  // The smaller of the two whole quotients wins. For 3840 x 2120, 85 percent is 3264 x 1802, which
  // holds 10 widths of 320 but only 7 heights of 240, so the scale is 7. For 320 x 240 the
  // quotients are 0 and are raised to 1.
  const Case cases[] = {
      {1280, 1024, 3},  // 1088 x 870 fits 3 x (320 x 240)
      {1920, 1040, 3},  // the height decides: 884 / 240
      {2560, 1400, 4}, {3840, 2120, 7}, {800, 600, 2}, {320, 240, 1},  // never below one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InitialWindowScale(c.usableWidth, c.usableHeight), c.scale)
        << c.usableWidth << "x" << c.usableHeight;
  }
}

// A window point over the picture gives the pixel under it, as the window shows the
// picture: in its 4:3 box, centred, 1.2 times as tall as wide; points on the black bars
// give none.
TEST(Scaling, WindowPointsToPicturePixels) {
  struct Case {
    PixelSize window;
    int x, y;
    std::optional<PixelSize> pixel;
  };
  // In a 1920 x 1080 window the box is 1440 wide, leaving bars of 240, so x = 239 is outside and
  // 240 is column 0. In 1000 x 1000 the box is 750 tall and begins at row 125. The point 480,360
  // in 960 x 720 is pixel 480 / 3 = 160, 360 / 3.6 = 100. An empty window gives no pixel.
  const Case cases[] = {
      {{960, 720}, 0, 0, PixelSize{0, 0}},
      {{960, 720}, 959, 719, PixelSize{319, 199}},
      {{960, 720}, 480, 360, PixelSize{160, 100}},
      {{960, 720}, 2, 3, PixelSize{0, 0}},  // a pixel is 3 points wide and 3.6 tall
      {{960, 720}, 3, 4, PixelSize{1, 1}},
      {{1920, 1080}, 239, 500, std::nullopt},  // the bar on the left
      {{1920, 1080}, 240, 0, PixelSize{0, 0}},
      {{1920, 1080}, 1679, 1079, PixelSize{319, 199}},
      {{1920, 1080}, 1680, 500, std::nullopt},  // the bar on the right
      {{1000, 1000}, 500, 124, std::nullopt},   // the bar above
      {{1000, 1000}, 500, 125, PixelSize{160, 0}},
      {{0, 0}, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height) + " at " +
                 std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(PicturePixelAt(c.window, c.x, c.y), c.pixel);
  }
}

TEST(Scaling, FourToThreeBoxAndWholeMultiples) {
  EXPECT_EQ(AspectBox(1920, 1080), (PixelSize{1440, 1080}));  // bars left and right
  EXPECT_EQ(AspectBox(960, 720), (PixelSize{960, 720}));
  EXPECT_EQ(AspectBox(1000, 1000), (PixelSize{1000, 750}));  // bars above and below

  struct Case {
    PixelSize picture, box, prescaled;
  };
  // Each direction takes its own whole factor, rounded down: 1440 / 320 = 4.5 gives 4, and 1080 /
  // 200 = 5.4 gives 5, hence 1280 x 1000. When the box is narrower than the picture the factor
  // stays at 1, so the prescaled picture can be wider than its box.
  const Case cases[] = {
      {{320, 200}, {960, 720}, {960, 600}},      // 3 x 3, then 1.2 times as tall
      {{320, 200}, {1440, 1080}, {1280, 1000}},  // 4 x 5
      {{320, 200}, {320, 240}, {320, 200}},
      {{640, 200}, {960, 720}, {640, 600}},  // Text80 in the same box
      {{640, 200}, {320, 240}, {640, 200}},  // never below one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrescaledSize(c.picture, c.box), c.prescaled)
        << c.picture.width << "x" << c.picture.height << " in " << c.box.width << "x"
        << c.box.height;
  }
}

// A picture of `size` whose every pixel has a colour of its own position.
std::vector<std::uint32_t> Gradient(PixelSize size) {
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(size.width * size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Neighbours in a row differ in red and blue, and neighbours in a column in green and blue,
      // so a block shifted by one pixel in either direction shows up in a comparison.
      rgb[static_cast<std::size_t>(y * size.width + x)] =
          static_cast<std::uint32_t>((x * 7 % 256) << 16 | (y * 13 % 256) << 8 | ((x + y) % 256));
    }
  }
  return rgb;
}

std::vector<std::uint32_t> BoxPixels(const BoxScaler& scaler) {
  const PixelSize box = scaler.Box();
  // Copies the pixels out as one unbroken run of width times height, so that two scalers can be
  // compared by value.
  return {scaler.Pixels(), scaler.Pixels() + box.width * box.height};
}

TEST(Scaling, EveryPixelIsASharpBlockStretchedOnlyAtItsEdges) {
  // Left half red, right half blue; top half light, bottom half dark.
  const PixelSize picture{320, 200};
  std::vector<std::uint32_t> rgb(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Red and blue tell the sides apart and green tells the top from the bottom. A row blended
      // between the halves thus has a partial green, while its red and blue stay pure.
      rgb[static_cast<std::size_t>(y * 320 + x)] =
          (x < 160 ? 0xFF0000u : 0x0000FFu) | (y < 100 ? 0x00FF00u : 0);
    }
  }
  BoxScaler scaler;
  scaler.Resize(picture, {960, 720});
  // Takes the first and last picture rows and returns the first and last box rows it rewrote, all
  // inclusive: 0 to 199 become 0 to 719.
  const BoxScaler::Rows rows = scaler.Scale(rgb, 0, 199);
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.last, 719);
  const std::uint32_t* box = scaler.Pixels();
  int mixedRows = 0;
  for (int y = 0; y < 720; ++y) {
    const std::uint32_t left = box[y * 960];
    // Three box columns per pixel across: the halves meet between columns 479 and 480.
    for (int x = 0; x < 480; ++x) ASSERT_EQ(box[y * 960 + x], left) << x << "," << y;
    // The first column of the right half must have lost all red and gained full blue at once; only
    // its green may follow the row.
    ASSERT_EQ(box[y * 960 + 480], (left & 0x00FF00u) | 0x0000FFu) << y;
    // Counts the rows whose green is neither full nor zero. The halves meet at 100 * 3.6 = 360, so
    // the checks below leave rows 358 to 361 free for blending and demand pure colours elsewhere.
    if ((left & 0x00FF00u) != 0x00FF00u && (left & 0x00FF00u) != 0) ++mixedRows;
    if (y < 358) {
      EXPECT_EQ(left, 0xFFFF00u) << y;
    }
    if (y > 361) {
      EXPECT_EQ(left, 0xFF0000u) << y;
    }
  }
  EXPECT_LE(mixedRows, 2) << "the rows of one pixel blur into the next only where they meet";
}

TEST(Scaling, RescaledBandEqualsTheWholePictureScaledAnew) {
  struct Case {
    PixelSize picture, box;
  };
  const Case cases[] = {
      {{320, 200}, {960, 720}},    // 3 x 3 blocks, stretched 1.2 times in height
      {{320, 200}, {1440, 1080}},  // 4 x 5 blocks, stretched both ways
      {{640, 200}, {960, 720}},    // Text80
      {{320, 200}, {400, 300}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> before = Gradient(c.picture);
    std::vector<std::uint32_t> after = before;
    for (int y = 50; y <= 61; ++y) {
      for (int x = 100; x < 140; ++x)
        after[static_cast<std::size_t>(y * c.picture.width + x)] = 0xFFFFFFu;
    }
    BoxScaler banded;
    banded.Resize(c.picture, c.box);
    banded.Scale(before, 0, c.picture.height - 1);
    // This scaler still holds the earlier picture and is told of picture rows 50 to 61 only. Box
    // rows that blend a changed row with an unchanged neighbour must be redone too, or the
    // comparison with the fresh scaler fails at the edges of the band.
    const BoxScaler::Rows rows = banded.Scale(after, 50, 61);
    BoxScaler whole;
    whole.Resize(c.picture, c.box);
    whole.Scale(after, 0, c.picture.height - 1);
    EXPECT_EQ(BoxPixels(banded), BoxPixels(whole)) << c.box.width << "x" << c.box.height;
    EXPECT_LE(rows.first, 50 * c.box.height / c.picture.height);
    // In a box 720 high the band covers box rows 180 to 222 at least. The next check allows a span
    // below 14 * 3.6, about 50 rows, which leaves room for blended edges but not for a full
    // rescale.
    EXPECT_GE(rows.last, 62 * c.box.height / c.picture.height - 1);
    EXPECT_LT(rows.last - rows.first, 14 * c.box.height / c.picture.height) << "only the band";
  }
}

TEST(ChangedAreas, TilesThatDifferJoinedWhereTheyTouch) {
  struct Case {
    const char* what;
    // Pixels are given column first, whereas the expected areas are given row first.
    std::vector<std::pair<int, int>> changed;  // x, y
    std::vector<PixelArea> areas;
  };
  // Tiles are 16 columns by 8 rows. Pixel 5,100 lies in tile column 0 and rows 96 to 103, and x =
  // 300 lies in columns 288 to 303. In the row with two areas in the upper band, the tile below
  // the first one is expected as an area of its own, although it touches it.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{5, 100}}, {{96, 103, 0, 15}}},
      {"two tiles side by side", {{15, 9}, {16, 9}}, {{8, 15, 0, 31}}},
      {"two tiles apart in a band", {{0, 0}, {40, 7}}, {{0, 7, 0, 15}, {0, 7, 32, 47}}},
      {"a column of tiles", {{300, 16}, {300, 24}, {301, 39}}, {{16, 39, 288, 303}}},
      {"a band under two far apart",
       {{0, 0}, {100, 0}, {0, 8}},
       {{0, 7, 0, 15}, {0, 7, 96, 111}, {8, 15, 0, 15}}},
      {"the last pixel", {{319, 199}}, {{192, 199, 304, 319}}},
  };
  const std::vector<std::uint32_t> before(320 * 200, 0);
  for (const Case& c : cases) {
    std::vector<std::uint32_t> after = before;
    for (const auto& [x, y] : c.changed) after[static_cast<std::size_t>(y * 320 + x)] = 1;
    EXPECT_EQ(ChangedAreas(before.data(), after.data(), 320, 200), c.areas) << c.what;
  }
  // The same function is used here with one-byte pixels, where the cases above used 32-bit
  // colours.
  std::vector<std::uint8_t> blank(640 * 200, 0);
  std::vector<std::uint8_t> full(640 * 200, 1);
  EXPECT_EQ(ChangedAreas(blank.data(), full.data(), 640, 200),
            (std::vector<PixelArea>{{0, 199, 0, 639}}))
      << "a whole new picture is one area";
}

TEST(ChangedAreas, ChangedPixelsAreTheSmallestAreaAroundThem) {
  std::vector<std::uint8_t> before(320 * 200, 0);
  std::vector<std::uint8_t> after = before;
  after[9 * 320 + 20] = 4;
  after[12 * 320 + 17] = 4;
  const PixelArea tile{8, 15, 16, 31};
  // The changes at column 20 of row 9 and column 17 of row 12 span rows 9 to 12 and columns 17 to
  // 20, well inside the tile.
  EXPECT_EQ(ChangedPixels(before.data(), after.data(), 320, tile), (PixelArea{9, 12, 17, 20}));
  const PixelArea none = ChangedPixels(before.data(), before.data(), 320, tile);
  // No change is reported as an area whose first row lies after its last, so a loop over its rows
  // runs zero times.
  EXPECT_GT(none.firstRow, none.lastRow);
}

TEST(ChangedAreas, AreasCloseTogetherInTheirRowsAreJoined) {
  // Columns 16 to 31 separate the first two areas, a gap of exactly 16: a limit of 16 joins them
  // and 15 does not. The last two adjoin in their columns but lie in different rows, so they stay
  // apart.
  const std::vector<PixelArea> areas{
      {0, 7, 0, 15}, {0, 7, 32, 47}, {0, 7, 96, 111}, {8, 15, 112, 127}};
  EXPECT_EQ(JoinedAreas(areas, 16),
            (std::vector<PixelArea>{{0, 7, 0, 47}, {0, 7, 96, 111}, {8, 15, 112, 127}}));
  EXPECT_EQ(JoinedAreas(areas, 15), areas);
}

TEST(ChangedAreas, AreasJoinWhileTheRectangleAroundThemCostsLessThanAPiece) {
  // Two 4x4 areas, 16 pixels each: the rectangle around both holds `around` pixels.
  struct Case {
    const char* what;
    PixelArea second;
    int around;
  };
  const PixelArea first{0, 3, 0, 3};
  for (const Case& c : {Case{"side by side with a gap of 2", {0, 3, 6, 9}, 40},
                        Case{"diagonal neighbours", {4, 7, 4, 7}, 64},
                        Case{"far apart in the band", {0, 3, 60, 63}, 256}}) {
    // The cost of a join is the number of pixels in the rectangle that belong to neither area. For
    // the gap of 2 the rectangle is 4 x 10 = 40, and 40 - 32 = 8. A limit equal to the cost joins,
    // and one less keeps both areas.
    const int extra = c.around - 32;
    EXPECT_EQ(CheaplyJoinedAreas({first, c.second}, extra),
              (std::vector<PixelArea>{{0, std::max(3, c.second.lastRow), 0, c.second.lastColumn}}))
        << c.what;
    EXPECT_EQ(CheaplyJoinedAreas({first, c.second}, extra - 1),
              (std::vector<PixelArea>{first, c.second}))
        << c.what;
  }
  // A join goes on with the next area from the joined rectangle.
  EXPECT_EQ(CheaplyJoinedAreas({{0, 0, 0, 0}, {0, 0, 2, 2}, {0, 0, 4, 4}}, 1),
            (std::vector<PixelArea>{{0, 0, 0, 4}}));
}

TEST(Scaling, RescaledAreasEqualTheWholePictureScaledAnew) {
  // Dots scattered as the game-over screen sprinkles them, in every box size.
  for (const PixelSize box : {PixelSize{960, 720}, PixelSize{1440, 1080}, PixelSize{400, 300}}) {
    const PixelSize picture{320, 200};
    const std::vector<std::uint32_t> before = Gradient(picture);
    std::vector<std::uint32_t> after = before;
    // A fixed seed gives the same dots on every run, and unsigned arithmetic makes the overflow in
    // the next step well defined.
    std::uint32_t seed = 12345;
    for (int dot = 0; dot < 150; ++dot) {
      seed = seed * 1103515245u + 12345u;
      // The dots fall in columns 56 to 319 and rows 9 to 167. Shifting first takes higher bits of
      // the seed, as the low bits of such a generator repeat quickly. Two dots may land on the
      // same pixel.
      const auto x = static_cast<int>(56 + (seed >> 8) % 264);
      const auto y = static_cast<int>(9 + (seed >> 20) % 159);
      after[static_cast<std::size_t>(y * 320 + x)] = 0xAA0000u;
    }
    BoxScaler patched;
    patched.Resize(picture, box);
    patched.Scale(before, 0, picture.height - 1);
    // Only the changed pixels of each changed tile are scaled again.
    for (const PixelArea& tile : ChangedAreas(before.data(), after.data(), 320, 200)) {
      // Areas are patched one after another into the same box, so the blended edge of one must not
      // spoil pixels written for its neighbour.
      patched.Scale(after, ChangedPixels(before.data(), after.data(), 320, tile));
    }
    BoxScaler whole;
    whole.Resize(picture, box);
    whole.Scale(after, 0, picture.height - 1);
    EXPECT_EQ(BoxPixels(patched), BoxPixels(whole)) << box.width << "x" << box.height;
  }
}

TEST(Presentation, OnlyAPictureThatLooksDifferentIsPresented) {
  // No window is needed to decide; an unopened presenter decides and shows nothing.
  Presenter presenter;
  auto frame = std::make_unique<PresentedFrame>();
  // Gives the sixteen entries different greys, from black to white, so that no two attributes look
  // alike until a step makes them so.
  for (int k = 0; k < 16; ++k)
    frame->paletteRgb[static_cast<std::size_t>(k)] = 0x111111u * static_cast<std::uint32_t>(k);
  frame->pixels.fill(0);
  // A line of attribute 4 at row 100 makes entries 0 and 4 the only ones in use at the start.
  for (int x = 0; x < 320; ++x) frame->pixels[static_cast<std::size_t>(100 * 320 + x)] = 4;

  // The changes pile up in one frame, so the order of the steps matters. Pixel 5 is set to
  // attribute 4 after entry 4 has become green; a later step moves it to attribute 9, made the
  // same green, and nothing new is to be seen.
  struct Step {
    const char* what;
    void (*change)(PresentedFrame&);
    bool presented;
  };
  const Step steps[] = {
      {"the first picture", [](PresentedFrame&) {}, true},
      {"the same again", [](PresentedFrame&) {}, false},
      {"an entry set to the colour it shows", [](PresentedFrame& f) { f.paletteRgb[0] = 0; },
       false},
      {"an entry no pixel shows", [](PresentedFrame& f) { f.paletteRgb[9] = 0xFF0000u; }, false},
      {"an entry the line shows", [](PresentedFrame& f) { f.paletteRgb[4] = 0x00FF00u; }, true},
      {"one pixel", [](PresentedFrame& f) { f.pixels[5] = 4; }, true},
      {"the same after the pixel", [](PresentedFrame&) {}, false},
      {"pixels in two tiles apart",
       [](PresentedFrame& f) {
         f.pixels[6] = 4;
         f.pixels[150 * 320 + 300] = 4;
       },
       true},
      {"the same after them", [](PresentedFrame&) {}, false},
      {"a pixel to another attribute of its colour",
       [](PresentedFrame& f) {
         // This value is never presented, since the frame is looked at only after the whole change
         // has run.
         f.pixels[5] = 0;
         f.paletteRgb[9] = 0x00FF00u;
         f.pixels[5] = 9;
       },
       false},
      {"Text80's wider picture", [](PresentedFrame& f) { f.width = 640; }, true},
  };
  for (const Step& step : steps) {
    step.change(*frame);
    EXPECT_EQ(presenter.Present(*frame), step.presented) << step.what;
  }
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    directory_ = std::filesystem::temp_directory_path() /
                 ("zentrik-sdl-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, since existing files
    // would change the numbers chosen.
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::string Dir() const { return directory_.string(); }

  std::filesystem::path directory_;
};

// Width and height from a PNG file's header.
std::array<int, 2> PngSize(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // Zeroed first, so a missing or short file gives a size of 0 and fails the comparison instead of
  // reading stray values.
  std::array<unsigned char, 24> header{};
  file.read(reinterpret_cast<char*>(header.data()), header.size());
  // PNG stores numbers with the highest byte first. The bytes are unsigned, so none is
  // sign-extended: 0, 0, 1, 64 gives 256 + 64 = 320.
  const auto word = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  // The 8-byte signature and the length and type of the first chunk take 16 bytes; width and
  // height follow.
  return {word(16), word(20)};
}

TEST_F(Screenshot, TakesTheNextFreeNumber) {
  EXPECT_EQ(NextScreenshotName(Dir()), "Zentrik-001.png");
  // The content is no real PNG, because a name counts as taken as soon as the file exists. The
  // temporary stream closes the file at the end of the statement.
  std::ofstream(directory_ / "Zentrik-001.png") << "x";
  std::ofstream(directory_ / "Zentrik-003.png") << "x";
  // The gap at 002 is filled before the numbering goes past 003.
  EXPECT_EQ(NextScreenshotName(Dir()), "Zentrik-002.png");
  std::ofstream(directory_ / "Zentrik-002.png") << "x";
  EXPECT_EQ(NextScreenshotName(Dir()), "Zentrik-004.png");
}

TEST_F(Screenshot, SavesTheVisiblePictureAt320x200) {
  HeadlessHost host;
  MachineScope machine(host);
  SetScreen(Graphics16, 0, 0);
  FillBox(10, 10, 20, 20, 4);
  EXPECT_EQ(SaveScreenshot(Dir()), "Zentrik-001.png");
  EXPECT_EQ(SaveScreenshot(Dir()), "Zentrik-002.png");
  EXPECT_EQ(PngSize(directory_ / "Zentrik-001.png"), (std::array<int, 2>{320, 200}));
}

TEST_F(Screenshot, UnwritableDirectoryGivesNoName) {
  HeadlessHost host;
  MachineScope machine(host);
  // The folder is not there, and the failure is reported by an empty name rather than an
  // exception.
  EXPECT_EQ(SaveScreenshot((directory_ / "missing").string()), "");
}

}  // namespace
}  // namespace zentrik

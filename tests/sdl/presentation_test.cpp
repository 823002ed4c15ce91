#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
  const Case cases[] = {
      {1280, 1024, 3},  // 1088 x 870 fits 3 x (320 x 240)
      {1920, 1040, 3},  // the height decides: 884 / 240
      {2560, 1400, 4},
      {3840, 2120, 7},
      {800, 600, 2},
      {320, 240, 1},  // never below one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InitialWindowScale(c.usableWidth, c.usableHeight), c.scale)
        << c.usableWidth << "x" << c.usableHeight;
  }
}

TEST(Scaling, FourToThreeBoxAndWholeMultiples) {
  EXPECT_EQ(AspectBox(1920, 1080), (PixelSize{1440, 1080}));  // bars left and right
  EXPECT_EQ(AspectBox(960, 720), (PixelSize{960, 720}));
  EXPECT_EQ(AspectBox(1000, 1000), (PixelSize{1000, 750}));  // bars above and below

  struct Case {
    PixelSize picture, box, prescaled;
  };
  const Case cases[] = {
      {{320, 200}, {960, 720}, {960, 600}},     // 3 x 3, then 1.2 times as tall
      {{320, 200}, {1440, 1080}, {1280, 1000}},  // 4 x 5
      {{320, 200}, {320, 240}, {320, 200}},
      {{640, 200}, {960, 720}, {640, 600}},  // Text80 in the same box
      {{640, 200}, {320, 240}, {640, 200}},  // never below one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrescaledSize(c.picture, c.box), c.prescaled)
        << c.picture.width << "x" << c.picture.height << " in " << c.box.width << "x" << c.box.height;
  }
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("zentrik-sdl-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
  std::array<unsigned char, 24> header{};
  file.read(reinterpret_cast<char*>(header.data()), header.size());
  const auto word = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {word(16), word(20)};
}

TEST_F(Screenshot, TakesTheNextFreeNumber) {
  EXPECT_EQ(NextScreenshotName(Dir()), "Zentrik-001.png");
  std::ofstream(directory_ / "Zentrik-001.png") << "x";
  std::ofstream(directory_ / "Zentrik-003.png") << "x";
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
  EXPECT_EQ(SaveScreenshot((directory_ / "missing").string()), "");
}

}  // namespace
}  // namespace zentrik

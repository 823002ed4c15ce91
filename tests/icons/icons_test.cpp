// The icons: every installed size is a square of that size holding one of the two
// pictures enlarged by a whole multiple and centred, drawn from the game's own sprites.
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "icon_pictures.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

class IconsTest : public ::testing::Test {
 protected:
  IconsTest() : machine_(host_), pictures_(DrawIconPictures()) {}
  HeadlessHost host_;
  MachineScope machine_;
  IconPictures pictures_;
};

std::uint32_t At(const IconImage& image, int x, int y) {
  return image.argb[static_cast<std::size_t>(y * image.size + x)];
}

TEST_F(IconsTest, PicturesComeFromTheSprites) {
  // The ball's middle is white, the green brick's middle light green, all opaque.
  EXPECT_EQ(At(pictures_.ball, 7, 7), 0xFFFFFFFFu);
  EXPECT_EQ(At(pictures_.composite, 8, 8), 0xFF55FF55u);
  // The ball's corners are black in the sprite, so transparent in the icon.
  EXPECT_EQ(At(pictures_.ball, 0, 0), 0u);
}

TEST_F(IconsTest, EverySizeHoldsOnePictureCentred) {
  struct Case {
    int size;
    const IconImage* picture;
    int scale;
  };
  const Case cases[] = {
      {16, &pictures_.ball, 1},       {22, &pictures_.ball, 1},       {24, &pictures_.ball, 1},
      {32, &pictures_.composite, 1},  {48, &pictures_.ball, 3},       {64, &pictures_.composite, 2},
      {128, &pictures_.composite, 4}, {256, &pictures_.composite, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const IconImage icon = IconOfSize(pictures_, c.size);
    ASSERT_EQ(icon.size, c.size);
    ASSERT_EQ(icon.argb.size(), static_cast<std::size_t>(c.size * c.size));
    const int offset = (c.size - c.picture->size * c.scale) / 2;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const int px = x - offset;
        const int py = y - offset;
        const bool inside =
            px >= 0 && py >= 0 && px < c.picture->size * c.scale && py < c.picture->size * c.scale;
        const std::uint32_t expected = inside ? At(*c.picture, px / c.scale, py / c.scale) : 0;
        ASSERT_EQ(At(icon, x, y), expected) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace zentrik

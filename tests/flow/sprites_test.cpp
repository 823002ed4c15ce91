/*
 * Builds the game's sprite banks once per test and checks them by their effect on the screen, not
 * by their packed words. The fixture fills a SpriteSet through a headless machine. The tests put
 * pictures on page 0 at logical coordinates, then read the pixels back as colour numbers and
 * compare them with pictures typed as hexadecimal digits. Building draws on page 1 and leaves it
 * active, so a test that puts pictures on page 0 must select that page first. The last test
 * selects nothing, because the state left by building is what it examines.
 */
#include "flow/sprites.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

// The pictures as they must appear on the screen: row 1 at the top, one hexadecimal
// colour digit per pixel, left to right.
struct PictureRows {
  // Used in failure messages alone; a picture is matched to its sprite by its position in the
  // table.
  const char* name;
  // Compared as whole strings, so each row needs exactly 16 digits: a missing or extra digit fails
  // the test even when the picture is right.
  std::array<const char*, 16> rows;
};
// clang-format off
const PictureRows expectedPictures[] = {
    {"ballSprite", {
        "0000000000000000",
        "0000007777000000",
        "0000FFFFF7770000",
        "000FFFFFFF777000",
        "00FFFFFFFFF77800",
        "00FFFFFFFFF77800",
        "07FFFFFFFFF77880",
        "07FFFFFFFFF77880",
        "07FFFFFFFFF77880",
        "077FFFFFFF777880",
        "0077FFFFF7778800",
        "0077777777788800",
        "0007777777888000",
        "0000888888880000",
        "0000008888000000",
        "0000000000000000",
    }},
    {"stoneBrickSprite", {
        "7778F77777777777",
        "77807F7777777777",
        "8800778888888888",
        "8800778888888888",
        "8800778888888888",
        "8800778888888888",
        "0000780000000000",
        "0000800000000000",
        "777777777778F777",
        "7777777777807F77",
        "8888888888007788",
        "8888888888007788",
        "8888888888007788",
        "8888888888007788",
        "0000000000007800",
        "0000000000008000",
    }},
    {"batSegmentSprite", {
        "0000000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "B391000000000000",
        "0000000000000000",
    }},
    {"greenBrickSprite", {
        "FEEEEEEEEEEEEEEA",
        "EFEEEEEEEEEEEEA2",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EEAAAAAAAAAAAA22",
        "EA22222222222202",
        "A222222222222220",
    }},
    {"cyanBrickSprite", {
        "FBBBBBBBBBBBBBB3",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "B333333333333339",
        "3999999999999991",
    }},
    {"shadedStoneSprite", {
        "7171F17171717171",
        "17101F1717171717",
        "8101718181818181",
        "1810171818181818",
        "8101718181818181",
        "1810171818181818",
        "0101710101010101",
        "1010101010101010",
        "717171717171F171",
        "1717171717101F17",
        "8181818181017181",
        "1818181818101718",
        "8181818181017181",
        "1818181818101718",
        "0101010101017101",
        "1010101010101010",
    }},
    {"coinSprite", {
        "0000000000000000",
        "000000FFFF000000",
        "0000FFEEEEFF0000",
        "000FEEEE6FEEF000",
        "00FEEEE6EFEEE600",
        "00FEEE6EEFEEE600",
        "0FEEE6EEEFEEEE60",
        "0FEE6EEEEFEEEE60",
        "0FEEFF6EEFEEEE60",
        "0FEE666EE666EE60",
        "00FE6EEEEEEFE600",
        "00FEFFFFFFFFE600",
        "0006EEEEEEEE6000",
        "000066EEEE660000",
        "0000006666000000",
        "0000000000000000",
    }},
    {"prizeArrowsSprite", {
        "BBBBBBBBBBBBBBB1",
        "B1111C1111111119",
        "B111CCC111111119",
        "B11CCCCC11111119",
        "B1111C111B311119",
        "B1111C111B311119",
        "B11111111B311119",
        "B11111111B311119",
        "B11111111B311119",
        "B11111111B311119",
        "B1111C111B311119",
        "B1111C111B311119",
        "B11CCCCC11111119",
        "B111CCC111111119",
        "B1111C1111111119",
        "1999999999999999",
    }},
    {"prizeThreeBallsSprite", {
        "BBBBBBBBBBBBBBB1",
        "B111111111111119",
        "B1111F7111111119",
        "B111FFF811111119",
        "B1117F7811111119",
        "B111188111111119",
        "B111111111111119",
        "B1111111111F7119",
        "B111111111FFF819",
        "B1111111117F7819",
        "B11F711111188119",
        "B1FFF81111111119",
        "B17F781111111119",
        "B118811111111119",
        "B111111111111119",
        "1999999999999999",
    }},
    {"prizeFrameSprite", {
        "BBBBBBBBBBBBBBB1",
        "B111111111111119",
        "B111111111111119",
        "BAAAAAAAAAA11119",
        "B111111114A41119",
        "B111111114A41119",
        "B111111114A41119",
        "B1111111B4A41119",
        "B1111111B4A41119",
        "B11111F114A41119",
        "B111111114A41119",
        "B111111114A41119",
        "BAAAAAAAAAA11119",
        "B111111111111119",
        "B111111111111119",
        "1999999999999999",
    }},
    {"prizeHeartSprite", {
        "BBBBBBBBBBBBBBB1",
        "B111111111111119",
        "B111111111111119",
        "B111111111111119",
        "B111CC111CC11119",
        "B11C4441C44C1119",
        "B1C4444C44444119",
        "B1C4444444444119",
        "B11C444444441119",
        "B111C44444411119",
        "B1111C4444111119",
        "B11111C441111119",
        "B111111C11111119",
        "B111111111111119",
        "B111111111111119",
        "1999999999999999",
    }},
};
// clang-format on

class SpriteSetTest : public ::testing::Test {
 protected:
  // Runs before each test and needs machine_ in place, since filling the banks switches the screen
  // mode and draws. The time limit belongs to the headless host, so it is set before any work is
  // done on it.
  void SetUp() override {
    host_.SetTimeLimit(10);
    FillSpriteBanks(*sprites_);
  }

  // Names one picture by the bank that holds it and its place there. It refers to the bank without
  // copying it, so it may be used only while the fixture's sprites_ lives.
  struct Placed {
    const SpriteBank& bank;
    // Index of the picture's first word within the bank, not a running number of pictures; the
    // word found there is the size word checked below.
    int slot;
  };
  // Gives the sprite for row k of expectedPictures. The two lists are tied together by order
  // alone, so a picture added, removed or moved in one must be changed the same way in the other.
  // k must be 0 to 10, as there is no range check.
  Placed PictureNumber(int k) const {
    const Placed placed[] = {
        {sprites_->field, ballSprite},
        {sprites_->field, stoneBrickSprite},
        {sprites_->field, batSegmentSprite},
        {sprites_->field, greenBrickSprite},
        {sprites_->field, cyanBrickSprite},
        {sprites_->field, shadedStoneSprite},
        {sprites_->field, coinSprite},
        {sprites_->prize, prizeArrowsSprite},
        {sprites_->prize, prizeThreeBallsSprite},
        {sprites_->prize, prizeFrameSprite},
        {sprites_->prize, prizeHeartSprite},
    };
    // Returning a copy is sound although the array is local: the copied reference leads to a bank
    // inside sprites_, not into the array.
    return placed[k];
  }

  // Screen row of picture row r (1 = top) put at logical (x, y): row 200 - y - (16 - r).
  static int ScreenRow(int y, int r) { return 200 - y - (16 - r); }

  // The order of these members matters. machine_ is built on host_, so it must come after it, and
  // members are destroyed in reverse, which ends the machine while its host still exists.
  HeadlessHost host_;
  MachineScope machine_{host_};
  std::unique_ptr<SpriteSet> sprites_ = std::make_unique<SpriteSet>();
};

// Puts the pictures side by side and compares them pixel for pixel, which catches a picture that
// is flipped, shifted or stored under the wrong slot.
TEST_F(SpriteSetTest, EveryPictureAppearsUprightAsDrawn) {
  // Building left page 1 active, while the pixels below are read from page 0; without this switch
  // the pictures would land on the wrong page.
  SetScreen(Graphics16, 0, 0);
  // The count must equal the length of both expectedPictures and the list in PictureNumber. With a
  // smaller number the last pictures would go unchecked without any failure.
  for (int k = 0; k < 11; ++k) {
    const PictureRows& expected = expectedPictures[k];
    const Placed picture = PictureNumber(k);
    // The first word of a picture packs its two dimensions, 16 in the low half and 16 in the high
    // half, which makes 0x00100010.
    EXPECT_EQ(picture.bank[static_cast<std::size_t>(picture.slot)], 16u | 16u << 16)
        << expected.name;
    // Steps of 20 leave 4 free columns between pictures 16 wide. The last one, k = 10, starts at x
    // = 210 and ends at 225, well inside the 320 columns.
    const int x = 10 + 20 * k;
    const int y = 60;
    PutImage(x, y, picture.bank, picture.slot, Replace);
    // Picture rows count down from the top while logical y counts up from the bottom. With y = 60,
    // row 1 is read at screen row 125 and row 16 at 140, which is logical y 60 itself.
    for (int r = 1; r <= 16; ++r) {
      std::string shown;
      // Logical x starts at 1 and screen columns at 0, hence x - 1. Each colour number 0 to 15
      // picks its own hexadecimal digit, so the row can be compared, and printed on failure, in
      // the form of the table.
      for (int c = 0; c < 16; ++c)
        shown += "0123456789ABCDEF"[PageAttribute(0, x - 1 + c, ScreenRow(y, r))];
      EXPECT_EQ(shown, expected.rows[static_cast<std::size_t>(r - 1)])
          << expected.name << " row " << r;
    }
  }
}

// Two sample pixels fix the direction of the light independently of the table of pictures, so an
// upside-down ball is caught even if its expected rows were turned over along with it.
TEST_F(SpriteSetTest, BallHasItsHighlightUpperLeft) {
  SetScreen(Graphics16, 0, 0);
  PutImage(100, 100, sprites_->field, ballSprite, Replace);
  // Upper left of the ball (logical y high) is white; lower right dark grey.
  EXPECT_EQ(PageAttribute(0, 99 + 4, ScreenRow(100, 4)), 15);
  // Screen column 111 and row 97, which is the 13th digit of picture row 13, \"0007777777888000\",
  // an 8.
  EXPECT_EQ(PageAttribute(0, 99 + 12, ScreenRow(100, 13)), 8);
}

// Checks the blank picture twice: as stored words and by what it does to a picture already on the
// screen.
TEST_F(SpriteSetTest, BlankSpriteIsAllBlackAndErases) {
  // A 16 by 16 picture takes 33 words: one for the size, then 256 pixels of 4 bits, which is 1024
  // bits or 32 words.
  const std::array<std::uint32_t, 33> blank = [&] {
    std::array<std::uint32_t, 33> words{};
    std::copy_n(sprites_->blank.begin() + blankSprite, 33, words.begin());
    return words;
  }();
  EXPECT_EQ(blank[0], 16u | 16u << 16);
  for (std::size_t i = 1; i < blank.size(); ++i) EXPECT_EQ(blank[i], 0u) << "word " << i;
  SetScreen(Graphics16, 0, 0);
  // The coin goes first so that there is something to erase; on an empty page the check for black
  // would pass even if the blank picture drew nothing.
  PutImage(50, 50, sprites_->field, coinSprite, Replace);
  PutImage(50, 50, sprites_->blank, blankSprite, Replace);
  for (int r = 1; r <= 16; ++r) {
    for (int c = 0; c < 16; ++c) ASSERT_EQ(PageAttribute(0, 49 + c, ScreenRow(50, r)), 0);
  }
}

// Has no SetScreen of its own, since that would overwrite the mode and pages it is checking.
TEST_F(SpriteSetTest, BuildingLeavesPageOneDrawnAndPageZeroShownBlack) {
  EXPECT_EQ(CurrentMode(), Graphics16);
  EXPECT_EQ(ActivePage(), 1);
  EXPECT_EQ(VisiblePage(), 0);
  const auto shown = PageAttributes(0);
  EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](std::uint8_t a) { return a == 0; }));
  EXPECT_EQ(PageAttribute(1, 0, 199), 1);  // the heart tile's lower-left pixel
  // Slots between the pictures stay as created: zero.
  EXPECT_EQ((sprites_->prize)[34], 0u);
  // A stored picture begins with a size word that is not zero, so a zero here shows that no
  // picture starts at index 0 of the field bank.
  EXPECT_EQ((sprites_->field)[0], 0u);
}

}  // namespace
}  // namespace zentrik

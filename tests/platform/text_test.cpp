/*
 * Prints text and numbers through the platform's text calls on a headless host and checks what
 * appears and where the cursor ends up. In the graphics mode a cell has no stored character, so
 * the fixture rebuilds its glyph from the pixels and looks it up in the console font; the
 * 80-column test reads its cells directly. The cases cover the fit test that moves an item to the
 * next row, wrapping, scrolling, number formats and a cursor for each page.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

#include "host/headless/headless_host.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/display_state.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetTimeLimit(10);
    SetScreen(Graphics16, 0, 0);
  }

  // The byte whose glyph a cell of a page shows, read back from the pixels; printable
  // ASCII is preferred where glyphs look alike (blank, byte 0 and byte 255).
  static unsigned char CellByte(int page, int row, int column) {
    // One byte for each pixel row, with the leftmost pixel in the high bit, to match the font's
    // layout. Any attribute but 0 counts as set, so a cell can be read only where its background
    // is 0.
    std::array<std::uint8_t, 8> bits{};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (PageAttribute(page, (column - 1) * 8 + x, (row - 1) * 8 + y) != 0) bits[y] |= 0x80 >> x;
      }
    }
    // The glyph of a byte is the eight bytes of the font from byte * 8 on, so 'A' (65) starts at
    // 520.
    const auto matches = [&](int byte) {
      return std::equal(bits.begin(), bits.end(), consoleFont8x8.begin() + byte * 8);
    };
    // This range goes first so that an empty cell is read as a blank, 32, and not as byte 0, which
    // looks the same.
    for (int byte = 32; byte < 127; ++byte) {
      if (matches(byte)) return static_cast<unsigned char>(byte);
    }
    for (int byte = 0; byte < 256; ++byte) {
      if (matches(byte)) return static_cast<unsigned char>(byte);
    }
    return '?';
  }

  static std::string RowText(int page, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c)
      text += static_cast<char>(CellByte(page, row, c));
    return text;
  }

  static void ExpectCursor(int page, int row, int column) {
    EXPECT_EQ(CursorOf(page).row, row);
    EXPECT_EQ(CursorOf(page).column, column);
  }

  HeadlessHost host_;
  MachineScope machine_{host_};
};

TEST_F(TextTest, FullRowFitsAndLineEndTakesTheNextRow) {
  const std::string_view left = "┌"_cp, right = "┐"_cp;
  const std::string frame = std::string(left) + std::string(38, '\xC4') + std::string(right);
  ASSERT_EQ(frame.size(), 40u);
  SetCursor(1, 1);
  PrintText(frame, lineEnd);
  // Forty characters fill the row exactly, and the line end then moves down once. Had the full row
  // already wrapped, the cursor would be on row 3.
  ExpectCursor(0, 2, 1);
  EXPECT_EQ(CellByte(0, 1, 1), 218);
  EXPECT_EQ(CellByte(0, 1, 40), 191);
  EXPECT_EQ(RowText(0, 2, 1, 40), std::string(40, ' '));
}

TEST_F(TextTest, FitTestAndWrap) {
  struct Case {
    int column;
    int length;
    int endRow;
    int endColumn;
    int firstRow;
    int firstColumn;
  };
  const Case cases[] = {
      {15, 30, 4, 31, 4, 1},   // 26 columns left: moves to the next row first
      {15, 26, 3, 41, 3, 15},  // exactly the columns left: fits
      {1, 45, 4, 6, 3, 1},     // longer than a row from column 1: wraps
  };
  // From column c, 40 - c + 1 columns are left: 26 from column 15. An item that just fits leaves
  // the cursor at column 41, past the row, instead of on the next one. The 45 characters put 40 on
  // row 3 and 5 on row 4, so the cursor ends at column 6.
  for (const Case& c : cases) {
    ClearPage();
    SetCursor(3, c.column);
    PrintText(std::string(static_cast<std::size_t>(c.length), 'x'), sameLine);
    ExpectCursor(0, c.endRow, c.endColumn);
    EXPECT_EQ(CellByte(0, c.firstRow, c.firstColumn), 'x')
        << "column " << c.column << " length " << c.length;
  }
}

TEST_F(TextTest, PrintFormsAndNumberText) {
  struct Case {
    double value;
    const char* printed;
  };
  for (const Case c : {Case{0, " 0 "}, Case{7, " 7 "}, Case{120, " 120 "}, Case{-5, "-5 "}}) {
    ClearPage();
    PrintNumber(c.value, sameLine);
    const std::string printed = c.printed;
    EXPECT_EQ(RowText(0, 1, 1, static_cast<int>(printed.size())), printed);
    ExpectCursor(0, 1, static_cast<int>(printed.size()) + 1);
    // A printed number has a blank or a minus sign in front and a blank behind. NumberText leaves
    // off only the last one, so 7 gives " 7" and -5 gives "-5".
    EXPECT_EQ(NumberText(c.value), printed.substr(0, printed.size() - 1));
  }
}

TEST_F(TextTest, NumberPrintIsOneItemForTheFitTest) {
  SetCursor(2, 26);
  PrintNumber(120, sameLine);
  ExpectCursor(0, 2, 31);
  SetCursor(5, 38);
  // The sign place and the closing blank count towards the fit, so the number moves to row 6 in
  // one piece.
  PrintNumber(120, sameLine);  // five characters, three columns left
  EXPECT_EQ(RowText(0, 6, 1, 5), " 120 ");
  SetCursor(8, 1);
  PrintNumber(5, sameLine);
  PrintText("-Ann", sameLine);
  EXPECT_EQ(RowText(0, 8, 1, 7), " 5 -Ann");
}

TEST_F(TextTest, FormattedTemplates) {
  struct Case {
    const char* hashes;
    double value;
    const char* printed;
  };
  // Each # is one place, the value stands at the right, and a minus sign uses up a place. A value
  // too wide is printed in full after a %, so 123 in ## takes four columns. 2.5 prints as 2, not
  // 3.
  for (const Case c :
       {Case{"##", 7, " 7"}, Case{"##", 20, "20"}, Case{"##", 123, "%123"},
        Case{"######", 567, "   567"}, Case{"##", -5, "-5"}, Case{"##", 2.5, " 2"}}) {
    ClearPage();
    PrintFormatted(c.hashes, c.value, sameLine);
    const std::string printed = c.printed;
    EXPECT_EQ(RowText(0, 1, 1, static_cast<int>(printed.size())), printed)
        << c.hashes << " " << c.value;
    ExpectCursor(0, 1, static_cast<int>(printed.size()) + 1);
  }
}

TEST_F(TextTest, EachPageKeepsItsCursor) {
  SetCursor(5, 10);
  SetScreen(Graphics16, 1, 0);
  SetCursor(12, 3);
  PrintText("PAGE", lineEnd);
  ExpectCursor(1, 13, 1);
  ExpectCursor(0, 5, 10);
  EXPECT_EQ(RowText(1, 12, 3, 4), "PAGE");
  EXPECT_EQ(RowText(0, 12, 3, 4), "    ");
  SetScreen(Graphics16, 0, 0);
  // No SetCursor comes first: the letter lands at row 5, column 10 only if page 0 kept its cursor
  // while page 1 was in use.
  PrintText("A", sameLine);
  EXPECT_EQ(CellByte(0, 5, 10), 'A');
}

TEST_F(TextTest, GlyphCellsAreWrittenWhole) {
  SetWindow(1, 1, 320, 200);
  // The screen starts out filled with 14, so a pixel that printing fails to overwrite shows up.
  // The blank must clear its 64 pixels to 0 just as the letter clears the pixels around its
  // strokes.
  FillBox(1, 1, 320, 200, 14);
  SetColour(4);
  SetCursor(1, 1);
  PrintText(" A", sameLine);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(PageAttribute(0, x, y), 0);
  }
  EXPECT_EQ(CellByte(0, 1, 2), 'A');
  EXPECT_EQ(PageAttribute(0, 16, 0), 14);  // the cell beyond is untouched
  bool foreground = false;
  // It is enough that one pixel in the second pixel row of the A has the text colour; CellByte has
  // already checked the shape but not the colour.
  for (int x = 8; x < 16; ++x) foreground |= PageAttribute(0, x, 1) == 4;
  EXPECT_TRUE(foreground);
}

TEST_F(TextTest, LineEndAtTheBottomScrolls) {
  SetCursor(25, 1);
  PrintText("LAST", lineEnd);
  // There is no row 26: the screen moves up by one, LAST goes to row 24 and the cursor stays on
  // the emptied bottom row.
  ExpectCursor(0, 25, 1);
  EXPECT_EQ(RowText(0, 24, 1, 4), "LAST");
  EXPECT_EQ(RowText(0, 25, 1, 4), "    ");
}

TEST_F(TextTest, InvalidCursorIsAnIllegalFunctionCall) {
  // Each pair is one step outside the 25 by 40 grid, on a different side.
  for (const auto& [row, column] :
       {std::pair{0, 1}, std::pair{26, 1}, std::pair{1, 0}, std::pair{1, 41}}) {
    try {
      SetCursor(row, column);
      ADD_FAILURE() << row << "," << column;
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Illegal function call");
    }
  }
}

TEST(TextMode, Text80HasAnEightyColumnGrid) {
  // This test sets up its own host and machine because the fixture would select the 40-column
  // graphics mode first.
  HeadlessHost host;
  MachineScope machine(host);
  SetScreen(Text80, 0, 0);
  SetColour(7, 0);
  SetCursor(3, 75);
  PrintText("ПРИВЕТ"_cp, sameLine);
  // Six letters from column 75 end exactly at column 80, so the last one proves that the text was
  // not moved to the next row.
  const TextCell cell = Text80Cell(3, 80);
  EXPECT_EQ(cell.character, 0x92);  // Т
  EXPECT_EQ(cell.foreground, 7);
  EXPECT_EQ(cell.background, 0);
  SetColour(14, 1);
  SetCursor(1, 80);
  PrintText("Z", sameLine);
  EXPECT_EQ(Text80Cell(1, 80).foreground, 14);
  EXPECT_EQ(Text80Cell(1, 80).background, 1);
  EXPECT_THROW(SetCursor(1, 81), ServiceError);
}

}  // namespace
}  // namespace zentrik

#pragma once
// The field reader of text files and the record lines it reads back: pure, so they can
// be tested and fuzzed on bytes alone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// Reads fields from the bytes of a text file. Byte 0 is ignored wherever it occurs, so
// it is taken out when the reader is made.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes = {});
  // Nothing more can be read: the end, or the byte 26 that ends a text file.
  bool AtEnd() const;
  // False, with nothing consumed, when nothing is left to read.
  bool ReadText(std::string& text);
  bool ReadNumber(double& number);
  // Where the next field's reading begins, in the bytes without their byte 0.
  std::size_t Position() const { return position_; }
  // A record line of a text field and a number field, read as ReadText and ReadNumber
  // read them. Damaged: the text field not ended by a comma (cut short, or no number
  // after it), the number field not all number or not ended by the line's end, or a byte
  // 0 anywhere in it; the reader then goes on at the line after the one the record began
  // on. Blank: nothing but blanks and line feeds was left, and they are passed over.
  enum class Record { Sound, Damaged, Blank };
  Record ReadRecord(std::string& text, double& number);
  // The line the next read begins on, from 1: lines end in 13 and 10, 13 or 10.
  int LineNumber() const;

 private:
  int Peek() const;
  void SkipBlanks();
  // Consumes a comma, or a line end (13 and the 10 after it) if one is next.
  bool ConsumeSeparator();
  // A number field's text; `endsLine` tells whether the line's end (or the file's) ended it.
  bool ReadNumberText(std::string& text, bool& endsLine);
  void PassLineFrom(std::size_t start);

  std::string bytes_;
  std::size_t position_ = 0;
  int lastSeparator_ = 0;  // what the last ConsumeSeparator consumed: ',' or 13, else 0
  std::vector<std::size_t> zeroBytes_;  // where a byte 0 was taken out, in bytes_
};

// True when the whole text is a number as a number field is written: an optional sign,
// digits, an optional decimal point and digits, and a digit at least.
bool IsNumberText(std::string_view text);

// The value of a number field's text: an optional sign, digits, an optional decimal
// point and more digits; anything after that is ignored, and no digits read as 0.
double NumberFromText(std::string_view text);

// The record line of a text and a finite number, ended by 13 and 10: the text field, a
// comma, the number field. The text stands between double quotes; a text holding a
// double quote, which would end a quoted field early, is written without them when it
// reads back unchanged that way (no comma or line end in it, no blank at either end).
std::string RecordLine(std::string_view text, double number);
// A number field as written: the digits of a whole number, with "-" in front of a
// negative one; any other finite value as the shortest plain decimal that reads back as
// exactly that value (digits and a point: a number field reads no exponent).
std::string RecordNumberText(double number);

}  // namespace zentrik

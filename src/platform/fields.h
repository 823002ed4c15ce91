#pragma once
// The field reader of text files and the record lines it reads back: pure, so they can
// be tested and fuzzed on bytes alone.
#include <cstddef>
#include <string>
#include <string_view>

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

 private:
  int Peek() const;
  void SkipBlanks();
  // Consumes a comma, or a line end (13 and the 10 after it) if one is next.
  bool ConsumeSeparator();

  std::string bytes_;
  std::size_t position_ = 0;
};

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

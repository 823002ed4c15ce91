#pragma once
// The field reader of text files: pure, so it can be tested and fuzzed on bytes alone.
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

}  // namespace zentrik

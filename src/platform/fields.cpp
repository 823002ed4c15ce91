// Reading a field of a text file, text fields and number fields, and writing the record
// lines that read back as their text and number.
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/fields.h"

namespace zentrik {
namespace {
// Splits the bytes of a text file into text and number fields, and writes record lines for the
// same reader. The read calls share one position, and each field read ends in ConsumeSeparator,
// whose note of what it found tells ReadRecord whether a comma and then a line's end stood in
// their places. Plain number reads are lenient through NumberFromText, while ReadRecord first asks
// the strict IsNumberText. RecordLine chooses quotes by what the reader would make of the text.
constexpr int endOfFileMark = 26;
constexpr int carriageReturn = 13;
constexpr int lineFeed = 10;
}  // namespace

FieldReader::FieldReader(std::string_view bytes) {
  bytes_.reserve(bytes.size());
  for (char byte : bytes) {
    if (byte != '\0') {
      bytes_.push_back(byte);
    } else {
      // The offset is that of the next kept byte: a, 0, b leaves "ab" and offset 1. Offsets never
      // fall, as the binary search in ReadRecord needs.
      zeroBytes_.push_back(bytes_.size());
    }
  }
}

bool FieldReader::AtEnd() const { return position_ >= bytes_.size() || Peek() == endOfFileMark; }

int FieldReader::Peek() const {
  // Through unsigned char, byte 255 stays 255 and is not taken for the -1 that means the end.
  return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_]) : -1;
}

void FieldReader::SkipBlanks() {
  while (Peek() == ' ') ++position_;
}

bool FieldReader::ConsumeSeparator() {
  // Set even when no separator is found, so that an earlier field's is not left for ReadRecord to
  // see.
  lastSeparator_ = Peek() == ',' || Peek() == carriageReturn ? Peek() : 0;
  if (Peek() == ',') {
    ++position_;
    return true;
  }
  if (Peek() == carriageReturn) {
    ++position_;
    if (Peek() == lineFeed) ++position_;
    return true;
  }
  return false;
}

bool FieldReader::ReadText(std::string& text) {
  const std::size_t start = position_;
  // A lone byte 10 is dropped from a text field, so before the field it is as a blank.
  while (Peek() == ' ' || Peek() == lineFeed) ++position_;
  if (AtEnd()) {
    // The skipped blanks are given back, so a failed read leaves Position and LineNumber as they
    // were.
    position_ = start;
    return false;
  }
  text.clear();
  if (Peek() == '"') {
    ++position_;
    while (!AtEnd() && Peek() != '"') text.push_back(bytes_[position_++]);
    if (Peek() == '"') ++position_;
    SkipBlanks();
    ConsumeSeparator();
    return true;
  }
  // A lone byte 10 neither ends the field nor belongs to it.
  while (!AtEnd() && Peek() != ',' && Peek() != carriageReturn) {
    if (Peek() != lineFeed) text.push_back(bytes_[position_]);
    ++position_;
  }
  ConsumeSeparator();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return true;
}

bool FieldReader::ReadNumber(double& number) {
  std::string text;
  bool endsLine = false;
  if (!ReadNumberText(text, endsLine)) return false;
  number = NumberFromText(text);
  return true;
}

bool FieldReader::ReadNumberText(std::string& text, bool& endsLine) {
  const std::size_t start = position_;
  // A byte 10 between numbers counts as a blank, so a file of 10-ended lines still reads.
  while (Peek() == ' ' || Peek() == lineFeed) ++position_;
  if (AtEnd()) {
    position_ = start;
    return false;
  }
  text.clear();
  while (!AtEnd() && Peek() != ' ' && Peek() != ',' && Peek() != carriageReturn &&
         Peek() != lineFeed) {
    text.push_back(bytes_[position_++]);
  }
  bool lineFed = false;
  while (Peek() == ' ' || Peek() == lineFeed) {
    lineFed = lineFed || Peek() == lineFeed;
    ++position_;
  }
  ConsumeSeparator();
  // A 12 followed by 13 ends the line, and so does one followed by a lone 10, through lineFed. In
  // "12,5" and "12 5" the 12 does not.
  endsLine = lastSeparator_ == carriageReturn || (lastSeparator_ == 0 && (lineFed || AtEnd()));
  return true;
}

FieldReader::Record FieldReader::ReadRecord(std::string& text, double& number) {
  const std::size_t start = position_;
  if (!ReadText(text)) {
    position_ = bytes_.size();
    return Record::Blank;
  }
  // Taken now, because reading the number overwrites lastSeparator_.
  bool sound = lastSeparator_ == ',';
  std::string numberText;
  bool endsLine = false;
  sound = sound && ReadNumberText(numberText, endsLine) && endsLine && IsNumberText(numberText);
  const auto zero = std::lower_bound(zeroBytes_.begin(), zeroBytes_.end(), start);
  // A zero at position_ itself stood after the last byte consumed, so it counts for the next
  // record.
  sound = sound && (zero == zeroBytes_.end() || *zero >= position_);
  if (!sound) {
    PassLineFrom(start);
    return Record::Damaged;
  }
  number = NumberFromText(numberText);
  return Record::Sound;
}

void FieldReader::PassLineFrom(std::size_t start) {
  // Back to the record's start, because an unclosed quote may have run over later lines that must
  // still be read.
  position_ = start;
  while (position_ < bytes_.size()) {
    const char byte = bytes_[position_++];
    if (byte == lineFeed) return;
    if (byte == carriageReturn) {
      if (Peek() == lineFeed) ++position_;
      return;
    }
  }
}

int FieldReader::LineNumber() const {
  int line = 1;
  for (std::size_t i = 0; i < position_ && i < bytes_.size(); ++i) {
    // A 13 before a 10 is not counted itself, so the pair adds one line, at its 10.
    const bool crBeforeLf =
        bytes_[i] == carriageReturn && i + 1 < bytes_.size() && bytes_[i + 1] == lineFeed;
    if ((bytes_[i] == carriageReturn && !crBeforeLf) || bytes_[i] == lineFeed) ++line;
  }
  return line;
}

bool IsNumberText(std::string_view text) {
  std::size_t length = 0;
  if (length < text.size() && (text[length] == '+' || text[length] == '-')) ++length;
  bool digits = false;
  const auto takeDigits = [&] {
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
      ++length;
      digits = true;
    }
  };
  takeDigits();
  if (length < text.size() && text[length] == '.') {
    ++length;
    takeDigits();
  }
  // A lone sign or point fails for want of a digit, and 1e5 fails because the scan stops at the e;
  // 5. and .5 pass.
  return digits && length == text.size();
}

double NumberFromText(std::string_view text) {
  std::size_t length = 0;
  if (length < text.size() && (text[length] == '+' || text[length] == '-')) ++length;
  bool digits = false;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
    ++length;
    digits = true;
  }
  if (length < text.size() && text[length] == '.') {
    ++length;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
      ++length;
      digits = true;
    }
  }
  if (!digits) return 0;
  // Only the scanned part reaches strtod, which would also read exponents and hexadecimal: 1e5
  // gives 1 here, not 100000.
  const std::string accepted(text.substr(0, length));
  return std::strtod(accepted.c_str(), nullptr);
}

namespace {
// True when the text, written without quotes, reads back as exactly itself.
bool ReadsBackUnquoted(std::string_view text) {
  if (text.empty() || text.front() == ' ' || text.front() == '"' || text.back() == ' ')
    return false;
  for (const char byte : text) {
    // The reader ends a field at a comma or 13, drops 10 and 0, and stops at 26.
    if (byte == ',' || byte == carriageReturn || byte == lineFeed || byte == endOfFileMark ||
        byte == '\0') {
      return false;
    }
  }
  return true;
}
}  // namespace

std::string RecordNumberText(double number) {
  if (number == 0) return "0";  // minus zero too
  char digits[400];             // the longest plain form of a double is about 330 characters
  // Given no precision, to_chars writes the shortest digits that read back as the same value; the
  // fixed format keeps out an exponent, where the reader's scan would stop.
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
  return error == std::errc() ? std::string(digits, end) : std::string("0");
}

std::string RecordLine(std::string_view text, double number) {
  // So hello is quoted, while say "hi" is written bare.
  const bool quoted = text.find('"') == std::string_view::npos || !ReadsBackUnquoted(text);
  std::string line;
  line.reserve(text.size() + 24);
  if (quoted) line += '"';
  line += text;
  if (quoted) line += '"';
  line += ',';
  line += RecordNumberText(number);
  line += "\r\n";
  return line;
}

}  // namespace zentrik

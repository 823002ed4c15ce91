#include "levels/level_set.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/fields.h"
#include "platform/files.h"

namespace zentrik {
namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

// The line (from 1) on which the byte at `position` stands: a line ends at CR (with the
// LF after it) or at a lone LF.
int LineAt(std::string_view bytes, std::size_t position) {
  int line = 1;
  for (std::size_t i = 0; i < position && i < bytes.size(); ++i) {
    if (bytes[i] == carriageReturn) ++line;
    if (bytes[i] == lineFeed && (i == 0 || bytes[i - 1] != carriageReturn)) ++line;
  }
  return line;
}

// The line of the field that begins at `position`: the reader skips blanks and lone LFs
// before a field.
int FieldLine(std::string_view bytes, std::size_t position) {
  while (position < bytes.size() && (bytes[position] == ' ' || bytes[position] == lineFeed)) {
    ++position;
  }
  return LineAt(bytes, position);
}

std::string CharacterName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  char text[32];
  if (byte > 32 && byte < 127) {
    std::snprintf(text, sizeof text, "the character '%c'", c);
  } else {
    std::snprintf(text, sizeof text, "the byte 0x%02X", byte);
  }
  return text;
}

// What is wrong with a record, or "" when nothing is. `loneLineFeeds`: the file's lines
// end in LF alone, which the game does not take as the end of a record.
std::string RecordFault(std::string_view record, bool loneLineFeeds) {
  if (record.size() > levelRecordLength) {
    std::string fault = "a record of " + std::to_string(record.size()) + " characters (" +
                        std::to_string(levelRecordLength) + " at most)";
    if (loneLineFeeds) fault += "; its lines end in LF alone, and the game needs CR LF";
    return fault;
  }
  for (const char c : record) {
    if (levelCharTable.find(c) == std::string_view::npos) {
      return CharacterName(c) + " is not one of the level characters \"" +
             std::string(levelCharTable) + "\"";
    }
  }
  return "";
}

bool HasLoneLineFeed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == lineFeed && (i == 0 || bytes[i - 1] != carriageReturn)) return true;
  }
  return false;
}

}  // namespace

std::string EncodeLevelCells(const LevelCells& cells) {
  const auto value = [](int v) { return v >= 0 && v <= 4 ? v : 0; };
  std::string record;
  record.reserve(levelRecordLength);
  for (const auto& row : cells) {
    for (std::size_t j = 0; j < row.size(); j += 2) {
      record += levelCharTable[static_cast<std::size_t>(5 * value(row[j]) + value(row[j + 1]))];
    }
  }
  return record;
}

// A character outside the table, and a position past the end of a short record, repeat
// the pair before (0, 0 at the first position), as the game's own decoding does.
LevelCells DecodeLevelCells(std::string_view record) {
  LevelCells cells{};
  int left = 0, right = 0;
  std::size_t k = 0;
  for (auto& row : cells) {
    for (std::size_t j = 0; j < row.size(); j += 2, ++k) {
      if (k < record.size()) {
        if (const std::size_t i = levelCharTable.find(record[k]); i != std::string_view::npos) {
          left = static_cast<int>(i) / 5;
          right = static_cast<int>(i) % 5;
        }
      }
      row[j] = left;
      row[j + 1] = right;
    }
  }
  return cells;
}

bool HasBreakableBrick(const LevelCells& cells) {
  for (const auto& row : cells) {
    for (const int v : row) {
      if (v > 0 && v < 4) return true;
    }
  }
  return false;
}

std::string LevelSetBytes(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) {
    const bool quoted = record.empty() || record.front() == ' ' || record.back() == ' ';
    if (quoted) bytes += '"';
    bytes += record;
    if (quoted) bytes += '"';
    bytes += "\r\n";
  }
  return bytes;
}

LevelSetReading ReadLevelSet(std::string_view fileBytes) {
  std::string bytes;  // as the reader sees them: byte 0 is dropped wherever it stands
  for (const char byte : fileBytes) {
    if (byte != '\0') bytes.push_back(byte);
  }
  const bool loneLineFeeds = HasLoneLineFeed(bytes);
  FieldReader reader(bytes);
  LevelSetReading reading;
  std::string record;
  for (;;) {
    const std::size_t start = reader.Position();
    if (!reader.ReadText(record)) break;
    if (std::string fault = RecordFault(record, loneLineFeeds); !fault.empty()) {
      reading.faultLine = FieldLine(bytes, start);
      reading.fault = std::move(fault);
      return reading;
    }
    reading.records.push_back(record);
  }
  if (reading.records.empty()) {
    reading.faultLine = 1;
    reading.fault = "no level record in the file";
  }
  return reading;
}

LevelSetFile ReadLevelSetFile(const std::string& path) {
  LevelSetFile file;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    file.unreadable = true;
    file.why = std::strerror(EISDIR);
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    file.unreadable = true;
    file.why = std::strerror(errno);
    return file;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  file.reading = ReadLevelSet(bytes.str());
  return file;
}

std::string LevelSetComplaint(const std::string& path, const LevelSetFile& file) {
  if (file.unreadable) return path + ": " + file.why;
  if (file.reading.Good()) return "";
  return path + ":" + std::to_string(file.reading.faultLine) + ": " + file.reading.fault;
}

bool SaveLevelSetFile(const std::string& path, const std::vector<std::string>& records,
                      std::string& why) {
  const std::string written = path + ".saving";
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    const std::string bytes = LevelSetBytes(records);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      why = std::strerror(errno != 0 ? errno : EIO);
      std::error_code ignored;
      std::filesystem::remove(written, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(written, path, error);
  if (error) {
    why = error.message();
    std::filesystem::remove(written, error);
    return false;
  }
  return true;
}

int CountLevelRecords() {
  OpenTextFile("Zentrik.dat", ForInput);
  int count = 0;
  while (!AtEndOfFile()) {
    ReadTextField();
    ++count;
  }
  CloseAllFiles();
  return count;
}

}  // namespace zentrik

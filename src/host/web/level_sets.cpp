#include "host/web/level_sets.h"

#include <cstdint>

#include "platform/fields.h"

namespace zentrik {
namespace {

// The characters of a level record, one for each pair of cell values (the brick
// field's decoder holds the same table).
constexpr std::string_view recordCharacters = " !#:;<=>?@$%&'()*+-.abcde";
constexpr std::size_t recordLength = 60;

SetCheck Fault(SetFault fault, int level, unsigned char character = 0) {
  return {fault, 0, level, character};
}

}  // namespace

SetCheck CheckLevelSet(std::string_view bytes) {
  if (bytes.size() > largestLevelSet) return Fault(SetFault::TooLarge, 0);
  FieldReader reader(bytes);
  std::string record;
  int level = 0;
  while (reader.ReadText(record)) {
    ++level;
    if (record.size() > recordLength) return Fault(SetFault::RecordTooLong, level);
    for (const char character : record) {
      if (recordCharacters.find(character) == std::string_view::npos) {
        return Fault(SetFault::OutsideTable, level, static_cast<unsigned char>(character));
      }
    }
  }
  if (level == 0) return Fault(SetFault::NoRecord, 0);
  return {SetFault::None, level, 0, 0};
}

// FNV-1a over the bytes, 64 bits.
std::string SetContentKey(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ULL;
  }
  constexpr std::string_view digits = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = digits[hash & 15];
  return key;
}

}  // namespace zentrik

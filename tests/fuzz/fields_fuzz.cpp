// Any bytes of a text file: reading text and number fields in any order never reads
// outside the file, never loops and never loses the end of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the order of text and number fields.
  const std::uint8_t order = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  zentrik::FieldReader reader(bytes);
  std::string text;
  double number = 0;
  std::size_t reads = 0;
  for (int field = 0; !reader.AtEnd(); ++field) {
    const bool asText = (order >> (field % 8)) & 1;
    const bool read = asText ? reader.ReadText(text) : reader.ReadNumber(number);
    if (!read) break;  // only blanks were left
    if (asText && text.size() > bytes.size()) std::abort();
    // Every read consumes at least one byte, so a file of n bytes gives at most n fields.
    if (++reads > bytes.size()) std::abort();
  }
  if (reader.ReadText(text) || reader.ReadNumber(number)) std::abort();  // past the end
  return 0;
}

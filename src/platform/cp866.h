#pragma once
// Code page 866, the character set of every text the game shows. Source files are
// UTF-8; texts are written once as UTF-8 literals with the _cp suffix and turned into
// code page 866 bytes at compile time:  PrintText("ИГРОК"_cp, true);
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

// The upper half of code page 866 (bytes 128..255) as Unicode code points.
inline constexpr std::array<char32_t, 128> cp866Upper = {
    // 0x80..0xAF: А..Я, а..п
    0x410, 0x411, 0x412, 0x413, 0x414, 0x415, 0x416, 0x417, 0x418, 0x419, 0x41A, 0x41B, 0x41C,
    0x41D, 0x41E, 0x41F, 0x420, 0x421, 0x422, 0x423, 0x424, 0x425, 0x426, 0x427, 0x428, 0x429,
    0x42A, 0x42B, 0x42C, 0x42D, 0x42E, 0x42F, 0x430, 0x431, 0x432, 0x433, 0x434, 0x435, 0x436,
    0x437, 0x438, 0x439, 0x43A, 0x43B, 0x43C, 0x43D, 0x43E, 0x43F,
    // 0xB0..0xDF: shades, box drawing, blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x440, 0x441, 0x442, 0x443, 0x444, 0x445, 0x446, 0x447, 0x448, 0x449, 0x44A, 0x44B, 0x44C,
    0x44D, 0x44E, 0x44F,
    // 0xF0..0xFF
    0x401, 0x451, 0x404, 0x454, 0x407, 0x457, 0x40E, 0x45E, 0xB0, 0x2219, 0xB7, 0x221A, 0x2116,
    0xA4, 0x25A0, 0xA0};

// The code page 866 byte of a code point, or -1 when the code page has none.
// Code points below 128 map to themselves.
constexpr int Cp866FromCodePoint(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  for (std::size_t i = 0; i < cp866Upper.size(); ++i) {
    if (cp866Upper[i] == codePoint) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// The code point of a code page 866 byte (bytes below 128 are taken as ASCII).
constexpr char32_t CodePointFromCp866(std::uint8_t byte) {
  return byte < 0x80 ? char32_t{byte} : cp866Upper[byte - 0x80];
}

// Code page 866 text as UTF-8, for terminals and files outside the game's screen.
inline std::string Utf8FromCp866(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char byte : text) {
    const char32_t cp = CodePointFromCp866(static_cast<std::uint8_t>(byte));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// UTF-8 text read at run time (a file's name) in code page 866 bytes; a character the code page lacks, or a
// broken sequence, shows as "?".
inline std::string Cp866OfFileName(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead >= 0xF0   ? 3
                      : lead >= 0xE0 ? 2
                      : lead >= 0xC0 ? 1
                      : lead >= 0x80 ? -1
                                     : 0;
    char32_t codePoint = extra > 0 ? lead & (0x3F >> extra) : lead;
    bool good = extra >= 0;
    ++i;
    for (int k = 0; good && k < extra; ++k, ++i) {
      good = i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
      if (good) codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    const int byte = good && codePoint >= 32 ? Cp866FromCodePoint(codePoint) : -1;
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

namespace cp866_detail {

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input is a
// compile-time error when used in a constant expression.
template <std::size_t N>
constexpr char32_t DecodeUtf8(const char (&text)[N], std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return text[i++];
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) throw "malformed UTF-8 in a text literal";
  char32_t cp = lead & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= N - 1 || (byte(i) & 0xC0) != 0x80) throw "malformed UTF-8 in a text literal";
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  return cp;
}

template <Utf8Literal S>
constexpr std::size_t Cp866Length() {
  std::size_t count = 0;
  for (std::size_t i = 0; i < sizeof(S.text) - 1; ++count) DecodeUtf8(S.text, i);
  return count;
}

template <Utf8Literal S>
struct Cp866Storage {
  static constexpr std::size_t size = Cp866Length<S>();
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i < sizeof(S.text) - 1;) {
      const int b = Cp866FromCodePoint(DecodeUtf8(S.text, i));
      if (b < 0) throw "character outside code page 866 in a text literal";
      out[o++] = static_cast<char>(b);
    }
    return out;
  }();
};

}  // namespace cp866_detail

// "Текст"_cp: the code page 866 bytes of a UTF-8 literal, converted at compile time.
template <cp866_detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  using Storage = cp866_detail::Cp866Storage<S>;
  return {Storage::bytes.data(), Storage::size};
}

}  // namespace zentrik

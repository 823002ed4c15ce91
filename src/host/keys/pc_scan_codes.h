#pragma once
// The PC keyboard's scan codes of the keys without a character, which the game reads
// as byte 0 followed by the scan code. Written once for every host: each host maps its
// own key names to these entries, which are named as the browser names the keys.
#include <array>
#include <string_view>

namespace zentrik {

struct NamedScanCode {
  std::string_view name;  // the browser's KeyboardEvent.key
  int pcScanCode;
};

inline constexpr std::array<NamedScanCode, 20> extendedKeys = {{
    {"ArrowUp", 72}, {"ArrowDown", 80}, {"ArrowLeft", 75}, {"ArrowRight", 77}, {"Home", 71},
    {"End", 79},     {"PageUp", 73},    {"PageDown", 81},  {"Insert", 82},     {"Delete", 83},
    {"F1", 59},      {"F2", 60},        {"F3", 61},        {"F4", 62},         {"F5", 63},
    {"F6", 64},      {"F7", 65},        {"F8", 66},        {"F9", 67},         {"F10", 68},
}};

// The scan code of the key of that name, or -1 for a name not in the table.
constexpr int PcScanCodeOf(std::string_view name) {
  for (const NamedScanCode& entry : extendedKeys) {
    if (entry.name == name) return entry.pcScanCode;
  }
  return -1;
}

}  // namespace zentrik

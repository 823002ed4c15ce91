#include "host/web/browser_keys.h"

#include <array>
#include <functional>
#include <string_view>

#include "host/keys/pc_scan_codes.h"

namespace zentrik {
namespace {

struct NamedKey {
  std::string_view name;
  int pcScanCode;
};

// Keys whose character is a control byte.
constexpr std::array<NamedKey, 4> controlKeys = {{
    {"Enter", 13},
    {"Escape", 27},
    {"Backspace", 8},
    {"Tab", 9},
}};

// The on-screen controls: the code of the key each stands for, and what it types.
struct ControlKey {
  std::string_view code;
  std::string_view key;
};

constexpr std::array<ControlKey, 11> controlCodes = {{
    {"ArrowUp", "ArrowUp"},
    {"ArrowDown", "ArrowDown"},
    {"ArrowLeft", "ArrowLeft"},
    {"ArrowRight", "ArrowRight"},
    {"Enter", "Enter"},
    {"Escape", "Escape"},
    {"Space", " "},
    {"F1", "F1"},
    {"KeyS", "s"},
    {"KeyG", "g"},
    {"Backspace", "Backspace"},
}};

// The browser's reload stays with the browser; the game, which has no use for F5,
// gets its scan code all the same.
bool BrowserKeepsKey(const std::string& key) { return key == "F5"; }

int PhysicalKeyNumber(const std::string& code) {
  return static_cast<int>(std::hash<std::string>{}(code)&0x7FFFFFFF);
}

}  // namespace

std::string KeyFromDomKey(const std::string& key) {
  for (const NamedKey& entry : controlKeys) {
    if (entry.name == key) return std::string(1, static_cast<char>(entry.pcScanCode));
  }
  // Keys without a character: byte 0 and the PC keyboard's scan code. The keypad's
  // digit keys with Num Lock off are named as the cursor keys they then are.
  const int scanCode = PcScanCodeOf(key);
  if (scanCode >= 0) return std::string{'\0', static_cast<char>(scanCode)};
  // A character key's name is its character; every other name is a word ("Shift").
  const std::vector<std::string> typed = KeysFromText(key.c_str());
  if (typed.size() == 1 && (key.size() == 1 || static_cast<unsigned char>(key[0]) >= 0xC0)) {
    return typed.front();
  }
  return "";
}

std::optional<BrowserKeyEvent> ControlKeyEvent(const std::string& code) {
  for (const ControlKey& control : controlCodes) {
    if (control.code == code) return BrowserKeyEvent{std::string(control.key), code};
  }
  return std::nullopt;
}

BrowserKeyEffects BrowserKeyMapper::KeyDown(const BrowserKeyEvent& event, std::int64_t nowNs) {
  const bool fullscreenKey = event.key == "F11" || (event.alt && event.key == "Enter");
  if (fullscreenKey) {
    repeater_.Stop();
    if (event.repeat) return {{}, PageAction::None, true};
    return {{}, PageAction::ToggleFullscreen, true};
  }
  // With Ctrl, Alt or Meta held a key is the browser's (its shortcuts), never the game's.
  if (event.ctrl || event.alt || event.meta) {
    if (!event.repeat) repeater_.Press(PhysicalKeyNumber(event.code), nowNs);
    return {};
  }
  std::string own = KeyFromDomKey(event.key);
  const bool keep = !own.empty() && !BrowserKeepsKey(event.key);
  if (event.repeat) return {{}, PageAction::None, keep};  // held keys repeat on our own grid
  // Every press ends the repeat of the key before, as on a PC keyboard.
  const int physicalKey = PhysicalKeyNumber(event.code);
  repeater_.Press(physicalKey, nowNs);
  if (own.empty()) return {};
  repeater_.AddKeys(physicalKey, {own});
  return {{std::move(own)}, PageAction::None, keep};
}

void BrowserKeyMapper::KeyUp(const BrowserKeyEvent& event) {
  repeater_.Release(PhysicalKeyNumber(event.code));
}

}  // namespace zentrik

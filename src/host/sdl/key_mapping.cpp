/*
 * Turns SDL keyboard events into the key strings the game reads and into host actions such as full
 * screen. A key-down either settles its key at once through KeyFromKeyDown, or leaves it to the
 * text event that follows, with acceptText_ and textKey_ carrying that decision from one event to
 * the next. Whatever key strings come out are also handed to the repeater under the scancode that
 * made them, so that the key-up ends the right repeat. Events must therefore be passed in the
 * order SDL gives them.
 */
#include "host/sdl/key_mapping.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/keys/pc_scan_codes.h"

namespace zentrik {
namespace {

// The braces build a string of exactly two characters, so the leading zero byte counts towards its
// length. Built from a C string, it would end at that zero and come out empty.
std::string ScanCodeKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

struct ScanCodeEntry {
  SDL_Scancode scancode;
  int pcScanCode;
};

// Keys without a character: byte 0 and the PC keyboard's scan code, taken from the
// shared table by the key's name there.
constexpr std::array<ScanCodeEntry, 20> sdlExtendedKeys = {{
    {SDL_SCANCODE_UP, PcScanCodeOf("ArrowUp")},
    {SDL_SCANCODE_DOWN, PcScanCodeOf("ArrowDown")},
    {SDL_SCANCODE_LEFT, PcScanCodeOf("ArrowLeft")},
    {SDL_SCANCODE_RIGHT, PcScanCodeOf("ArrowRight")},
    {SDL_SCANCODE_HOME, PcScanCodeOf("Home")},
    {SDL_SCANCODE_END, PcScanCodeOf("End")},
    {SDL_SCANCODE_PAGEUP, PcScanCodeOf("PageUp")},
    {SDL_SCANCODE_PAGEDOWN, PcScanCodeOf("PageDown")},
    {SDL_SCANCODE_INSERT, PcScanCodeOf("Insert")},
    {SDL_SCANCODE_DELETE, PcScanCodeOf("Delete")},
    {SDL_SCANCODE_F1, PcScanCodeOf("F1")},
    {SDL_SCANCODE_F2, PcScanCodeOf("F2")},
    {SDL_SCANCODE_F3, PcScanCodeOf("F3")},
    {SDL_SCANCODE_F4, PcScanCodeOf("F4")},
    {SDL_SCANCODE_F5, PcScanCodeOf("F5")},
    {SDL_SCANCODE_F6, PcScanCodeOf("F6")},
    {SDL_SCANCODE_F7, PcScanCodeOf("F7")},
    {SDL_SCANCODE_F8, PcScanCodeOf("F8")},
    {SDL_SCANCODE_F9, PcScanCodeOf("F9")},
    {SDL_SCANCODE_F10, PcScanCodeOf("F10")},
}};

// The keypad's digit keys with Num Lock off are the cursor keys; with it on they type
// their digits, which come as text.
constexpr std::array<ScanCodeEntry, 10> keypadCursorKeys = {{
    {SDL_SCANCODE_KP_8, PcScanCodeOf("ArrowUp")},
    {SDL_SCANCODE_KP_2, PcScanCodeOf("ArrowDown")},
    {SDL_SCANCODE_KP_4, PcScanCodeOf("ArrowLeft")},
    {SDL_SCANCODE_KP_6, PcScanCodeOf("ArrowRight")},
    {SDL_SCANCODE_KP_7, PcScanCodeOf("Home")},
    {SDL_SCANCODE_KP_1, PcScanCodeOf("End")},
    {SDL_SCANCODE_KP_9, PcScanCodeOf("PageUp")},
    {SDL_SCANCODE_KP_3, PcScanCodeOf("PageDown")},
    {SDL_SCANCODE_KP_0, PcScanCodeOf("Insert")},
    {SDL_SCANCODE_KP_PERIOD, PcScanCodeOf("Delete")},
}};

// Every name above is one of the shared table's.
constexpr bool AllNamed() {
  for (const ScanCodeEntry& entry : sdlExtendedKeys) {
    // A negative code marks a name the table lacks. The check runs at compile time, so a misspelt
    // name stops the build instead of being cut down to a wrong byte in ScanCodeKey.
    if (entry.pcScanCode < 0) return false;
  }
  for (const ScanCodeEntry& entry : keypadCursorKeys) {
    if (entry.pcScanCode < 0) return false;
  }
  return true;
}
static_assert(AllNamed(), "a key named here is missing from host/keys/pc_scan_codes.h");

bool IsEnter(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

}  // namespace

std::string KeyFromKeyDown(SDL_Scancode scancode, std::uint16_t modifiers) {
  if (IsEnter(scancode)) return "\r";
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return "\x1B";
    case SDL_SCANCODE_BACKSPACE: return "\b";
    case SDL_SCANCODE_TAB: return "\t";
    default: break;
  }
  for (const ScanCodeEntry& entry : sdlExtendedKeys) {
    if (entry.scancode == scancode) return ScanCodeKey(entry.pcScanCode);
  }
  // With Num Lock on, keypad 8 falls through to the empty string, and HandleKeyDown then waits for
  // the text "8". With it off, the same key gives the ArrowUp code here.
  if ((modifiers & KMOD_NUM) == 0) {
    for (const ScanCodeEntry& entry : keypadCursorKeys) {
      if (entry.scancode == scancode) return ScanCodeKey(entry.pcScanCode);
    }
  }
  return "";
}

// --- The whole keyboard ---------------------------------------------------------------

KeyEffects KeyMapper::HandleEvent(const SDL_Event& event, std::int64_t nowNs) {
  switch (event.type) {
    case SDL_KEYDOWN: return HandleKeyDown(event.key, nowNs);
    case SDL_KEYUP: repeater_.Release(event.key.keysym.scancode); return {};
    case SDL_TEXTINPUT: return HandleText(event.text.text);
    default: return {};
  }
}

KeyEffects KeyMapper::HandleKeyDown(const SDL_KeyboardEvent& key, std::int64_t nowNs) {
  // Text is refused until this key-down proves to be a character key, so every early return below
  // also drops the text that may follow it.
  acceptText_ = false;
  if (key.repeat != 0) return {};  // held keys repeat by the host's own timing
  const SDL_Scancode scancode = key.keysym.scancode;
  const std::uint16_t modifiers = key.keysym.mod;
  const bool alt = (modifiers & KMOD_ALT) != 0;

  if (scancode == SDL_SCANCODE_F11 || (alt && IsEnter(scancode))) {
    repeater_.Stop();
    return {{}, HostAction::ToggleFullscreen};
  }
  if (scancode == SDL_SCANCODE_F12) {
    repeater_.Stop();
    return {{}, HostAction::SaveScreenshot};
  }
  // Every other press ends the repeat of the key before, as on a PC keyboard.
  repeater_.Press(scancode, nowNs);
  // Tested after Press, so a chord such as Ctrl+C still ends the repeat of the key held before it,
  // though it gives the game nothing itself.
  if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return {};

  std::string own = KeyFromKeyDown(scancode, modifiers);
  if (!own.empty()) {
    // The repeater gets its copy first, because the next line moves the string away.
    repeater_.AddKeys(scancode, {own});
    return {{std::move(own)}, HostAction::None};
  }
  acceptText_ = true;  // a character key: its character follows as text
  textKey_ = scancode;
  return {};
}

// The flag stays set after a text event, so several events following one key-down are all taken,
// and each adds its keys to the repeat of textKey_.
KeyEffects KeyMapper::HandleText(const char* utf8) {
  if (!acceptText_) return {};
  KeyEffects effects;
  effects.keys = KeysFromText(utf8);
  repeater_.AddKeys(textKey_, effects.keys);
  return effects;
}

// Goes back to the state of a new mapper: text is accepted without a key-down before it, and is
// booked under the unknown scancode rather than under a key pressed earlier.
void KeyMapper::ReleaseAll() {
  repeater_.Stop();
  acceptText_ = true;
  textKey_ = SDL_SCANCODE_UNKNOWN;
}

}  // namespace zentrik

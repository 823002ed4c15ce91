#include "host/sdl/key_mapping.h"

#include <algorithm>
#include <array>
#include <utility>


namespace zentrik {
namespace {

std::string ScanCodeKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

struct ScanCodeEntry {
  SDL_Scancode scancode;
  int pcScanCode;
};

// Keys without a character: byte 0 and the PC keyboard's scan code.
constexpr std::array<ScanCodeEntry, 20> extendedKeys = {{
    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_PAGEUP, 73}, {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},     {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},     {SDL_SCANCODE_F7, 65},       {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},     {SDL_SCANCODE_F10, 68},
}};

// The keypad's digit keys with Num Lock off are the cursor keys; with it on they type
// their digits, which come as text.
constexpr std::array<ScanCodeEntry, 10> keypadCursorKeys = {{
    {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
}};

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
  for (const ScanCodeEntry& entry : extendedKeys) {
    if (entry.scancode == scancode) return ScanCodeKey(entry.pcScanCode);
  }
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
  if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return {};

  std::string own = KeyFromKeyDown(scancode, modifiers);
  if (!own.empty()) {
    repeater_.AddKeys(scancode, {own});
    return {{std::move(own)}, HostAction::None};
  }
  acceptText_ = true;  // a character key: its character follows as text
  textKey_ = scancode;
  return {};
}

KeyEffects KeyMapper::HandleText(const char* utf8) {
  if (!acceptText_) return {};
  KeyEffects effects;
  effects.keys = KeysFromText(utf8);
  repeater_.AddKeys(textKey_, effects.keys);
  return effects;
}

void KeyMapper::ReleaseAll() {
  repeater_.Stop();
  acceptText_ = true;
  textKey_ = SDL_SCANCODE_UNKNOWN;
}

}  // namespace zentrik

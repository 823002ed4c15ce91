#include "host/sdl/key_mapping.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/cp866.h"

namespace zentrik {
namespace {

// Decodes the UTF-8 sequence at text[i] and moves i past it; a malformed sequence
// gives -1 and is skipped a byte at a time.
long NextCodePoint(const unsigned char* text, std::size_t& i) {
  const unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return -1;
  long codePoint = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if ((text[i] & 0xC0) != 0x80) return -1;  // also stops at the terminating 0
    codePoint = (codePoint << 6) | (text[i++] & 0x3F);
  }
  return codePoint;
}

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

std::vector<std::string> KeysFromText(const char* utf8) {
  std::vector<std::string> keys;
  const auto* text = reinterpret_cast<const unsigned char*>(utf8);
  for (std::size_t i = 0; text[i] != 0;) {
    const long codePoint = NextCodePoint(text, i);
    if (codePoint < 0x20 || codePoint == 0x7F) continue;  // control keys come as key-downs
    const int byte = Cp866FromCodePoint(static_cast<char32_t>(codePoint));
    if (byte < 0) continue;
    keys.emplace_back(1, static_cast<char>(byte));
  }
  return keys;
}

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

// --- Repeat ---------------------------------------------------------------------------

void KeyRepeater::Press(SDL_Scancode scancode, std::int64_t nowNs) {
  held_ = true;
  scancode_ = scancode;
  keys_.clear();
  pressedAtNs_ = nowNs;
  nextIndex_ = 0;
}

void KeyRepeater::AddKeys(SDL_Scancode scancode, const std::vector<std::string>& keys) {
  if (!held_ || scancode != scancode_) return;
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void KeyRepeater::Release(SDL_Scancode scancode) {
  if (held_ && scancode == scancode_) Stop();
}

void KeyRepeater::Stop() {
  held_ = false;
  keys_.clear();
}

std::int64_t KeyRepeater::RepeatTimeNs(std::int64_t index) const {
  return pressedAtNs_ + delayNs + index * rateNumeratorNs / rateDenominator;
}

std::optional<std::int64_t> KeyRepeater::NextRepeatNs() const {
  if (!held_ || keys_.empty()) return std::nullopt;
  return RepeatTimeNs(nextIndex_);
}

std::vector<std::string> KeyRepeater::TakeDue(std::int64_t nowNs) {
  const std::optional<std::int64_t> due = NextRepeatNs();
  if (!due || nowNs < *due) return {};
  // The first repeat of the grid that still lies ahead comes next.
  const std::int64_t sinceFirstNs = nowNs - pressedAtNs_ - delayNs;
  nextIndex_ = std::max(nextIndex_ + 1, sinceFirstNs * rateDenominator / rateNumeratorNs);
  while (RepeatTimeNs(nextIndex_) <= nowNs) ++nextIndex_;  // the grid's times are rounded down
  return keys_;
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

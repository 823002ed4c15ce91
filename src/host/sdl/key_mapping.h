#pragma once
// The keyboard of the SDL host, as pure decisions: SDL events in, key strings of the
// type-ahead buffer and host actions out. Characters come only from text input, turned
// into code page 866 bytes; keys without a character give byte 0 and their PC scan
// code. Held keys repeat like a PC keyboard's, generated here from key-down and key-up
// (the system's own repeat is ignored), so the pace is the same on every machine.
// Nothing here needs a display: every decision takes the time it is made at.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/keys/pc_keyboard.h"

namespace zentrik {

// The key string of a key-down by itself ("" when the key's character comes as text, or
// when the key gives nothing), without looking at modifiers.
std::string KeyFromKeyDown(SDL_Scancode scancode, std::uint16_t modifiers);

enum class HostAction { None, ToggleFullscreen, SaveScreenshot };

struct KeyEffects {
  std::vector<std::string> keys;  // for the type-ahead buffer, in order
  HostAction action = HostAction::None;
};

// The host's whole keyboard: key-down, text input and key-up events in, the keys of the
// game and the host's own actions out, with the repeat of held keys.
class KeyMapper {
 public:
  KeyEffects HandleEvent(const SDL_Event& event, std::int64_t nowNs);
  // Keys of a repeat due at nowNs (empty when none is due).
  std::vector<std::string> TakeRepeats(std::int64_t nowNs) { return repeater_.TakeDue(nowNs); }
  std::optional<std::int64_t> NextRepeatNs() const { return repeater_.NextRepeatNs(); }
  // The window lost the keyboard: nothing stays held.
  void ReleaseAll();

 private:
  KeyEffects HandleKeyDown(const SDL_KeyboardEvent& key, std::int64_t nowNs);
  KeyEffects HandleText(const char* utf8);

  // Text input belongs to the key-down before it: text after a key-down that gives the
  // game nothing (a host key, Ctrl/Alt/GUI held, the system's own repeat) is dropped.
  bool acceptText_ = true;
  SDL_Scancode textKey_ = SDL_SCANCODE_UNKNOWN;  // the key whose text comes next
  KeyRepeater repeater_;
};

}  // namespace zentrik

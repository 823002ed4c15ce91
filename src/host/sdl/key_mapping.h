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

namespace zentrik {

// The key strings of a text-input event's UTF-8 text: one per code point that code
// page 866 has; control characters and characters outside the code page are dropped.
std::vector<std::string> KeysFromText(const char* utf8);

// The key string of a key-down by itself ("" when the key's character comes as text, or
// when the key gives nothing), without looking at modifiers.
std::string KeyFromKeyDown(SDL_Scancode scancode, std::uint16_t modifiers);

// A PC keyboard's typematic repeat: the key pressed last repeats while it is held, the
// first time 500 ms after its press, then 10.9 times a second. A new press replaces it;
// its release ends it. Repeats come on a fixed grid from the press; when the caller is
// late by more than one repeat, one repeat comes and the grid moves on, never a burst.
class KeyRepeater {
 public:
  static constexpr std::int64_t delayNs = 500'000'000;
  // 1 s / 10.9 = 91.743 ms, kept as a fraction so that the grid does not drift.
  static constexpr std::int64_t rateNumeratorNs = 10'000'000'000;
  static constexpr std::int64_t rateDenominator = 109;

  void Press(SDL_Scancode scancode, std::int64_t nowNs);
  // Adds the keys of the held key (a key-down's own key, or the text that followed it).
  void AddKeys(SDL_Scancode scancode, const std::vector<std::string>& keys);
  void Release(SDL_Scancode scancode);
  void Stop();
  // The time of the next repeat, if one is due at all.
  std::optional<std::int64_t> NextRepeatNs() const;
  // The keys of the repeat due at nowNs, if any (empty when none is due).
  std::vector<std::string> TakeDue(std::int64_t nowNs);

 private:
  std::int64_t RepeatTimeNs(std::int64_t index) const;

  bool held_ = false;
  SDL_Scancode scancode_ = SDL_SCANCODE_UNKNOWN;
  std::vector<std::string> keys_;
  std::int64_t pressedAtNs_ = 0;
  std::int64_t nextIndex_ = 0;  // the repeat that comes next, counted from 0
};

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

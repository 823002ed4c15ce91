#pragma once
// The browser's keyboard as pure decisions: key-down and key-up events (the DOM `key`
// and `code` names) in, key strings of the type-ahead buffer and the page's own actions
// out, with the same mapping as the desktop host: characters by what the key types,
// in code page 866; keys without a character as byte 0 and their PC scan code; held
// keys repeating like a PC keyboard's (the browser's own repeat is ignored).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/keys/pc_keyboard.h"

namespace zentrik {

struct BrowserKeyEvent {
  std::string key;   // what the key gives: "a", "ж", "Enter", "ArrowUp", "Shift"
  std::string code;  // which key it is: "KeyA", "ArrowUp", "Numpad8"
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool repeat = false;  // the browser's own repeat of a held key
};

enum class PageAction { None, ToggleFullscreen };

struct BrowserKeyEffects {
  std::vector<std::string> keys;  // for the type-ahead buffer, in order
  PageAction action = PageAction::None;
  // True when the browser must not act on the key as well: it belongs to the game or to
  // the page (F1 help, Backspace, Tab, arrows and Space that scroll, F11).
  bool keepFromBrowser = false;
};

// The key string of a key by its DOM name alone ("" when it gives the game nothing).
std::string KeyFromDomKey(const std::string& key);

// The key event that an on-screen control of the page gives, by the code of the key it
// stands for (ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Enter, Escape, Space, F1, KeyS,
// KeyG, Backspace); nothing for any other code.
std::optional<BrowserKeyEvent> ControlKeyEvent(const std::string& code);

class BrowserKeyMapper {
 public:
  BrowserKeyEffects KeyDown(const BrowserKeyEvent& event, std::int64_t nowNs);
  void KeyUp(const BrowserKeyEvent& event);
  // The page lost the keyboard: nothing stays held.
  void ReleaseAll() { repeater_.Stop(); }
  std::vector<std::string> TakeRepeats(std::int64_t nowNs) { return repeater_.TakeDue(nowNs); }
  std::optional<std::int64_t> NextRepeatNs() const { return repeater_.NextRepeatNs(); }

 private:
  KeyRepeater repeater_;
};

}  // namespace zentrik

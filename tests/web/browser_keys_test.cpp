// The browser's key events as the game's key strings: the same mapping as the desktop
// host's, by the DOM's key names, and the PC-like repeat of held keys.
#include "host/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik {
namespace {

// Feeds hand-made key events to a BrowserKeyMapper and checks what comes back. KeyDown answers
// with the strings to type, whether the page keeps the event from the browser, and a page action.
// The mapper remembers a key left down, and TakeRepeats and NextRepeatNs report its repeats until
// KeyUp, ReleaseAll or another press ends them. Times are nanoseconds passed in by the caller, so
// the tests step through half a second without sleeping.
constexpr std::int64_t ms = 1'000'000;

BrowserKeyEvent Key(std::string key, std::string code) { return {std::move(key), std::move(code)}; }

BrowserKeyEvent WithCtrl(BrowserKeyEvent event) {
  event.ctrl = true;
  return event;
}

BrowserKeyEvent WithAlt(BrowserKeyEvent event) {
  event.alt = true;
  return event;
}

BrowserKeyEvent Repeated(BrowserKeyEvent event) {
  event.repeat = true;
  return event;
}

// Built from a list of characters because a literal starting with a zero byte would be read as an
// empty string: Scan(72) is two characters, 0 and 72.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }
std::string Byte(int byte) { return std::string(1, static_cast<char>(byte)); }

// What is typed and what is kept are checked apart: F5 types its key yet goes on to the browser,
// while F11 types nothing and is kept. Rows that leave out the action expect None.
struct DownCase {
  const char* name;
  BrowserKeyEvent event;
  std::vector<std::string> keys;
  bool keepFromBrowser;
  PageAction action = PageAction::None;
};

TEST(BrowserKeys, KeyDownsGiveTheirKeyStrings) {
  const DownCase cases[] = {
      {"Latin letter", Key("a", "KeyA"), {"a"}, true},
      {"capital letter", Key("A", "KeyA"), {"A"}, true},
      {"digit", Key("7", "Digit7"), {"7"}, true},
      {"keypad digit with Num Lock on", Key("8", "Numpad8"), {"8"}, true},
      {"space, which would scroll the page", Key(" ", "Space"), {" "}, true},
      {"Cyrillic small zhe", Key("ж", "Semicolon"), {Byte(0xA6)}, true},
      {"Cyrillic capital Ya", Key("Я", "KeyZ"), {Byte(0x9F)}, true},
      {"Yo", Key("Ё", "Backquote"), {Byte(0xF0)}, true},
      {"outside code page 866", Key("€", "KeyE"), {}, false},
      {"Enter", Key("Enter", "Enter"), {"\r"}, true},
      {"keypad Enter", Key("Enter", "NumpadEnter"), {"\r"}, true},
      {"Esc", Key("Escape", "Escape"), {"\x1B"}, true},
      {"Backspace, the browser's back", Key("Backspace", "Backspace"), {"\b"}, true},
      {"Tab, the browser's focus move", Key("Tab", "Tab"), {"\t"}, true},
      {"Up", Key("ArrowUp", "ArrowUp"), {Scan(72)}, true},
      {"Down", Key("ArrowDown", "ArrowDown"), {Scan(80)}, true},
      {"Left", Key("ArrowLeft", "ArrowLeft"), {Scan(75)}, true},
      {"Right", Key("ArrowRight", "ArrowRight"), {Scan(77)}, true},
      {"keypad 8 with Num Lock off", Key("ArrowUp", "Numpad8"), {Scan(72)}, true},
      {"F1, the browser's help", Key("F1", "F1"), {Scan(59)}, true},
      {"F10", Key("F10", "F10"), {Scan(68)}, true},
      {"F5 still reloads the page", Key("F5", "F5"), {Scan(63)}, false},
      {"Home", Key("Home", "Home"), {Scan(71)}, true},
      {"Delete", Key("Delete", "Delete"), {Scan(83)}, true},
      {"Shift alone", Key("Shift", "ShiftLeft"), {}, false},
      {"a dead key", Key("Dead", "BracketLeft"), {}, false},
      {"F12 stays the browser's", Key("F12", "F12"), {}, false},
      {"Ctrl+R stays the browser's", WithCtrl(Key("r", "KeyR")), {}, false},
      {"Alt+Left stays the browser's", WithAlt(Key("ArrowLeft", "ArrowLeft")), {}, false},
      {"F11", Key("F11", "F11"), {}, true, PageAction::ToggleFullscreen},
      {"Alt+Enter", WithAlt(Key("Enter", "Enter")), {}, true, PageAction::ToggleFullscreen},
      {"the browser's own repeat of Up", Repeated(Key("ArrowUp", "ArrowUp")), {}, true},
      {"the browser's own repeat of F11", Repeated(Key("F11", "F11")), {}, true},
  };
  for (const DownCase& c : cases) {
    // A mapper remembers the held key, so each row gets a new one and no row depends on those
    // above it.
    BrowserKeyMapper mapper;
    const BrowserKeyEffects effects = mapper.KeyDown(c.event, 0);
    EXPECT_EQ(effects.keys, c.keys) << c.name;
    EXPECT_EQ(effects.keepFromBrowser, c.keepFromBrowser) << c.name;
    EXPECT_EQ(effects.action, c.action) << c.name;
  }
}

TEST(BrowserKeys, HeldKeysRepeatOnTheirOwnGridAndStopWhenReleased) {
  BrowserKeyMapper mapper;
  const BrowserKeyEvent up = Key("ArrowUp", "ArrowUp");
  mapper.KeyDown(up, 0);
  EXPECT_TRUE(mapper.TakeRepeats(499 * ms).empty());
  // Counted as a new press, this event would put the first repeat off to 950 ms, and the next
  // check would find nothing.
  mapper.KeyDown(Repeated(up), 450 * ms);  // the browser's own repeats change nothing
  EXPECT_EQ(mapper.TakeRepeats(500 * ms), std::vector<std::string>{Scan(72)});
  // Multiplying before the integer division keeps the step exact to the nanosecond: 91,743,119 ns,
  // so the second repeat is due at 591,743,119 ns.
  EXPECT_EQ(*mapper.NextRepeatNs(), 500 * ms + 10'000 * ms / 109);
  mapper.KeyUp(up);
  EXPECT_FALSE(mapper.NextRepeatNs().has_value());
}

TEST(BrowserKeys, ANewPressOrALostKeyboardEndsTheRepeat) {
  BrowserKeyMapper mapper;
  mapper.KeyDown(Key("ж", "Semicolon"), 0);
  // Shift types nothing, yet its press still ends the repeat of the letter held before it.
  mapper.KeyDown(Key("Shift", "ShiftLeft"), 100 * ms);
  EXPECT_FALSE(mapper.NextRepeatNs().has_value());

  // The delay runs from this press: 200 + 500 gives the first repeat at 700 ms.
  mapper.KeyDown(Key("g", "KeyG"), 200 * ms);
  EXPECT_EQ(mapper.TakeRepeats(700 * ms), std::vector<std::string>{"g"});
  mapper.KeyUp(Key("Shift", "ShiftLeft"));  // another key's release leaves it held
  EXPECT_TRUE(mapper.NextRepeatNs().has_value());
  mapper.ReleaseAll();
  EXPECT_FALSE(mapper.NextRepeatNs().has_value());
}

}  // namespace
}  // namespace zentrik

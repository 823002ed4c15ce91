/*
 * Feeds hand-built SDL keyboard events to a KeyMapper and compares the key strings and host action
 * that come back. Time is passed in as nanoseconds with each call, so no test waits or reads a
 * clock. A key-down and the text event after it work as a pair: special keys answer from the
 * key-down, characters from the text. The repeat tests then ask TakeRepeats what is due at chosen
 * moments and NextRepeatNs for the next deadline, and one drives the underlying KeyRepeater
 * directly.
 */
#include "host/sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/keys/pc_scan_codes.h"

namespace zentrik {
namespace {

// One millisecond in nanoseconds, the unit of the mapper's times. The type is 64-bit because 3500
// * ms is already beyond a 32-bit integer.
constexpr std::int64_t ms = 1'000'000;

// The modifiers are written only into the event; SDL's own modifier state is not set. A
// systemRepeat of true marks the key-down as one the system generated for a held key.
SDL_Event Down(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE, bool systemRepeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = systemRepeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = modifiers;
  return event;
}

// Starting from Down keeps the scancode and key symbol the same as in the matching press. Type and
// state are then both overwritten, since SDL records the release in each of them.
SDL_Event Up(SDL_Scancode scancode) {
  SDL_Event event = Down(scancode);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event is zeroed and one byte is held back, so the text ends in a zero even when strncpy
  // fills its limit. A longer string would be cut by bytes, possibly inside a UTF-8 character.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// The braces build the string from two separate characters, because a C string would end at the
// leading zero. Scan(72) is therefore byte 0 followed by byte 72, with a size of 2.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }
// Takes an int so that codes above 127, such as 0xA0, can be written plainly; the cast keeps the
// bit pattern where char is signed.
std::string Byte(int byte) { return std::string(1, static_cast<char>(byte)); }

struct MappingCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<std::string> keys;
  // Defaults to None, so a row names an action only when it expects one.
  HostAction action = HostAction::None;
};

// The Cyrillic rows check both blocks of small letters in code page 866: it starts them at 0xA0
// but continues from 0xE0 at "р", so one fixed offset from Unicode would fail. Rows with a
// key-down and a text expect one string, never two: "a" comes from its text, while keypad 8
// without Num Lock gives its scan code and its text is dropped.
const MappingCase mappingCases[] = {
    {"letter from its text", {Down(SDL_SCANCODE_A), Text("a"), Up(SDL_SCANCODE_A)}, {"a"}},
    {"shifted letter", {Down(SDL_SCANCODE_A, KMOD_LSHIFT), Text("A")}, {"A"}},
    {"space", {Down(SDL_SCANCODE_SPACE), Text(" ")}, {" "}},
    {"Cyrillic small a", {Down(SDL_SCANCODE_F), Text("а")}, {Byte(0xA0)}},
    {"Cyrillic capital Ya", {Down(SDL_SCANCODE_Z, KMOD_LSHIFT), Text("Я")}, {Byte(0x9F)}},
    {"Cyrillic small er", {Down(SDL_SCANCODE_H), Text("р")}, {Byte(0xE0)}},
    {"Yo", {Down(SDL_SCANCODE_GRAVE, KMOD_LSHIFT), Text("Ё")}, {Byte(0xF0)}},
    {"outside code page 866", {Down(SDL_SCANCODE_E), Text("€")}, {}},
    {"several characters in one text", {Text("a€б")}, {"a", Byte(0xA1)}},
    {"Enter", {Down(SDL_SCANCODE_RETURN)}, {"\r"}},
    {"keypad Enter", {Down(SDL_SCANCODE_KP_ENTER)}, {"\r"}},
    {"Esc", {Down(SDL_SCANCODE_ESCAPE)}, {"\x1B"}},
    {"Backspace", {Down(SDL_SCANCODE_BACKSPACE)}, {"\b"}},
    {"Tab", {Down(SDL_SCANCODE_TAB)}, {"\t"}},
    {"Up", {Down(SDL_SCANCODE_UP)}, {Scan(72)}},
    {"Down", {Down(SDL_SCANCODE_DOWN)}, {Scan(80)}},
    {"Left", {Down(SDL_SCANCODE_LEFT)}, {Scan(75)}},
    {"Right", {Down(SDL_SCANCODE_RIGHT)}, {Scan(77)}},
    {"F1", {Down(SDL_SCANCODE_F1)}, {Scan(59)}},
    {"F10", {Down(SDL_SCANCODE_F10)}, {Scan(68)}},
    {"Home End PgUp PgDn Ins Del",
     {Down(SDL_SCANCODE_HOME), Down(SDL_SCANCODE_END), Down(SDL_SCANCODE_PAGEUP),
      Down(SDL_SCANCODE_PAGEDOWN), Down(SDL_SCANCODE_INSERT), Down(SDL_SCANCODE_DELETE)},
     {Scan(71), Scan(79), Scan(73), Scan(81), Scan(82), Scan(83)}},
    {"keypad arrows with Num Lock off",
     {Down(SDL_SCANCODE_KP_8), Down(SDL_SCANCODE_KP_2), Down(SDL_SCANCODE_KP_4),
      Down(SDL_SCANCODE_KP_6)},
     {Scan(72), Scan(80), Scan(75), Scan(77)}},
    {"keypad digit with Num Lock on", {Down(SDL_SCANCODE_KP_8, KMOD_NUM), Text("8")}, {"8"}},
    {"a key's own string is not doubled by its text",
     {Down(SDL_SCANCODE_KP_8), Text("8")},
     {Scan(72)}},
    {"Alt+Enter is the host's",
     {Down(SDL_SCANCODE_RETURN, KMOD_LALT)},
     {},
     HostAction::ToggleFullscreen},
    {"F11 is the host's", {Down(SDL_SCANCODE_F11)}, {}, HostAction::ToggleFullscreen},
    {"F12 is the host's", {Down(SDL_SCANCODE_F12)}, {}, HostAction::SaveScreenshot},
    {"Ctrl+letter gives nothing", {Down(SDL_SCANCODE_A, KMOD_LCTRL), Up(SDL_SCANCODE_A)}, {}},
    {"Ctrl+Up gives nothing", {Down(SDL_SCANCODE_UP, KMOD_RCTRL)}, {}},
    {"Alt+letter and its text give nothing", {Down(SDL_SCANCODE_X, KMOD_LALT), Text("x")}, {}},
    {"GUI+letter gives nothing", {Down(SDL_SCANCODE_A, KMOD_LGUI), Text("a")}, {}},
    {"the system's repeat is ignored",
     {Down(SDL_SCANCODE_A), Text("a"), Down(SDL_SCANCODE_A, KMOD_NONE, true), Text("a"),
      Down(SDL_SCANCODE_UP), Down(SDL_SCANCODE_UP, KMOD_NONE, true)},
     {"a", Scan(72)}},
    {"a modifier by itself gives nothing",
     {Down(SDL_SCANCODE_LSHIFT), Up(SDL_SCANCODE_LSHIFT)},
     {}},
};

TEST(KeyMapping, EventsGiveTheirKeyStrings) {
  for (const MappingCase& c : mappingCases) {
    // A new mapper for each row keeps a key left held by one case, as most rows here have no
    // release, from affecting the next.
    KeyMapper mapper;
    std::vector<std::string> keys;
    HostAction action = HostAction::None;
    for (const SDL_Event& event : c.events) {
      const KeyEffects effects = mapper.HandleEvent(event, 0);
      keys.insert(keys.end(), effects.keys.begin(), effects.keys.end());
      // None does not overwrite an action already seen, so an action survives later events in the
      // same row.
      if (effects.action != HostAction::None) action = effects.action;
    }
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(action, c.action) << c.name;
  }
}

// The keys without a character, as the SDL host and the browser (by the shared table's
// names) both read them: each gives byte 0 and the PC keyboard's scan code.
TEST(KeyMapping, KeysWithoutACharacterGiveTheirScanCodesOnBothHosts) {
  struct Case {
    SDL_Scancode scancode;
    std::string_view browserName;
    int pcScanCode;
  };
  const Case cases[] = {
      {SDL_SCANCODE_UP, "ArrowUp", 72},     {SDL_SCANCODE_DOWN, "ArrowDown", 80},
      {SDL_SCANCODE_LEFT, "ArrowLeft", 75}, {SDL_SCANCODE_RIGHT, "ArrowRight", 77},
      {SDL_SCANCODE_HOME, "Home", 71},      {SDL_SCANCODE_END, "End", 79},
      {SDL_SCANCODE_PAGEUP, "PageUp", 73},  {SDL_SCANCODE_PAGEDOWN, "PageDown", 81},
      {SDL_SCANCODE_INSERT, "Insert", 82},  {SDL_SCANCODE_DELETE, "Delete", 83},
      {SDL_SCANCODE_F1, "F1", 59},          {SDL_SCANCODE_F2, "F2", 60},
      {SDL_SCANCODE_F3, "F3", 61},          {SDL_SCANCODE_F4, "F4", 62},
      {SDL_SCANCODE_F5, "F5", 63},          {SDL_SCANCODE_F6, "F6", 64},
      {SDL_SCANCODE_F7, "F7", 65},          {SDL_SCANCODE_F8, "F8", 66},
      {SDL_SCANCODE_F9, "F9", 67},          {SDL_SCANCODE_F10, "F10", 68},
  };
  // Ties this table to the shared one by size: a key added to extendedKeys without a row here
  // stops the test before any row is checked.
  ASSERT_EQ(std::size(cases), extendedKeys.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.browserName));
    EXPECT_EQ(PcScanCodeOf(c.browserName), c.pcScanCode);
    KeyMapper mapper;
    EXPECT_EQ(mapper.HandleEvent(Down(c.scancode), 0).keys,
              std::vector<std::string>{Scan(c.pcScanCode)});
  }
  // A name that is not in the table gives -1, which cannot be confused with a scan code.
  EXPECT_EQ(PcScanCodeOf("Shift"), -1);
}

// One step of a repeat script: an event (or none) at a time, and the keys the host
// has for the buffer at that moment, the event's and the due repeats together.
struct RepeatStep {
  std::int64_t atNs;
  // Empty for a step that only lets time pass and asks for repeats.
  std::optional<SDL_Event> event;
  std::vector<std::string> keys;
};

// One mapper lives through the whole script, so steps must be in time order. In each step the
// event is handled before repeats are taken at the same time. A release therefore cancels a repeat
// that has come due but was not yet taken: F let go at 600 ms gives nothing, although its repeat
// was due at about 591.7 ms.
void RunRepeatScript(const char* name, const std::vector<RepeatStep>& steps) {
  KeyMapper mapper;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const RepeatStep& step = steps[i];
    std::vector<std::string> keys;
    if (step.event) keys = mapper.HandleEvent(*step.event, step.atNs).keys;
    const std::vector<std::string> repeats = mapper.TakeRepeats(step.atNs);
    keys.insert(keys.end(), repeats.begin(), repeats.end());
    EXPECT_EQ(keys, step.keys) << name << ", step " << i << " at " << step.atNs / ms << " ms";
  }
}

const std::string up = Scan(72);
const std::string down = Scan(80);

TEST(KeyRepeat, HeldKeyRepeatsAfterHalfASecondAtTenPointNinePerSecond) {
  // Repeats at 500 ms + n * 91.743 ms after the press.
  RunRepeatScript("held Up", {{0, Down(SDL_SCANCODE_UP), {up}},
                              {499 * ms, {}, {}},
                              {500 * ms, {}, {up}},
                              {591 * ms, {}, {}},
                              {592 * ms, {}, {up}},
                              {683 * ms, {}, {}},
                              {684 * ms, {}, {up}},
                              {700 * ms, Up(SDL_SCANCODE_UP), {}},
                              {2000 * ms, {}, {}}});
  // The key-down gives no string, yet it starts the timing; the text that follows supplies what is
  // repeated. Holding F thus repeats 0xA0, not a scan code.
  RunRepeatScript("character key repeats its text", {{0, Down(SDL_SCANCODE_F), {}},
                                                     {0, Text("а"), {Byte(0xA0)}},
                                                     {500 * ms, {}, {Byte(0xA0)}},
                                                     {600 * ms, Up(SDL_SCANCODE_F), {}},
                                                     {700 * ms, {}, {}}});
  RunRepeatScript(
      "released before the delay",
      {{0, Down(SDL_SCANCODE_UP), {up}}, {400 * ms, Up(SDL_SCANCODE_UP), {}}, {600 * ms, {}, {}}});
}

TEST(KeyRepeat, TheLastPressedKeyRepeats) {
  // Down pressed at 300 ms moves the deadline from 500 to 800 ms, so nothing is due at 600.
  // Releasing Up at 700 must not stop the repeat, because it now belongs to Down.
  RunRepeatScript("a new press takes over", {{0, Down(SDL_SCANCODE_UP), {up}},
                                             {300 * ms, Down(SDL_SCANCODE_DOWN), {down}},
                                             {600 * ms, {}, {}},
                                             {700 * ms, Up(SDL_SCANCODE_UP), {}},
                                             {800 * ms, {}, {down}},
                                             {900 * ms, Up(SDL_SCANCODE_DOWN), {}},
                                             {1500 * ms, {}, {}}});
  RunRepeatScript("Ctrl pressed during a repeat ends it",
                  {{0, Down(SDL_SCANCODE_UP), {up}},
                   {500 * ms, {}, {up}},
                   {550 * ms, Down(SDL_SCANCODE_LCTRL, KMOD_LCTRL), {}},
                   {1500 * ms, {}, {}}});
  RunRepeatScript("a key that gives nothing repeats nothing",
                  {{0, Down(SDL_SCANCODE_A, KMOD_LCTRL), {}}, {1500 * ms, {}, {}}});
}

TEST(KeyRepeat, LateCallerGetsOneRepeatAndTheGridStays) {
  KeyMapper mapper;
  mapper.HandleEvent(Down(SDL_SCANCODE_UP), 0);
  // Three seconds late: one repeat, not a burst, and the next on the original grid.
  EXPECT_EQ(mapper.TakeRepeats(3500 * ms), std::vector<std::string>{up});
  // The late repeat has been used up, so asking again at the same moment gives nothing.
  EXPECT_TRUE(mapper.TakeRepeats(3500 * ms).empty());
  const std::int64_t next = *mapper.NextRepeatNs();
  EXPECT_GT(next, 3500 * ms);
  // Finds the nearest grid position by rounding: adding half of the divisor makes the integer
  // division round to nearest. The deadline after 3500 ms is 3,527,522,935 ns, which gives index
  // 33, and 33 * 10^10 / 109 leads back to the same value.
  const std::int64_t index = ((next - 500 * ms) * 109 + 5'000'000'000) / 10'000'000'000;
  EXPECT_EQ(next, 500 * ms + index * 10'000'000'000 / 109) << "repeat " << index << " off the grid";
  // One period is about 91.7 ms, so a next repeat further away than 92 ms would mean that a grid
  // position was skipped.
  EXPECT_LE(next - 3500 * ms, 92 * ms);
}

TEST(KeyRepeat, GridDoesNotDrift) {
  KeyRepeater repeater;
  // Press sets the start time and AddKeys then attaches the strings to repeat, both for the same
  // scancode.
  repeater.Press(SDL_SCANCODE_UP, 0);
  repeater.AddKeys(SDL_SCANCODE_UP, {up});
  int repeats = 0;
  while (repeats < 109) {
    // Each repeat is taken exactly at its deadline, so any error in the total comes from the
    // repeater's arithmetic. A period rounded to 91,743,119 ns and added 109 times would end 29 ns
    // short of ten seconds.
    const std::int64_t due = *repeater.NextRepeatNs();
    ASSERT_EQ(repeater.TakeDue(due).size(), 1u);
    ++repeats;
  }
  // 109 repeats take exactly ten seconds after the first.
  EXPECT_EQ(*repeater.NextRepeatNs(), 500 * ms + 10'000 * ms);
}

TEST(KeyMapping, LosingTheKeyboardEndsTheRepeat) {
  KeyMapper mapper;
  mapper.HandleEvent(Down(SDL_SCANCODE_UP), 0);
  mapper.ReleaseAll();
  // With nothing held there is no deadline at all, rather than one far in the future.
  EXPECT_FALSE(mapper.NextRepeatNs().has_value());
  EXPECT_TRUE(mapper.TakeRepeats(2000 * ms).empty());
}

}  // namespace
}  // namespace zentrik

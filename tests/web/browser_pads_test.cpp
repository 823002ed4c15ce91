// The page's other ways in as the game's key strings: the on-screen controls by the key
// codes they carry, and gamepads of the standard layout, mapped as on the desktop host.
#include "host/web/browser_pads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/web/browser_keys.h"
#include "platform/system.h"

namespace zentrik {
namespace {

// Checks two paths to a typed key. An on-screen control's code becomes a key event that goes
// through BrowserKeyMapper like one from a keyboard. A gamepad is read as a whole: each Read hands
// BrowserPadMapper the state of one pad, and the mapper sets it against what that pad held before
// to find the new presses, so the order of readings matters. Repeats are asked for separately, at
// times the test supplies.
constexpr std::int64_t ms = 1'000'000;
using Keys = std::vector<std::string>;

TEST(PageControls, EachControlTypesTheKeyItStandsFor) {
  const struct {
    const char* code;
    std::string_view key;
  } cases[] = {
      {"ArrowUp", keyUp},  {"ArrowDown", keyDown}, {"ArrowLeft", keyLeft}, {"ArrowRight", keyRight},
      {"Enter", keyEnter}, {"Escape", keyEsc},     {"Space", keySpace},    {"F1", keyF1},
      {"KeyS", "s"},       {"KeyG", "g"},          {"Backspace", "\b"},
  };
  for (const auto& c : cases) {
    const auto event = ControlKeyEvent(c.code);
    ASSERT_TRUE(event.has_value()) << c.code;
    BrowserKeyMapper mapper;
    EXPECT_EQ(mapper.KeyDown(*event, 0).keys, Keys{std::string(c.key)}) << c.code;
  }
  EXPECT_FALSE(ControlKeyEvent("KeyQ").has_value());
  EXPECT_FALSE(ControlKeyEvent("").has_value());
}

// One bit for each button number: Buttons({2}) gives 4, and Buttons({}) gives 0, a pad with no
// button down.
PadReading Buttons(std::initializer_list<int> pressed) {
  PadReading reading;
  for (const int button : pressed) reading.buttons |= 1u << button;
  return reading;
}

PadReading Stick(double x, double y) { return {0, x, y}; }

TEST(BrowserPads, ButtonsTypeTheDesktopPadsKeys) {
  const struct {
    int button;
    Keys keys;
  } cases[] = {
      {padUp, {std::string(keyUp)}},
      {padDown, {std::string(keyDown)}},
      {padLeft, {std::string(keyLeft)}},
      {padRight, {std::string(keyRight)}},
      {padA, {std::string(keySpace)}},
      {padStart, {std::string(keyEnter)}},
      {padB, {std::string(keyEsc)}},
      {padBack, {std::string(keyF1)}},
      {2, {}},   // X types nothing
      {16, {}},  // nor does the pad's own home button
  };
  for (const auto& c : cases) {
    BrowserPadMapper pads;
    EXPECT_EQ(pads.Read(0, Buttons({c.button}), 0), c.keys) << c.button;
    EXPECT_EQ(pads.Read(0, Buttons({c.button}), 1 * ms), Keys{}) << "held, not pressed again";
  }
}

TEST(BrowserPads, AHeldButtonRepeatsLikeAHeldKeyUntilLetGo) {
  BrowserPadMapper pads;
  pads.Read(0, Buttons({padDown}), 0);
  EXPECT_EQ(pads.TakeRepeats(499 * ms), Keys{});
  EXPECT_EQ(pads.TakeRepeats(500 * ms), Keys{std::string(keyDown)});
  pads.Read(0, Buttons({}), 550 * ms);
  EXPECT_FALSE(pads.NextRepeatNs().has_value());
}

// Two thresholds keep a stick trembling near one of them from typing over and over: -0.4 from rest
// does nothing, -0.6 presses, -0.3 then still counts as pushed, and -0.2 lets go.
TEST(BrowserPads, TheStickPushesPastHalfwayAndLetsGoWithinAQuarter) {
  BrowserPadMapper pads;
  EXPECT_EQ(pads.Read(0, Stick(0, -0.4), 0), Keys{});
  EXPECT_EQ(pads.Read(0, Stick(0, -0.6), 0), Keys{std::string(keyUp)});
  EXPECT_EQ(pads.Read(0, Stick(0, -0.3), 0), Keys{}) << "still pushed";
  EXPECT_TRUE(pads.NextRepeatNs().has_value());
  EXPECT_EQ(pads.Read(0, Stick(0, -0.2), 0), Keys{});
  EXPECT_FALSE(pads.NextRepeatNs().has_value()) << "let go";
  EXPECT_EQ(pads.Read(0, Stick(0, -0.6), 0), Keys{std::string(keyUp)});
  // No centred reading comes between; the change of direction alone types the new key.
  EXPECT_EQ(pads.Read(0, Stick(0, 0.7), 0), Keys{std::string(keyDown)}) << "straight across";
  EXPECT_EQ(pads.Read(0, Stick(0.8, 0), 0), Keys{std::string(keyRight)});
  EXPECT_EQ(pads.Read(0, Stick(-0.8, 0), 0), Keys{std::string(keyLeft)});
}

TEST(BrowserPads, PadsAreTheirOwnAndAnUnpluggedPadLetsGo) {
  BrowserPadMapper pads;
  pads.Read(0, Buttons({padA}), 0);
  EXPECT_EQ(pads.Read(1, Buttons({padA}), 0), Keys{std::string(keySpace)}) << "the second pad's A";
  pads.Unplugged(1);
  // Pad 0 still holds its A, but the repeat belonged to the last press, on pad 1, and does not go
  // back to the earlier one.
  EXPECT_FALSE(pads.NextRepeatNs().has_value());
  // Unplugging also forgets that the button was down; otherwise this reading would count as held
  // and type nothing.
  EXPECT_EQ(pads.Read(1, Buttons({padA}), 0), Keys{std::string(keySpace)}) << "plugged in again";
}

TEST(BrowserPads, AfterAllIsLetGoAButtonStillDownTypesOnlyWhenPressedAgain) {
  BrowserPadMapper pads;
  pads.Read(0, Buttons({padUp}), 0);
  // Unlike Unplugged, this ends the repeat but remembers the button as down: the reading at 1000
  // ms types nothing, and the empty one at 1100 ms has to come before Up types again.
  pads.ReleaseAll();
  EXPECT_FALSE(pads.NextRepeatNs().has_value());
  EXPECT_EQ(pads.Read(0, Buttons({padUp}), 1000 * ms), Keys{});
  pads.Read(0, Buttons({}), 1100 * ms);
  EXPECT_EQ(pads.Read(0, Buttons({padUp}), 1200 * ms), Keys{std::string(keyUp)});
}

}  // namespace
}  // namespace zentrik

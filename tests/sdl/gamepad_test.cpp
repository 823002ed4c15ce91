// The gamepad: controller events in, the PC keys the game knows out, with the repeat of
// a held key; built SDL events, no device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/gamepad.h"
#include "platform/system.h"

namespace zentrik {
namespace {

SDL_Event Button(Uint32 type, int button, SDL_JoystickID pad = 0) {
  SDL_Event event{};
  event.type = type;
  event.cbutton.which = pad;
  event.cbutton.button = static_cast<Uint8>(button);
  return event;
}

SDL_Event Stick(int axis, int value, SDL_JoystickID pad = 0) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = pad;
  event.caxis.axis = static_cast<Uint8>(axis);
  event.caxis.value = static_cast<Sint16>(value);
  return event;
}

using Keys = std::vector<std::string>;
const std::string up(keyUp), down(keyDown), left(keyLeft), right(keyRight);

TEST(Gamepad, ButtonsTypeTheKeysOfTheGame) {
  struct Case {
    int button;
    std::string key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, right},
      {SDL_CONTROLLER_BUTTON_A, " "},          {SDL_CONTROLLER_BUTTON_START, "\r"},
      {SDL_CONTROLLER_BUTTON_B, "\x1B"},       {SDL_CONTROLLER_BUTTON_BACK, std::string(keyF1)},
      {SDL_CONTROLLER_BUTTON_X, ""},           {SDL_CONTROLLER_BUTTON_Y, ""},
      {SDL_CONTROLLER_BUTTON_GUIDE, ""},       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    PadMapper pad;
    const Keys expected = c.key.empty() ? Keys{} : Keys{c.key};
    EXPECT_EQ(pad.HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, c.button), 0), expected);
    EXPECT_EQ(pad.HandleEvent(Button(SDL_CONTROLLERBUTTONUP, c.button), 1), Keys{});
  }
}

// One row per event, in order: the stick's y and x axes, with the marks at which it is
// pushed (16384) and let go (8192).
TEST(Gamepad, TheLeftStickIsTheArrowKeys) {
  struct Step {
    SDL_Event event;
    Keys keys;
  };
  const Step steps[] = {
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, -16383), {}},  // not far enough
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, -16384), {up}},
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768), {}},     // still up: no new key
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, -9000), {}},      // between the marks: still held
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, -8192), {}},      // let go
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, -16384), {up}},   // pushed again
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, 32767), {down}},  // straight across
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, 0), {}},
      {Stick(SDL_CONTROLLER_AXIS_LEFTX, 20000), {right}},
      {Stick(SDL_CONTROLLER_AXIS_LEFTX, -20000), {left}},
      {Stick(SDL_CONTROLLER_AXIS_RIGHTY, -32768), {}},  // the right stick gives nothing
      {Stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), {}},
  };
  PadMapper pad;
  int row = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(pad.HandleEvent(step.event, 0), step.keys) << "row " << row;
    ++row;
  }
}

TEST(Gamepad, AHeldButtonOrStickRepeatsLikeAHeldKey) {
  constexpr std::int64_t ms = 1'000'000;
  PadMapper pad;
  pad.HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN), 0);
  EXPECT_EQ(pad.TakeRepeats(499 * ms), Keys{});
  EXPECT_EQ(pad.NextRepeatNs(), 500 * ms);
  EXPECT_EQ(pad.TakeRepeats(500 * ms), Keys{down});
  EXPECT_EQ(pad.TakeRepeats(591 * ms), Keys{});
  EXPECT_EQ(pad.TakeRepeats(592 * ms), Keys{down});  // 10.9 a second
  pad.HandleEvent(Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN), 600 * ms);
  EXPECT_EQ(pad.NextRepeatNs(), std::nullopt);

  // The stick held up repeats until it comes back; another pad's release does not stop it.
  pad.HandleEvent(Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), 1000 * ms);
  pad.HandleEvent(Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP, 1), 1100 * ms);
  EXPECT_EQ(pad.TakeRepeats(1500 * ms), Keys{up});
  pad.HandleEvent(Stick(SDL_CONTROLLER_AXIS_LEFTY, 0), 1550 * ms);
  EXPECT_EQ(pad.NextRepeatNs(), std::nullopt);

  // A new press takes over the repeat, as on a keyboard; losing the input stops it.
  pad.HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), 2000 * ms);
  pad.HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), 2100 * ms);
  EXPECT_EQ(pad.TakeRepeats(2600 * ms), Keys{"\r"});
  pad.ReleaseAll();
  EXPECT_EQ(pad.NextRepeatNs(), std::nullopt);
}

}  // namespace
}  // namespace zentrik

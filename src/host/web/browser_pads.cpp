#include "host/web/browser_pads.h"

#include "platform/system.h"

namespace zentrik {
namespace {

// The repeater tells held inputs apart by a number: per pad, 32 buttons, then the two
// directions of each stick axis.
constexpr int inputsPerPad = 64;
constexpr int stickInputs = 32;

int ButtonInput(int pad, int button) { return pad * inputsPerPad + button; }

int StickInput(int pad, int axis, int direction) {
  return pad * inputsPerPad + stickInputs + 2 * axis + (direction > 0 ? 1 : 0);
}

std::string KeyOfButton(int button) {
  switch (button) {
    case padUp: return std::string(keyUp);
    case padDown: return std::string(keyDown);
    case padLeft: return std::string(keyLeft);
    case padRight: return std::string(keyRight);
    case padA: return std::string(keySpace);
    case padStart: return std::string(keyEnter);
    case padB: return std::string(keyEsc);
    case padBack: return std::string(keyF1);
    default: return "";
  }
}

// Axis 0 is the stick's left and right, axis 1 its up and down.
std::string StickKey(int axis, int direction) {
  if (axis == 1) return std::string(direction < 0 ? keyUp : keyDown);
  return std::string(direction < 0 ? keyLeft : keyRight);
}

// Where the stick points along one axis, with hysteresis: it must come back within the
// lower mark before it is let go.
int StickDirection(double value, int before) {
  if (value <= -BrowserPadMapper::stickPushed) return -1;
  if (value >= BrowserPadMapper::stickPushed) return 1;
  if (before != 0 && value * before > BrowserPadMapper::stickReleased) return before;
  return 0;
}

}  // namespace

std::vector<std::string> BrowserPadMapper::Read(int pad, const PadReading& reading,
                                                std::int64_t nowNs) {
  std::vector<std::string> keys;
  PadState& state = pads_[pad];
  ReadButtons(pad, reading.buttons, nowNs, keys);
  ReadStick({pad, 0, reading.stickX}, state.stickX, nowNs, keys);
  ReadStick({pad, 1, reading.stickY}, state.stickY, nowNs, keys);
  return keys;
}

void BrowserPadMapper::ReadButtons(int pad, std::uint32_t buttons, std::int64_t nowNs,
                                   std::vector<std::string>& keys) {
  PadState& state = pads_[pad];
  const std::uint32_t changed = buttons ^ state.buttons;
  state.buttons = buttons;
  for (int button = 0; button < stickInputs; ++button) {
    const std::uint32_t bit = 1u << button;
    if ((changed & bit) == 0) continue;
    if ((buttons & bit) == 0) {
      repeater_.Release(ButtonInput(pad, button));
    } else if (const std::string key = KeyOfButton(button); !key.empty()) {
      Press(ButtonInput(pad, button), key, nowNs, keys);
    }
  }
}

void BrowserPadMapper::ReadStick(const StickReading& stick, int& direction, std::int64_t nowNs,
                                 std::vector<std::string>& keys) {
  const int now = StickDirection(stick.value, direction);
  if (now == direction) return;
  if (direction != 0) repeater_.Release(StickInput(stick.pad, stick.axis, direction));
  direction = now;
  if (now != 0) {
    Press(StickInput(stick.pad, stick.axis, now), StickKey(stick.axis, now), nowNs, keys);
  }
}

void BrowserPadMapper::Press(int input, const std::string& key, std::int64_t nowNs,
                             std::vector<std::string>& keys) {
  repeater_.Press(input, nowNs);
  repeater_.AddKeys(input, {key});
  keys.push_back(key);
}

void BrowserPadMapper::ReleaseAll() {
  repeater_.Stop();
  // What is held stays recorded as held, so it types nothing until pressed afresh.
}

}  // namespace zentrik

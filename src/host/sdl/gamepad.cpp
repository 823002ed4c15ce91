#include "host/sdl/gamepad.h"

#include "platform/system.h"

namespace zentrik {
namespace {

// The repeater tells held inputs apart by a number: per pad, the buttons, then the two
// stick directions of each axis.
constexpr std::int64_t inputsPerPad = 64;

int ButtonInput(SDL_JoystickID pad, int button) {
  return static_cast<int>(pad * inputsPerPad + button);
}

int StickInput(SDL_JoystickID pad, int axis, int direction) {
  return static_cast<int>(pad * inputsPerPad + SDL_CONTROLLER_BUTTON_MAX + 2 * axis +
                          (direction > 0 ? 1 : 0));
}

std::string StickKey(int axis, int direction) {
  if (axis == SDL_CONTROLLER_AXIS_LEFTY) return std::string(direction < 0 ? keyUp : keyDown);
  return std::string(direction < 0 ? keyLeft : keyRight);
}

// Where the stick points along one axis, with the stick's own hysteresis: it must come
// back within the lower mark before it is let go.
int StickDirection(int value, int before) {
  if (value <= -PadMapper::stickPushed) return -1;
  if (value >= PadMapper::stickPushed) return 1;
  if (before != 0 && value * before > PadMapper::stickReleased) return before;
  return 0;
}

}  // namespace

std::string KeyOfPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return std::string(keyUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return std::string(keyDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return std::string(keyLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return std::string(keyRight);
    case SDL_CONTROLLER_BUTTON_A: return std::string(keySpace);
    case SDL_CONTROLLER_BUTTON_START: return std::string(keyEnter);
    case SDL_CONTROLLER_BUTTON_B: return std::string(keyEsc);
    case SDL_CONTROLLER_BUTTON_BACK: return std::string(keyF1);
    default: return "";
  }
}

std::vector<std::string> PadMapper::HandleEvent(const SDL_Event& event, std::int64_t nowNs) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN: {
      const std::string key = KeyOfPadButton(event.cbutton.button);
      if (key.empty()) return {};
      return Press(ButtonInput(event.cbutton.which, event.cbutton.button), key, nowNs);
    }
    case SDL_CONTROLLERBUTTONUP:
      repeater_.Release(ButtonInput(event.cbutton.which, event.cbutton.button));
      return {};
    case SDL_CONTROLLERAXISMOTION: return HandleStick(event.caxis, nowNs);
    default: return {};
  }
}

std::vector<std::string> PadMapper::Press(int physicalKey, const std::string& key,
                                          std::int64_t nowNs) {
  repeater_.Press(physicalKey, nowNs);
  repeater_.AddKeys(physicalKey, {key});
  return {key};
}

std::vector<std::string> PadMapper::HandleStick(const SDL_ControllerAxisEvent& axis,
                                                std::int64_t nowNs) {
  if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return {};
  int& direction = stickDirections_[axis.which * inputsPerPad + axis.axis];
  const int now = StickDirection(axis.value, direction);
  if (now == direction) return {};
  if (direction != 0) repeater_.Release(StickInput(axis.which, axis.axis, direction));
  direction = now;
  if (now == 0) return {};
  return Press(StickInput(axis.which, axis.axis, now), StickKey(axis.axis, now), nowNs);
}

void PadMapper::ReleaseAll() {
  repeater_.Stop();
  stickDirections_.clear();
}

// --- The devices ----------------------------------------------------------------------

Gamepads::~Gamepads() { Close(); }

void Gamepads::Open() {
  // SDL would read open pads at every pump of events, and then wait for events only in
  // 1 ms sleeps: the main loop reads them itself instead.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Gamepads::Read() {
  if (open_) SDL_GameControllerUpdate();
}

void Gamepads::Close() {
  for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

std::vector<std::string> Gamepads::HandleEvent(const SDL_Event& event, std::int64_t nowNs) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
      controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
    }
    return {};
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (const auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
      SDL_GameControllerClose(found->second);
      controllers_.erase(found);
    }
    mapper_.ReleaseAll();
    return {};
  }
  return mapper_.HandleEvent(event, nowNs);
}

}  // namespace zentrik

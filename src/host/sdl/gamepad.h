#pragma once
// Gamepads on the SDL host: SDL game controllers, opened when plugged in, whose buttons
// and left stick type the PC keys the game already knows. The D-pad and the stick are
// the arrow keys, A is Space, Start Enter, B Esc, Back F1. A held button or stick repeats
// like a held key. Names are still typed on the keyboard. The mapping is a pure
// decision on SDL events, so it is tested without a device.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/keys/pc_keyboard.h"

namespace zentrik {

// The key of a controller button, "" for a button that gives none.
std::string KeyOfPadButton(int button);

// Controller button and stick events in, key strings out, with the repeat of the held
// button or stick direction.
class PadMapper {
 public:
  // The stick counts as pushed from this far out, and as let go within the lower mark.
  static constexpr int stickPushed = 16384;
  static constexpr int stickReleased = 8192;

  std::vector<std::string> HandleEvent(const SDL_Event& event, std::int64_t nowNs);
  std::vector<std::string> TakeRepeats(std::int64_t nowNs) { return repeater_.TakeDue(nowNs); }
  std::optional<std::int64_t> NextRepeatNs() const { return repeater_.NextRepeatNs(); }
  // Nothing stays held (the window lost the input, a pad was unplugged).
  void ReleaseAll();

 private:
  std::vector<std::string> Press(int physicalKey, const std::string& key, std::int64_t nowNs);
  std::vector<std::string> HandleStick(const SDL_ControllerAxisEvent& axis, std::int64_t nowNs);

  KeyRepeater repeater_;
  // Per pad and stick axis: -1 pushed up or left, +1 down or right, 0 at rest.
  std::map<std::int64_t, int> stickDirections_;
};

// The open controllers: SDL's game-controller subsystem, each pad opened as it arrives
// (those plugged in at start arrive first) and closed when it goes.
class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts the subsystem; without it the game simply has no pads.
  void Open();
  // Reads the pads and looks for plugged ones, making their events; the owner calls it
  // before taking events, since SDL is told not to (its event waits would poll).
  void Read();
  bool AnyOpen() const { return !controllers_.empty(); }
  // Handles device and input events of controllers; other events give nothing.
  std::vector<std::string> HandleEvent(const SDL_Event& event, std::int64_t nowNs);
  PadMapper& Mapper() { return mapper_; }

 private:
  void Close();

  bool open_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  PadMapper mapper_;
};

}  // namespace zentrik

#pragma once
// Gamepads on the SDL host: SDL game controllers, opened when plugged in, whose buttons
// and left stick type the PC keys the game already knows. The D-pad and the stick are
// the arrow keys, A is Space, Start Enter, B Esc, Back F1. A held button or stick repeats
// like a held key. Names are still typed on the keyboard. The mapping is a pure
// decision on SDL events, so it is tested without a device.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

// Wakes a sleeping main loop when an open pad has input. SDL, left to read the pads,
// would make every event wait a loop of 1 ms sleeps; instead a thread of its own waits
// on the pads' event devices (through descriptors of its own, whose events it reads and
// drops: SDL reads the devices through its own) and calls `wake` once until the pads
// have been read (Read). A virtual pad has no device: the program that drives it wakes
// the loop itself.
class PadWaker {
 public:
  explicit PadWaker(void (*wake)());
  ~PadWaker();
  PadWaker(const PadWaker&) = delete;
  PadWaker& operator=(const PadWaker&) = delete;

  // The event devices to wait on (those the thread has open and not listed are closed).
  void Watch(const std::vector<std::string>& devices);
  // The pads have been read: the next input wakes the loop again.
  void Read() { woken_.store(false); }

 private:
  void Run();
  void Interrupt() const;

  void (*wake_)();
  int control_ = -1;  // an eventfd: the device list changed, or the thread is to end
  std::mutex mutex_;
  std::vector<std::string> devices_;
  bool ending_ = false;
  std::atomic<bool> woken_{false};
  std::thread thread_;
};

// The open controllers: SDL's game-controller subsystem, each pad opened as it arrives
// (those plugged in at start arrive first) and closed when it goes.
class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts the subsystem; without it the game simply has no pads. `wake` wakes the
  // owner's event wait when a pad has input (see PadWaker).
  void Open(void (*wake)());
  // Reads the pads and looks for plugged ones, making their events; the owner calls it
  // before taking events, since SDL is told not to (its event waits would poll).
  void Read();
  // Handles device and input events of controllers; other events give nothing.
  std::vector<std::string> HandleEvent(const SDL_Event& event, std::int64_t nowNs);
  PadMapper& Mapper() { return mapper_; }

 private:
  void Close();
  void WatchDevices();

  bool open_ = false;
  std::unique_ptr<PadWaker> waker_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  PadMapper mapper_;
};

}  // namespace zentrik

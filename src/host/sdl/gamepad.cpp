/*
 * Turns game controllers into key presses and wakes a sleeping main loop when a pad is used.
 * PadWaker's thread polls descriptors of its own on the pads' devices and calls wake_; the main
 * loop then calls Gamepads::Read, which lets SDL produce its events, and passes those to
 * Gamepads::HandleEvent. That one opens and closes pads itself and leaves buttons and the left
 * stick to PadMapper. The waker's thread never touches SDL's controllers: it shares the device
 * list and the ending flag under a mutex, and an eventfd interrupts its poll.
 */
#include "host/sdl/gamepad.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/system.h"

namespace zentrik {
namespace {

// Keeps `open` to descriptors of exactly these devices.
void OpenOnly(const std::vector<std::string>& devices, std::map<std::string, int>& open) {
  for (auto it = open.begin(); it != open.end();) {
    if (std::find(devices.begin(), devices.end(), it->first) == devices.end()) {
      if (it->second >= 0) close(it->second);
      it = open.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::string& path : devices) {
    // A path stays listed even if it failed to open or was unplugged, so it is not tried again
    // until a list without it has removed the entry.
    if (open.contains(path)) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    open[path] = fd;  // -1 for one that cannot be opened: poll passes it over
  }
}

// Reads and drops what a device has; false when it is gone.
bool Drain(int fd) {
  // The contents can be thrown away because an evdev device queues events separately for each open
  // descriptor: SDL still gets its own. Left unread, they would make the next poll return at once.
  std::array<char, 512> buffer{};
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got > 0) continue;
    // EAGAIN means that the queue is empty. After EINTR the device still counts as present, and
    // the next poll reports what is left. End of file or another error means it is gone.
    return got < 0 && (errno == EAGAIN || errno == EINTR);
  }
}

void Forget(int fd, std::map<std::string, int>& open) {
  for (auto& [path, descriptor] : open) {
    if (descriptor == fd) {
      close(fd);
      // The entry stays with -1, which poll ignores, so the dead device does not keep waking the
      // thread.
      descriptor = -1;
    }
  }
}

}  // namespace
namespace {

// The repeater tells held inputs apart by a number: per pad, the buttons, then the two
// stick directions of each axis.
constexpr std::int64_t inputsPerPad = 64;

int ButtonInput(SDL_JoystickID pad, int button) {
  return static_cast<int>(pad * inputsPerPad + button);
}

// The directions follow the last button number: the left stick's X axis takes offsets 0 and 1, its
// Y axis 2 and 3. All of a pad's numbers have to stay below inputsPerPad, or they would run into
// the next pad's.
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
  // Multiplying by the held direction gives the distance pushed that way: -9000 held at -1 counts
  // as 9000. Between the two marks the old direction stays, so a stick trembling near one mark
  // does not press again and again.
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

// Returns the keys pressed by this very event; the repeater is told about each press and release
// so that it knows what is held.
std::vector<std::string> PadMapper::HandleEvent(const SDL_Event& event, std::int64_t nowNs) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN: {
      const std::string key = KeyOfPadButton(event.cbutton.button);
      if (key.empty()) return {};
      return Press(ButtonInput(event.cbutton.which, event.cbutton.button), key, nowNs);
    }
    case SDL_CONTROLLERBUTTONUP:
      // Also reached for buttons that have no key and so were never pressed.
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
  // A stick seen for the first time starts at 0, centred.
  int& direction = stickDirections_[axis.which * inputsPerPad + axis.axis];
  const int now = StickDirection(axis.value, direction);
  if (now == direction) return {};
  // A quick flick can go from -1 to 1 without an event in between, so the old direction is
  // released before the new one is pressed.
  if (direction != 0) repeater_.Release(StickInput(axis.which, axis.axis, direction));
  direction = now;
  if (now == 0) return {};
  return Press(StickInput(axis.which, axis.axis, now), StickKey(axis.axis, now), nowNs);
}

void PadMapper::ReleaseAll() {
  repeater_.Stop();
  stickDirections_.clear();
}

// --- Waking on input ------------------------------------------------------------------

PadWaker::PadWaker(void (*wake)()) : wake_(wake) {
  control_ = eventfd(0, EFD_CLOEXEC);
  // Without an eventfd there would be no way to end the thread's endless poll, so none is started
  // and pads do not wake the loop.
  if (control_ >= 0) thread_ = std::thread([this] { Run(); });
}

PadWaker::~PadWaker() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  // The flag is set before the interrupt, so the woken thread is sure to see it. The eventfd is
  // closed only after the join, as the thread polls it until then.
  Interrupt();
  if (thread_.joinable()) thread_.join();
  if (control_ >= 0) close(control_);
}

void PadWaker::Watch(const std::vector<std::string>& devices) {
  {
    std::lock_guard lock(mutex_);
    devices_ = devices;
  }
  Interrupt();
}

void PadWaker::Interrupt() const {
  const std::uint64_t one = 1;
  // The count stays in the eventfd until it is read, so an interrupt sent just before the thread
  // enters poll is not lost; several in a row merge into one.
  if (control_ >= 0) (void)!write(control_, &one, sizeof one);
}

void PadWaker::Run() {
  std::map<std::string, int> open;  // device path -> descriptor
  for (;;) {
    // The eventfd is always entry 0 and the devices follow. The list is rebuilt on each round,
    // because Watch or Forget may have changed the descriptors.
    std::vector<pollfd> waits{{control_, POLLIN, 0}};
    {
      std::lock_guard lock(mutex_);
      if (ending_) break;
      OpenOnly(devices_, open);
    }
    for (const auto& [path, fd] : open) waits.push_back({fd, POLLIN, 0});
    if (poll(waits.data(), waits.size(), -1) < 0) continue;
    if ((waits[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      (void)!read(control_, &count, sizeof count);
      // Goes back to read ending_ and devices_ again. Pad input that arrived at the same time is
      // still unread, so the next poll reports it.
      continue;
    }
    bool input = false;
    for (std::size_t i = 1; i < waits.size(); ++i) {
      if (waits[i].revents == 0) continue;
      input = true;
      if (!Drain(waits[i].fd)) Forget(waits[i].fd, open);  // unplugged: SDL says so too
    }
    // Wakes once and then stays quiet while woken_ is set, so a moving stick does not flood the
    // main loop. wake_ runs on this thread and must allow that.
    if (input && !woken_.exchange(true)) wake_();
  }
  for (const auto& [path, fd] : open) {
    if (fd >= 0) close(fd);
  }
}

// --- The devices ----------------------------------------------------------------------

Gamepads::~Gamepads() { Close(); }

void Gamepads::Open(void (*wake)()) {
  // SDL would read open pads at every pump of events, and then wait for events only in
  // 1 ms sleeps: the main loop reads them itself instead.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (open_) waker_ = std::make_unique<PadWaker>(wake);
}

void Gamepads::Read() {
  if (!open_) return;
  waker_->Read();
  // With SDL's automatic updates switched off, pad events appear in its queue only through this
  // call.
  SDL_GameControllerUpdate();
}

void Gamepads::WatchDevices() {
  std::vector<std::string> devices;
  for (const auto& [id, controller] : controllers_) {
    // A pad without a device path still works, but its input cannot wake the loop.
    if (const char* path = SDL_JoystickPath(SDL_GameControllerGetJoystick(controller)))
      devices.emplace_back(path);
  }
  waker_->Watch(devices);
}

// Can be called again, or without a successful Open: the map is then empty and open_ is false.
// Controllers are closed while SDL's subsystem is still running, and resetting waker_ waits for
// its thread to end.
void Gamepads::Close() {
  for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  waker_.reset();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

std::vector<std::string> Gamepads::HandleEvent(const SDL_Event& event, std::int64_t nowNs) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
      // SDL names an added pad by its device index but a removed one by its instance id, so the
      // map is keyed by the id.
      controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
      WatchDevices();
    }
    return {};
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (const auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
      SDL_GameControllerClose(found->second);
      controllers_.erase(found);
      WatchDevices();
    }
    // Lets go of the inputs of every pad, not just the removed one, so that no key stays held. A
    // stick still pushed on another pad counts as a new press at its next movement.
    mapper_.ReleaseAll();
    return {};
  }
  return mapper_.HandleEvent(event, nowNs);
}

}  // namespace zentrik

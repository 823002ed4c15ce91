#include "host/sdl/window_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>

namespace zentrik {

WindowWait::~WindowWait() {
  if (wakeUp_ >= 0) close(wakeUp_);
}

bool WindowWait::Open(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  if (wakeUp_ < 0) wakeUp_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeUp_ < 0) return false;
  connection_ = ConnectionNumber(info.info.x11.display);
  return true;
#else
  (void)window;
  return false;
#endif
}

void WindowWait::WaitFor(std::int64_t waitNs) {
  // Events the display sent meanwhile (read with a reply the present waited for, say)
  // are in the library's queue, not on the connection: they are taken first.
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
  std::array<pollfd, 2> watched{{{connection_, POLLIN, 0}, {wakeUp_, POLLIN, 0}}};
  const timespec timeout{static_cast<time_t>(waitNs / 1'000'000'000),
                         static_cast<long>(waitNs % 1'000'000'000)};
  if (ppoll(watched.data(), watched.size(), &timeout, nullptr) > 0 &&
      (watched[1].revents & POLLIN) != 0) {
    eventfd_t count = 0;
    eventfd_read(wakeUp_, &count);
  }
}

void WindowWait::Wake() const {
  if (wakeUp_ >= 0) eventfd_write(wakeUp_, 1);
}

}  // namespace zentrik

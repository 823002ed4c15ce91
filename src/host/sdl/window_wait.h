#pragma once
// A wait for the window's next event or a moment given to the nanosecond, in one sleep.
// SDL's own event wait counts in whole milliseconds, so a frame tick would need a second
// sleep for the rest; under X11 this waits on the display connection itself, together
// with a wake-up another thread can give. Elsewhere it is not available and the caller
// waits SDL's way.
#include <SDL.h>

#include <cstdint>

namespace zentrik {

class WindowWait {
 public:
  WindowWait() = default;
  ~WindowWait();
  WindowWait(const WindowWait&) = delete;
  WindowWait& operator=(const WindowWait&) = delete;

  // Takes the display connection of the window (X11 only); false where there is none.
  bool Open(SDL_Window* window);
  bool Available() const { return connection_ >= 0; }
  // Sleeps until an event is pending, Wake() is called or waitNs has passed. The events
  // the display has sent are first taken into SDL's queue: a pending one returns at once.
  void WaitFor(std::int64_t waitNs);
  // Ends a wait in progress, or the next one (any thread).
  void Wake() const;

 private:
  int connection_ = -1;
  int wakeUp_ = -1;  // an eventfd
};

}  // namespace zentrik

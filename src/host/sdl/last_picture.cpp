#include "host/sdl/last_picture.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/display.h"

namespace zentrik {
namespace {

// How often the hold looks for events.
constexpr std::int64_t pollIntervalMs = 10;

}  // namespace

std::int64_t LastPictureHoldNs(int status, bool windowClosed, bool endsOnExitScreen) {
  return status == 0 && !windowClosed && endsOnExitScreen ? lastPictureHoldNs : 0;
}

bool EndsTheHold(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_MOUSEBUTTONDOWN: return true;
    case SDL_KEYDOWN: return event.key.repeat == 0;
    default: return false;
  }
}

// The hold polls rather than waits in SDL_WaitEventTimeout: an event that arrives while
// SDL waits makes it send the window a wake-up message over a second connection to the
// X server, and the window, destroyed right after the key that ends the hold, can be
// gone before the server delivers it. The X error that follows ends the program with
// status 1 as SDL shuts down.
void HoldLastPicture(Presenter& presenter, std::int64_t holdNs) {
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  presenter.Present(*frame);
  const auto end = std::chrono::steady_clock::now() + std::chrono::nanoseconds(holdNs);
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (EndsTheHold(event)) return;
      if (event.type == SDL_WINDOWEVENT) presenter.Redraw();
    }
    const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
    if (leftMs <= 0) return;
    SDL_Delay(static_cast<Uint32>(std::min<std::int64_t>(leftMs, pollIntervalMs)));
  }
}

}  // namespace zentrik

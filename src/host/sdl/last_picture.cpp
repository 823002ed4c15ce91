#include "host/sdl/last_picture.h"

#include <chrono>
#include <memory>

#include "platform/display.h"

namespace zentrik {

bool EndsTheHold(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_MOUSEBUTTONDOWN: return true;
    case SDL_KEYDOWN: return event.key.repeat == 0;
    default: return false;
  }
}

void HoldLastPicture(Presenter& presenter, std::int64_t holdNs) {
  auto frame = std::make_unique<PresentedFrame>();
  SnapshotVisible(*frame);
  presenter.Present(*frame);
  const auto end = std::chrono::steady_clock::now() + std::chrono::nanoseconds(holdNs);
  for (;;) {
    const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now()).count();
    if (leftMs <= 0) return;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(leftMs)) == 0) continue;
    if (EndsTheHold(event)) return;
    if (event.type == SDL_WINDOWEVENT) presenter.Redraw();
  }
}

}  // namespace zentrik

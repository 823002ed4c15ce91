#pragma once
// The exit screen stays in the window after the program has ended, as a PC's screen kept
// the last text a program printed: until a key, a pad button, the close button, or a
// few seconds.
#include <SDL.h>

#include <cstdint>

#include "host/sdl/presenter.h"

namespace zentrik {

inline constexpr std::int64_t lastPictureHoldNs = 3'000'000'000;

// How long the last picture stays once the program has ended with this status: the whole
// hold after the exit screen (status 0 of a program that ends on it); nothing when the
// window was closed (the player asked for it to go), after the error report (it has
// waited for its key already), or when the program has no exit screen (the level editor
// is left with Esc, and a picture of it held on would look like a window that hangs).
std::int64_t LastPictureHoldNs(int status, bool windowClosed, bool endsOnExitScreen);
// True for an event that ends the hold.
bool EndsTheHold(const SDL_Event& event);
// Shows the visible picture of the installed machine and holds it for at most holdNs.
void HoldLastPicture(Presenter& presenter, std::int64_t holdNs);

}  // namespace zentrik

#pragma once
// The program on the SDL host: the window, events and presentation on the main thread,
// the game on a thread of its own, the speaker on the audio device.
#include <string>
#include <vector>

#include "host/program/command_line.h"

namespace zentrik {

// The video drivers SDL may try when the user has chosen none: those of `available`
// that show a window, joined by commas, in SDL's order. SDL's "offscreen" and "dummy"
// (and "evdev", the dummy with raw input) draw into memory only; SDL falls back to
// them when no display can be reached, and the game would run on unseen. "wayland" is
// left out when it cannot be reached (`waylandReachable` false).
std::string WindowingDrivers(const std::vector<std::string>& available, bool waylandReachable);

// Runs `game` (the program entry) on an installed machine on its own thread, with the
// window, speaker and file places the options ask for, while the main thread shows the picture and feeds the keyboard; returns the game's exit status
// (1 at once, with one line "cannot open a window: ..." on standard error, when SDL
// cannot reach a display).
int RunSdlProgram(int (*game)(), const ProgramOptions& options = ProgramOptions{});

// Wakes the main loop should it sleep with nothing due (any thread). A program that
// drives an SDL virtual pad calls it after changing the pad, which has no device whose
// input would wake the loop.
void WakeSdlMainLoop();

}  // namespace zentrik

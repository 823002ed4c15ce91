#pragma once
// The program on the SDL host: the window, events and presentation on the main thread,
// the game on a thread of its own, the speaker on the audio device.
namespace zentrik {

// Runs `game` (the program entry) on an installed machine on its own thread while the
// main thread shows the picture and feeds the keyboard; returns the game's exit status
// (1 when SDL cannot open the window).
int RunSdlProgram(int (*game)());

}  // namespace zentrik

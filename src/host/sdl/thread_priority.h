#pragma once
// The scheduling of the game's time-keeping threads: the highest class the system
// grants without privileges, asked for through SDL (which goes to the desktop's
// real-time service where there is one), and a readable account of what was granted.
#include <string>

namespace zentrik {

// Asks for real-time round-robin scheduling for the calling thread (through SDL, then
// directly at the lowest real-time priority, which a user with a real-time limit may
// take), else for the highest ordinary priority; returns what the thread has then, e.g.
// "real-time round-robin, priority 1" or "ordinary, nice -20" or "ordinary, nice 0".
std::string RaiseThreadPriority();

// The calling thread wakes on time: its timers fire without the kernel's timer slack
// (an ordinary thread's timed sleeps may be held back up to 50 us to be merged with
// others'), and an ordinary thread asks for the shortest time slice, so that on waking
// it need not wait for the slice of a busy thread beside it to end (kernels from 6.12;
// no privilege needed). RaiseThreadPriority does this too.
void WakeOnTime();

// The calling thread's scheduling, in the same words.
std::string ThreadSchedulingText();

}  // namespace zentrik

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

// The calling thread's timers fire on time: an ordinary thread's timed sleeps may be
// held back by up to 50 us (the kernel's timer slack) to be merged with others'.
// RaiseThreadPriority does this too.
void KeepTimersExact();

// The calling thread's scheduling, in the same words.
std::string ThreadSchedulingText();

}  // namespace zentrik

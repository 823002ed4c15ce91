#pragma once
// The signals that ask the program to end: SIGTERM, SIGINT, SIGHUP (the terminal it was
// started from closed) and SIGQUIT. Each only marks the request; the host turns it into
// its quit request, so that the game ends as when its window is closed (status 0, a
// save under way finished, the scores of a game just ended saved).
namespace zentrik {

// Catches the four signals, and lets them through when they came blocked from the
// parent. A hang-up that was ignored at start (nohup) stays ignored.
void CatchQuitSignals();
// True once one of them has come.
bool QuitSignalCaught();
// For tests: forgets a signal that came.
void ForgetQuitSignal();

}  // namespace zentrik

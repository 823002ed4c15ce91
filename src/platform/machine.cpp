/*
 * Holds the current host by pointer, without owning it; installing sets it before resetting the
 * four services, and CheckQuit turns its quit request into an exception.
 */
#include "platform/machine.h"

#include "platform/errors.h"

namespace zentrik {
namespace {
Host* currentHost = nullptr;
}  // namespace

void InstallMachine(Host& host) {
  currentHost = &host;
  ResetDisplay();
  ResetTone();
  ResetSystem();
  ResetFiles();
}

void RemoveMachine() { currentHost = nullptr; }

bool MachineInstalled() { return currentHost != nullptr; }

Host& CurrentHost() { return *currentHost; }

void CheckQuit() {
  if (currentHost != nullptr && currentHost->QuitRequested()) throw QuitRequest{};
}

}  // namespace zentrik

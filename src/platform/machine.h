#pragma once
// The machine: one screen, one speaker, one keyboard, one random state and one file
// channel, as global state of the services. A host installs a fresh machine before the
// game runs; each test installs its own.
#include "platform/host.h"

namespace zentrik {

void InstallMachine(Host& host);
void RemoveMachine();
Host& CurrentHost();
bool MachineInstalled();

// Throws QuitRequest when the host has been asked to end the program. The waiting
// services (PlayTone, SetPaletteEntry, ReadKey) call it.
void CheckQuit();

class MachineScope {
 public:
  explicit MachineScope(Host& host) { InstallMachine(host); }
  ~MachineScope() { RemoveMachine(); }
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;
};

// Each service group resets its state when a machine is installed.
void ResetDisplay();
void ResetTone();
void ResetSystem();
void ResetFiles();

}  // namespace zentrik

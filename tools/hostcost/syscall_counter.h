#pragma once
// Counts the system calls of every thread of this process, from a child process that
// traces them (ptrace). Tracing stops each thread twice a call, so a run that counts
// system calls is slower and wakes more than one that does not: its processor and
// wake-up figures are not the game's own.
#include <atomic>
#include <cstdint>

namespace zentrik {

class SyscallCounter {
 public:
  // Starts tracing this process and every thread it makes from now on; call it while the
  // process has a single thread. False (with the reason on standard error) when the
  // system does not allow it.
  bool Start();
  // The system calls entered so far by the traced threads (0 when not started).
  std::uint64_t Count() const;

 private:
  std::atomic<std::uint64_t>* count_ = nullptr;  // shared with the tracing child
};

}  // namespace zentrik

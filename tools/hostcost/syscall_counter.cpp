#include "syscall_counter.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

namespace zentrik {
namespace {

// The tracing child: follows every thread of `process` (its clones included) from one
// system-call stop to the next and counts the entries, until none is left.
[[noreturn]] void Trace(pid_t process, std::atomic<std::uint64_t>& count, int readyPipe) {
  const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE;
  const bool attached = ptrace(PTRACE_SEIZE, process, nullptr, options) == 0 &&
                        ptrace(PTRACE_INTERRUPT, process, nullptr, nullptr) == 0;
  const char answer = attached ? 1 : 0;
  if (!attached)
    std::fprintf(stderr, "zentrik_hostcost: cannot trace system calls: %s\n", std::strerror(errno));
  (void)!write(readyPipe, &answer, 1);
  close(readyPipe);
  if (!attached) _exit(1);
  std::unordered_map<pid_t, bool> inCall;  // each thread: between a call's entry and exit
  for (;;) {
    int status = 0;
    const pid_t thread = waitpid(-1, &status, __WALL);
    if (thread < 0) {
      if (errno == EINTR) continue;
      _exit(0);  // no thread left to follow
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      inCall.erase(thread);
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    const int signal = WSTOPSIG(status);
    int deliver = 0;
    if (signal == (SIGTRAP | 0x80)) {
      bool& in = inCall[thread];
      if (!in) count.fetch_add(1, std::memory_order_relaxed);
      in = !in;
    } else if (status >> 16 == 0 && signal != SIGTRAP) {
      deliver = signal;  // a real signal goes on to the thread
    }
    // ptrace takes the signal to deliver in its pointer argument.
    ptrace(
        PTRACE_SYSCALL, thread, nullptr,
        reinterpret_cast<void*>(static_cast<long>(deliver)));  // NOLINT(performance-no-int-to-ptr)
  }
}

}  // namespace

bool SyscallCounter::Start() {
  void* shared = mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return false;
  auto* count = new (shared) std::atomic<std::uint64_t>(0);
  int ready[2];
  if (pipe(ready) != 0) return false;
  // Where the system lets only a process's ancestors trace it, this one allows its child.
  prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  const pid_t process = getpid();
  const pid_t tracer = fork();
  if (tracer < 0) return false;
  if (tracer == 0) {
    close(ready[0]);
    Trace(process, *count, ready[1]);
  }
  close(ready[1]);
  char answer = 0;
  const bool attached = read(ready[0], &answer, 1) == 1 && answer == 1;
  close(ready[0]);
  if (attached) count_ = count;
  return attached;
}

std::uint64_t SyscallCounter::Count() const {
  return count_ != nullptr ? count_->load(std::memory_order_relaxed) : 0;
}

}  // namespace zentrik

// The program entry's last line of defence: an exception that is no service error (the
// memory running out above all) still gives the error report and status 1.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "flow/entry.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

// The headless host, throwing what it is given from the service call of its choice
// (the check for a quit request that starts a call), once.
class ThrowingHost final : public Host {
 public:
  ThrowingHost(int callsBefore, std::function<void()> raise)
      : callsBefore_(callsBefore), raise_(std::move(raise)) {
    inner.SetTimeLimit(60);
  }
  std::int64_t NowNs() override { return inner.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override { inner.SleepUntilNs(timeNs); }
  void WaitNextFrame() override { inner.WaitNextFrame(); }
  void IdleForKey(bool pollingOnly) override { inner.IdleForKey(pollingOnly); }
  bool QuitRequested() override {
    if (callsBefore_-- == 0) raise_();
    return inner.QuitRequested();
  }
  HeadlessHost inner;

 private:
  int callsBefore_;
  std::function<void()> raise_;
};

TEST(ProgramEntry, OtherExceptionsGiveTheErrorReportAndStatusOne) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    std::string reportLine;
  };
  const Case cases[] = {
      {"memory runs out", [] { throw std::bad_alloc(); }, "Out of memory in RunProgram\n"},
      {"a string grows too long", [] { throw std::length_error("basic_string::append"); },
       "Internal error in RunProgram: basic_string::append\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThrowingHost host(200, c.raise);
    MachineScope machine(host);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              c.reportLine + "Hit any key to return to system\n");
    // The report waited for its key until the run's time was up.
    EXPECT_GE(host.inner.NowSeconds(), 60);
  }
}

}  // namespace
}  // namespace zentrik

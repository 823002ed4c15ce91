// The error report that ends the program after a failed service call.
#include "platform/error_report.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/system.h"
#include "platform/text.h"

namespace zentrik {

void ReportServiceError(const ServiceError& error) {
  const std::string line = error.Name() + " in " + error.Place();
  const std::string_view prompt = "Hit any key to return to system";
  std::fprintf(stderr, "%s\n%.*s\n", line.c_str(), static_cast<int>(prompt.size()),
               prompt.data());
  if (!MachineInstalled()) return;
  try {
    PrintText(line, lineEnd);
    PrintText(prompt, lineEnd);
    while (ReadKey().empty()) {
    }
  } catch (const QuitRequest&) {
    // The window was closed while the report waited: nothing more to wait for.
  }
}

}  // namespace zentrik

// The error report that ends the program after a failed service call.
#include "platform/error_report.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/text.h"

namespace zentrik {

void ReportServiceError(const ServiceError& error) {
  const std::string line = error.Name() + " in " + error.Place();
  const std::string_view prompt = "Hit any key to return to system";
  // A file's failure names the file and the reason first, in a line of its own.
  if (!error.Detail().empty()) std::fprintf(stderr, "zentrik: %s\n", error.Detail().c_str());
  std::fprintf(stderr, "%s\n%.*s\n", line.c_str(), static_cast<int>(prompt.size()), prompt.data());
  if (!MachineInstalled()) return;
  try {
    // The report goes where the text cursor is, which may be a page drawn out of sight
    // (the hall of fame is built on the hidden page): that page is shown, or the player
    // would wait on a still picture for a key nothing asks for.
    SetScreen(CurrentMode(), ActivePage(), ActivePage());
    PrintText(line, lineEnd);
    PrintText(prompt, lineEnd);
    while (ReadKey().empty()) {
    }
  } catch (const QuitRequest&) {
    // The window was closed while the report waited: nothing more to wait for.
  }
}

}  // namespace zentrik

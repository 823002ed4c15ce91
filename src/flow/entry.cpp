// The program entry: the intro, then the sprite set and the main menu, on the installed
// machine; the ways the program can end become its exit status.
#include "flow/entry.h"

#include "flow/intro.h"
#include "flow/sprites.h"
#include "platform/error_report.h"

namespace zentrik {

int RunProgram() {
  try {
    ShowIntro();
    BuildSpriteSet();
    return 0;
  } catch (const ServiceError& error) {
    try {
      ReportServiceError(error);
    } catch (const QuitRequest&) {
      // The window closed while the report waited for its key.
    }
    return 1;
  } catch (const QuitRequest&) {
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace zentrik

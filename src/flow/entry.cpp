// The program entry: the intro, then the sprite set and the main menu, on the installed
// machine; the ways the program can end become its exit status.
#include "flow/entry.h"

#include <exception>
#include <new>
#include <string>

#include "flow/intro.h"
#include "flow/menu.h"
#include "flow/sprites.h"
#include "halloffame/hall_table.h"
#include "platform/error_report.h"

namespace zentrik {
namespace {

// The error report, then status 1. The report itself may not get to its end (the window
// closed while it waited for its key, or memory ran out again while it drew): the
// program still ends with status 1.
int ReportAndEnd(const ServiceError& error) {
  try {
    ReportServiceError(error);
  } catch (...) {
  }
  return 1;
}

// Asked to end on the game-over screen, before the game's scores were saved: they are
// saved on the way out, and a failure of that save is reported.
int SaveHeldScoresAndEnd() {
  try {
    SaveHeldScores();
    return 0;
  } catch (const ServiceError& error) {
    return ReportAndEnd(error);
  }
}

}  // namespace

int RunProgram() {
  return RunGuarded([] {
    ShowIntro();
    const auto sprites = DrawSpriteSet();  // lives until the menu returns
    MainMenu(*sprites);
  });
}

int RunGuarded(const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const ServiceError& error) {
    return ReportAndEnd(error);
  } catch (const QuitRequest&) {
    return SaveHeldScoresAndEnd();
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const std::bad_alloc&) {
    // What was allocated has been given back while the exception unwound to here.
    return ReportAndEnd(ServiceError("Out of memory", "RunProgram"));
  } catch (const std::exception& error) {
    return ReportAndEnd(ServiceError("Internal error", std::string("RunProgram: ") + error.what()));
  }
}

}  // namespace zentrik

#pragma once
// The error report that ends the program after a failed service call.
#include "platform/errors.h"

namespace zentrik {

// The error report: the error's name and place at the text cursor of the current
// screen, then "Hit any key to return to system"; the same on standard error; then a
// wait for a key or the window's close.
void ReportServiceError(const ServiceError& error);

}  // namespace zentrik

// The error of a failed service call, and the place it names.
#include "platform/errors.h"

#include <string>
#include <utility>

namespace zentrik {
namespace {

// "void zentrik::PrepareLevel(BrickField&, int)" -> "PrepareLevel".
std::string_view BareProcedureName(std::string_view function) {
  // The parameter list is cut first, since its blanks and scopes would mislead the searches from
  // the right. The example above becomes "void zentrik::PrepareLevel", then
  // "zentrik::PrepareLevel", then the bare name.
  const std::size_t open = function.find_first_of("(<");
  if (open != std::string_view::npos) function = function.substr(0, open);
  const std::size_t blank = function.rfind(' ');
  if (blank != std::string_view::npos) function = function.substr(blank + 1);
  const std::size_t scope = function.rfind("::");
  if (scope != std::string_view::npos) function = function.substr(scope + 2);
  return function;
}

}  // namespace

ServiceError::ServiceError(std::string name, std::string place, std::string detail)
    : name_(std::move(name)), place_(std::move(place)), detail_(std::move(detail)) {}

void RaiseServiceError(std::string_view name, std::string_view service, std::source_location where,
                       std::string_view detail) {
  std::string place(service);
  const std::string_view caller = BareProcedureName(where.function_name());
  // A service that would be its own caller is named once; otherwise the place reads like "DrawBox
  // called by PrepareLevel".
  if (!caller.empty() && caller != service) {
    place += " called by ";
    place += caller;
  }
  // The views are copied into strings, so the error keeps its text after the caller's buffers are
  // gone.
  throw ServiceError(std::string(name), std::move(place), std::string(detail));
}

}  // namespace zentrik

#pragma once
// The two drawing operations of the title logo: a stroke path from the pen, and a
// 4-connected flood fill bounded by one colour.
#include <source_location>
#include <string_view>

namespace zentrik {

void FloodFill(double x, double y, int paintColour, int borderColour,
               std::source_location where = std::source_location::current());
// Commands U D L R E F G H, each with an optional count; moves are screen pixels.
void DrawStrokes(std::string_view commands,
                 std::source_location where = std::source_location::current());

}  // namespace zentrik

#pragma once
// Whole numbers from reals: the one half-to-even rounding used everywhere, and Floor.
#include <cmath>

namespace zentrik {

// Nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
constexpr long RoundHalfEven(double x) {
  const double lower = x >= 0 ? static_cast<double>(static_cast<long>(x))
                              : -static_cast<double>(static_cast<long>(-x));
  double floorValue = lower > x ? lower - 1 : lower;
  const double fraction = x - floorValue;
  long result = static_cast<long>(floorValue);
  if (fraction > 0.5 || (fraction == 0.5 && (result % 2 != 0))) ++result;
  return result;
}

// The largest whole number not greater than x, as a real: Floor(-0.5) is -1.
inline double Floor(double x) { return std::floor(x); }

static_assert(RoundHalfEven(2.5) == 2 && RoundHalfEven(3.5) == 4 && RoundHalfEven(-2.5) == -2);
static_assert(RoundHalfEven(-0.6) == -1 && RoundHalfEven(0.49) == 0 &&
              RoundHalfEven(755.5475) == 756);

}  // namespace zentrik

/*
 * Rounds in whole steps: 12.34 at one decimal is 123 steps, about 12.3.
 */
#include "jobs/job_rounding.h"

#include <cmath>

#include "vcl/math.h"

double job_rounding(double value, int decimals) {
  const double f = 1.0 / std::pow(10.0, decimals);
  return static_cast<double>(vcl::Round(value / f)) * f;
}

// The rounding of DXF job values to the decimal places of the job tab.
#pragma once

// `value` rounded to `decimals` places: (value / f) to the nearest, ties to even, times f, with
// f = 1 / 10^decimals held as a double. With 0 places 2.5 gives 2 and 3.5 gives 4.
double job_rounding(double value, int decimals);

// Single-axis stepping.
#include "app/Unit1.h"

void TForm1::lpt_out(int, std::int32_t, double) {}

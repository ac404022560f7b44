// Coordinated moves.
#include "app/Unit1.h"

void TForm1::move_to_xy(double, double, double) {}
void TForm1::move_to_xyz(double, double, double, double) {}
void TForm1::down_up(double, double) {}

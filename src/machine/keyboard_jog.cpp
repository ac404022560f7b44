// Keyboard jog.
#include "app/Unit1.h"

void TForm1::FormKeyPress(TObject*, char&) {}

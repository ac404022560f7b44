// Arrow pictures of the jog buttons.
#include "app/Unit1.h"

void TForm1::set_arrow_glyphs() {}

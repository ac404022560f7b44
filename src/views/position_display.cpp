// The position display and the status bar.
#include "app/Unit1.h"

void TForm1::Timer4Timer(TObject*) {}
void TForm1::view_xyz() {}
void TForm1::StatusBar1DrawPanel(vcl::TStatusBar*, vcl::TStatusPanel*, const vcl::TRect&) {}

// The port test and the port monitor.
#include "app/Unit1.h"

void TForm1::Button4Click(TObject*) {}
void TForm1::Timer1Timer(TObject*) {}
void TForm1::SpinEdit1Change(TObject*) {}

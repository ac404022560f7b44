// The STOP buttons and the pause question.
#include "app/Unit1.h"

void TForm1::B_stopClick(TObject*) {}
void TForm1::b_stop2Click(TObject*) {}
void TForm1::go_stop(const std::string&) {}

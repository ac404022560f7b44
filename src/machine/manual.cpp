// Manual control: jog speed and distance, jogs, zero, set coordinates, go to point, home.
#include "app/Unit1.h"
#include "vcl/math.h"

double TForm1::speed_ru() {
  const std::int32_t p = TrackBar1->Position();
  return vcl::RoundTo(static_cast<double>(p * p) / 700.0, -3);
}

std::int32_t TForm1::mmtostep(int) { return 0; }
void TForm1::B_leftClick(TObject*) {}
void TForm1::B_rightClick(TObject*) {}
void TForm1::B_upClick(TObject*) {}
void TForm1::B_downClick(TObject*) {}
void TForm1::B_z_upClick(TObject*) {}
void TForm1::B_z_downClick(TObject*) {}
void TForm1::Button5Click(TObject*) {}
void TForm1::Button6Click(TObject*) {}
void TForm1::Button7Click(TObject*) {}
void TForm1::Button8Click(TObject*) {}
void TForm1::BitBtn1Click(TObject*) {}
void TForm1::Button2Click(TObject*) {}
void TForm1::TrackBar1Change(TObject*) {}
void TForm1::TrackBar2Change(TObject*) {}

// The port test, which writes a byte chosen bit by bit to the data register, and the port
// monitor, which reads the data register back at its interval.
#include <string>

#include "app/Unit1.h"

void TForm1::Button4Click(TObject*) {
  vcl::TCheckBox* const bits[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4,
                                  CheckBox5, CheckBox6, CheckBox7, CheckBox8};
  int value = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (bits[bit]->Checked()) value |= 1 << bit;
  }
  Label35->SetCaption(std::to_string(value));
  // Exactly the chosen byte: no spindle bits, no strobe, the machine state untouched.
  FPort->WritePort(current_lpt(), RegData, static_cast<std::uint8_t>(value));
}

void TForm1::Timer1Timer(TObject*) {
  Label23->SetCaption(std::to_string(FPort->ReadPort(current_lpt(), RegData)));
  // Each reader reads the register again: nine reads per tick.
  bool (TForm1::*const readers[])() = {&TForm1::data_bit0, &TForm1::data_bit1, &TForm1::data_bit2,
                                       &TForm1::data_bit3, &TForm1::data_bit4, &TForm1::data_bit5,
                                       &TForm1::data_bit6, &TForm1::data_bit7};
  vcl::TGauge* const gauges[] = {Gauge2, Gauge3, Gauge4, Gauge5, Gauge6, Gauge7, Gauge8, Gauge9};
  for (int bit = 0; bit < 8; ++bit) gauges[bit]->SetProgress((this->*readers[bit])() ? 100 : 0);
}

void TForm1::SpinEdit1Change(TObject*) {
  Timer1->SetInterval(SpinEdit1->Value());
}

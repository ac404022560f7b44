// Components of the port test "Проверка порта LPT" and the port monitor "состояние порта LPT"
// on the settings page.
#include "app/Unit1.h"
#include "app/controls_setup.h"

// The handlers of the port test and the monitor pick these controls by bit, so the order of the
// two pointer tables below has to match theirs.
void TForm1::create_port_tools() {
  using namespace setup;

  GroupBox6 = place(new vcl::TGroupBox(this, TabSheet1), 4, 264, 273, 81);
  GroupBox6->SetCaption("состояние порта LPT");
  // These are addresses of the form's members, so one loop can build each gauge and store it.
  // Index 0 is Gauge2, which Timer1Timer fills from data_bit0.
  vcl::TGauge** monitor_gauges[] = {&Gauge2, &Gauge3, &Gauge4, &Gauge5,
                                    &Gauge6, &Gauge7, &Gauge8, &Gauge9};
  for (int bit = 0; bit < 8; ++bit) {
    // The captions count from 1, so bit 0 reads "1" and bit 7 reads "8".
    label(this, GroupBox6, std::to_string(bit + 1), 14 + 16 * bit, 16, 8);
    auto* gauge = place(new vcl::TGauge(this, GroupBox6), 12 + 16 * bit, 32, 13, 13);
    gauge->SetForeColor(vcl::clRed);
    gauge->SetShowText(false);
    *monitor_gauges[bit] = gauge;
  }
  Label42 = label(this, GroupBox6, "биты", 140, 16, 30);
  Label23 = label(this, GroupBox6, "0", 140, 32, 30);
  Label58 = label(this, GroupBox6, "время опроса, мс", 176, 12, 95);
  SpinEdit1 = place(new vcl::TSpinEdit(this, GroupBox6), 196, 28, 53, 22);
  SpinEdit1->SetRange(50, 5000);
  SpinEdit1->SetIncrement(100);
  SpinEdit1->SetValue(500);
  SpinEdit1->SetTypingEnabled(false);
  // Bound after the value is set, so SetValue(500) above cannot run SpinEdit1Change, and Timer1
  // keeps its interval while the page is built.
  SpinEdit1->OnChange = vcl::bind(this, &TForm1::SpinEdit1Change);

  GroupBox1 = place(new vcl::TGroupBox(this, TabSheet1), 4, 344, 273, 53);
  GroupBox1->SetCaption("Проверка порта LPT");
  // CheckBox1 must stay at index 0: Button4Click gives it the weight 1, so boxes 1 and 4 checked
  // send 1 + 8 = 9.
  vcl::TCheckBox** test_bits[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                                  &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
  for (int bit = 0; bit < 8; ++bit) {
    label(this, GroupBox1, std::to_string(bit + 1), 20 + 16 * bit, 16, 8);
    *test_bits[bit] = check_box(this, GroupBox1, "", false, 16 + 16 * bit, 32, 17);
  }
  Label35 = label(this, GroupBox1, "0", 156, 32, 24);
  Button4 = button(this, GroupBox1, "передать в lpt", 184, 28, 81, 21);
  Button4->OnClick = vcl::bind(this, &TForm1::Button4Click);
}

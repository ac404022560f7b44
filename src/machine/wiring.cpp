// The machine's wiring to the parallel port: the port choice, the data-bit and limit-switch
// readers, the spindle switch and the full-step option.
#include "app/Unit1.h"
#include "machine/listed_ports.h"
#include "machine/switch_inputs.h"

std::uint8_t TForm1::current_lpt() {
  // The text is looked up again only when it has changed since the last lookup.
  if (ComboBox1->TextChanges() == port_choice_.text_changes) return port_choice_.code;
  port_choice_ = {ComboBox1->TextChanges(), kUnlistedPortCode};
  const std::string text = ComboBox1->Text();
  for (const ListedPort& port : kListedPorts) {
    if (text == port.label) {
      port_choice_.code = port.code;
      break;
    }
  }
  return port_choice_.code;
}

namespace {

bool data_bit(TLptPortConnection& port, std::uint8_t lpt, int bit) {
  return (port.ReadPort(lpt, RegData) & (1 << bit)) != 0;
}

}  // namespace

bool TForm1::data_bit0() {
  return data_bit(*FPort, current_lpt(), 0);
}
bool TForm1::data_bit1() {
  return data_bit(*FPort, current_lpt(), 1);
}
bool TForm1::data_bit2() {
  return data_bit(*FPort, current_lpt(), 2);
}
bool TForm1::data_bit3() {
  return data_bit(*FPort, current_lpt(), 3);
}
bool TForm1::data_bit4() {
  return data_bit(*FPort, current_lpt(), 4);
}
bool TForm1::data_bit5() {
  return data_bit(*FPort, current_lpt(), 5);
}
bool TForm1::data_bit6() {
  return data_bit(*FPort, current_lpt(), 6);
}
bool TForm1::data_bit7() {
  return data_bit(*FPort, current_lpt(), 7);
}

// Each reads the status register anew.
bool TForm1::limit_x_ok() {
  return switch_free(kHomeSwitches[kAxisX], FPort->ReadPort(current_lpt(), RegStatus));
}
bool TForm1::limit_y_ok() {
  return switch_free(kHomeSwitches[kAxisY], FPort->ReadPort(current_lpt(), RegStatus));
}
bool TForm1::limit_z_ok() {
  return switch_free(kHomeSwitches[kAxisZ], FPort->ReadPort(current_lpt(), RegStatus));
}
bool TForm1::limit_max_ok() {
  return switch_free(kMaxSwitch, FPort->ReadPort(current_lpt(), RegStatus));
}

void TForm1::CheckBox10Click(TObject*) {
  const bool on = CheckBox10->Checked();
  if (CheckBox20->Checked()) {
    // Step/Dir mode: the spindle output is the control register's bit 0.
    FPort->WritePort(current_lpt(), RegControl, on ? 1 : 0);
    state.drive.spindle_on = on ? 1 : 0;
    return;
  }
  state.drive.spindle_on = on ? 1 : 0;
  state.drive.spindle_bits = on ? kSpindleBitD7 : 0;
  // No strobe: the drivers keep their patterns, only D7 changes.
  FPort->WritePort(
      current_lpt(), RegData,
      static_cast<std::uint8_t>(state.drive.last_motor_pattern + state.drive.spindle_bits));
}

void TForm1::CheckBox11Click(TObject*) {
  CheckBox10->SetEnabled(!CheckBox11->Checked());
  CheckBox10->SetChecked(false);  // runs CheckBox10Click only when it was checked
}

void TForm1::CheckBox12Click(TObject*) {
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) state.drive.phase_index[axis] = 1;
}

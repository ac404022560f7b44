// The port wiring: port choice, switch and data-bit readers, spindle and full-step options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/program_harness.h"

namespace {

using harness::Program;

// Only the exact texts "$3BC" and "$378" select the first two codes. Everything else tried here
// gives LptCode3, including lower-case "$3bc" and an empty text, so "$278" cannot be told from the
// fallback.
TEST(Wiring, PortChoiceIsReadFromTheComboText) {
  Program program;
  const struct {
    const char* text;
    std::uint8_t code;
  } cases[] = {{"$3BC", LptCode1}, {"$378", LptCode2}, {"$278", LptCode3},
               {"$3bc", LptCode3}, {"", LptCode3},     {"<...>", LptCode3}};
  for (const auto& c : cases) {
    program.form().ComboBox1->SetText(c.text);
    EXPECT_EQ(program.form().current_lpt(), c.code) << c.text;
  }
}

TEST(Wiring, SpindleSwitchInPhaseModeRewritesTheDataRegister) {
  Program program;
  TForm1& form = program.form();
  // A pattern other than 0 shows that the spindle bit is merged with the motor bits: on writes
  // 0x80 | 6 = 134, off writes plain 6.
  form.state.drive.last_motor_pattern = 6;
  // Drops what was written before the clicks, since the expectations below compare whole logs.
  program.clear_port_log();
  form.CheckBox10->Click();
  EXPECT_EQ(form.state.drive.spindle_on, 1);
  EXPECT_EQ(form.state.drive.spindle_bits, 0x80);
  form.CheckBox10->Click();
  EXPECT_EQ(form.state.drive.spindle_on, 0);
  EXPECT_EQ(form.state.drive.spindle_bits, 0);
  EXPECT_EQ(program.writes(LptCode2), (std::vector<std::uint8_t>{134, 6}));
  EXPECT_TRUE(program.writes(LptCode2 | RegControl).empty());
}

TEST(Wiring, SpindleSwitchInStepDirModeUsesTheControlRegisterOnly) {
  Program program;
  TForm1& form = program.form();
  // Checking CheckBox20 selects the step/dir mode, in which the spindle leaves spindle_bits at 0
  // and is written to the control register as 1 and then 0.
  form.CheckBox20->SetChecked(true);
  form.state.drive.spindle_pin_mask = 128;  // also with the spindle on a data bit
  program.clear_port_log();
  form.CheckBox10->Click();
  EXPECT_EQ(form.state.drive.spindle_on, 1);
  EXPECT_EQ(form.state.drive.spindle_bits, 0);
  form.CheckBox10->Click();
  EXPECT_EQ(form.state.drive.spindle_on, 0);
  EXPECT_EQ(program.writes(LptCode2 | RegControl), (std::vector<std::uint8_t>{1, 0}));
  EXPECT_TRUE(program.writes(LptCode2).empty());
}

TEST(Wiring, AutomaticSpindleDisablesTheSwitchAndSwitchesItOff) {
  Program program;
  TForm1& form = program.form();
  form.CheckBox10->Click();
  program.clear_port_log();
  // Checking CheckBox11 unchecks CheckBox10 as well as disabling it, and that change writes the
  // data register once, without the spindle bit.
  form.CheckBox11->Click();
  EXPECT_FALSE(form.CheckBox10->Enabled());
  EXPECT_FALSE(form.CheckBox10->Checked());
  EXPECT_EQ(form.state.drive.spindle_bits, 0);
  EXPECT_EQ(program.writes(LptCode2), (std::vector<std::uint8_t>{0}));

  program.clear_port_log();
  form.CheckBox11->Click();  // unchecked: enabled again, nothing written
  EXPECT_TRUE(form.CheckBox10->Enabled());
  form.CheckBox11->Click();  // checked while the switch is off: only disables it
  EXPECT_FALSE(form.CheckBox10->Enabled());
  // Covers both clicks since the log was cleared: neither enabling the switch again nor disabling
  // it while it is off may touch the port.
  EXPECT_TRUE(program.writes(LptCode2).empty());
}

TEST(Wiring, FullStepChangeResetsEveryPhaseIndex) {
  Program program;
  TForm1& form = program.form();
  // Both directions are tried because unchecking has to reset the indices just as checking does.
  for (bool checked : {true, false}) {
    // None of the three values is 1, so an axis that is not reset shows up.
    form.state.drive.phase_index = {4, 7, 2};
    form.CheckBox12->SetChecked(checked);
    // Axes are numbered from 1 here, and the reset value is 1 too, not 0.
    for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(form.state.drive.phase_index[axis], 1);
  }
}

// The table pins each reader to one bit: x is 0x40, z is 0x20, max is 0x10, and y is 0x80
// inverted. For 0x50 (0101 0000) x and max are set and z is clear, while y answers true because
// 0x80 is clear. The 0x78 row shows that bit 0x08 changes nothing.
TEST(Wiring, LimitReadersTestOneStatusBitEach) {
  harness::ProgramOptions options;
  options.fake_platform = true;
  Program program(options, nullptr);
  TForm1& form = program.form();
  form.ComboBox1->SetText("$378");
  const struct {
    std::uint8_t status;
    bool x, y, z, max;
  } cases[] = {
      {0xFF, true, false, true, true}, {0x00, false, true, false, false},
      {0x70, true, true, true, true},  {0x78, true, true, true, true},
      {0x30, false, true, true, true}, {0xF0, true, false, true, true},
      {0x50, true, true, false, true}, {0x60, true, true, true, false},
  };
  for (const auto& c : cases) {
    program.fake().fix_register(platform::Bus::kDevice, LptCode2 | RegStatus, c.status);
    SCOPED_TRACE(static_cast<int>(c.status));
    EXPECT_EQ(form.limit_x_ok(), c.x);
    EXPECT_EQ(form.limit_y_ok(), c.y);
    EXPECT_EQ(form.limit_z_ok(), c.z);
    EXPECT_EQ(form.limit_max_ok(), c.max);
  }
}

TEST(Wiring, FailedReadsReportTheSwitchesAsTheReaderRules) {
  harness::ProgramOptions options;
  options.fake_platform = true;
  Program program(options, nullptr);
  TForm1& form = program.form();
  // A failed request leaves the fill byte where the value would be, so the readers see a status of
  // 0x00. The results match that row of the table above: only the inverted y reader answers true.
  program.fake().fail_device_requests({.fill = 0});
  EXPECT_FALSE(form.limit_x_ok());
  EXPECT_TRUE(form.limit_y_ok());
  EXPECT_FALSE(form.limit_z_ok());
  EXPECT_FALSE(form.limit_max_ok());
  EXPECT_FALSE(form.data_bit0());
}

TEST(Wiring, DataBitsReadTheDataRegisterAnew) {
  harness::ProgramOptions options;
  options.fake_platform = true;
  Program program(options, nullptr);
  TForm1& form = program.form();
  form.ComboBox1->SetText("$378");
  program.fake().fix_register(platform::Bus::kDevice, LptCode2 | RegData, 0xA5);
  // 0xA5 is 1010 0101, so bits 0, 2, 5 and 7 are set; the array starts at bit 0.
  const bool expected[] = {true, false, true, false, false, true, false, true};
  bool (TForm1::*readers[])() = {&TForm1::data_bit0, &TForm1::data_bit1, &TForm1::data_bit2,
                                 &TForm1::data_bit3, &TForm1::data_bit4, &TForm1::data_bit5,
                                 &TForm1::data_bit6, &TForm1::data_bit7};
  // Resets the request count, so that the 8 checked below come from the readers alone.
  program.fake().clear_logs();
  for (int bit = 0; bit < 8; ++bit) EXPECT_EQ((form.*readers[bit])(), expected[bit]) << bit;
  // One request for each reader: none of them may answer from a value read earlier.
  EXPECT_EQ(program.fake().device_requests(), 8u);
}

}  // namespace

/*
 * Drives the two port tools through the form's controls and checks them against the simulated
 * port's log of accesses. The sender turns eight check boxes into one byte and writes it; the
 * monitor reads the data register on each Timer1 tick into a label and eight gauges. Log counts
 * run from the last clear, so a test that counts accesses clears the log just before the action it
 * measures.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "harness/program_harness.h"

namespace {

using harness::Program;

// Index i holds the box of bit i, so the order of this list decides which bit each box stands for.
std::array<vcl::TCheckBox*, 8> test_boxes(TForm1& form) {
  return {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4,
          form.CheckBox5, form.CheckBox6, form.CheckBox7, form.CheckBox8};
}

// The gauges start at Gauge2, so bit k belongs to Gauge(k + 2): bit 0 to Gauge2, bit 7 to Gauge9.
std::array<vcl::TGauge*, 8> gauges(TForm1& form) {
  return {form.Gauge2, form.Gauge3, form.Gauge4, form.Gauge5,
          form.Gauge6, form.Gauge7, form.Gauge8, form.Gauge9};
}

// Clicks "передать в lpt" with the boxes of the given numbers (1..8) checked.
void send_test_byte(TForm1& form, const std::vector<int>& boxes) {
  for (vcl::TCheckBox* box : test_boxes(form)) box->SetChecked(false);
  // Box numbers count from 1 and the array from 0; std::array's operator[] does not check its
  // index, so callers must keep to 1..8.
  for (int box : boxes) test_boxes(form)[static_cast<std::size_t>(box - 1)]->SetChecked(true);
  form.Button4->Click();
}

// The boxes whose bits make `value`.
std::vector<int> boxes_of(int value) {
  std::vector<int> boxes;
  for (int bit = 0; bit < 8; ++bit) {
    // For 17 = 1 + 16, bits 0 and 4 are set and the result is {1, 5}; 0 gives an empty list.
    if (value & (1 << bit)) boxes.push_back(bit + 1);
  }
  return boxes;
}

// The monitor's gauges as a byte: bit k set when the gauge of bit k is full.
int gauge_byte(TForm1& form) {
  int value = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const int progress = gauges(form)[static_cast<std::size_t>(bit)]->Progress();
    // A gauge has to be empty or full; a value between fails here and leaves its bit clear in the
    // result.
    EXPECT_TRUE(progress == 0 || progress == 100) << bit;
    if (progress == 100) value |= 1 << bit;
  }
  return value;
}

TEST(PortTest, WritesExactlyTheChosenByte) {
  Program program;
  TForm1& form = program.form();
  const struct {
    std::vector<int> boxes;
    std::uint8_t value;
  } cases[] = {
      {{}, 0}, {{1, 2, 3, 4, 5, 6, 7, 8}, 255}, {{1, 5}, 17}, {{8}, 128}, {{4, 6, 7}, 104}};
  form.CheckBox10->Click();  // spindle on: its bit is not added to the test byte
  // A non-zero motor pattern, so that a send that reset or replaced it would show in the check
  // below.
  form.state.drive.last_motor_pattern = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.value});
    program.clear_port_log();
    send_test_byte(form, c.boxes);
    EXPECT_EQ(form.Label35->Caption(), std::to_string(c.value));
    EXPECT_EQ(program.writes(LptCode2), (std::vector<std::uint8_t>{c.value}));
    // One entry in total means that the send neither read the port nor wrote to another register.
    EXPECT_EQ(program.port_log().size(), 1u);
    EXPECT_EQ(form.state.drive.last_motor_pattern, 6);
  }
}

TEST(PortMonitor, ShowsTheDataRegisterWithNineReadsPerTick) {
  Program program;
  TForm1& form = program.form();
  for (int value : {3, 0, 255, 17, 128}) {
    SCOPED_TRACE(value);
    send_test_byte(form, boxes_of(value));

    program.clear_port_log();
    form.Timer1->Fire();
    EXPECT_EQ(form.Label23->Caption(), std::to_string(value));
    EXPECT_EQ(gauge_byte(form), value);
    EXPECT_EQ(program.reads(LptCode2), 9u);
    EXPECT_EQ(program.port_log().size(), 9u);
  }
}

TEST(PortMonitor, ShowsZeroAfterMotorsOff) {
  Program program;
  TForm1& form = program.form();
  send_test_byte(form, {1, 2});  // pattern 3: Gauge2 and Gauge3 full
  form.Timer1->Fire();
  // Makes sure the monitor has shown a non-zero byte, so that the later 0 is a real change.
  ASSERT_EQ(form.Label23->Caption(), "3");
  form.motors_off();
  form.Timer1->Fire();
  EXPECT_EQ(form.Label23->Caption(), "0");
  EXPECT_EQ(gauge_byte(form), 0);
}

TEST(PortTools, BothFollowThePortChoiceAtTheirNextAccess) {
  Program program;
  TForm1& form = program.form();
  form.ComboBox1->SetText("$278");  // no port there: the bus reads 0xFF
  program.clear_port_log();
  send_test_byte(form, {2});
  form.Timer1->Fire();
  EXPECT_EQ(program.writes(LptCode3), (std::vector<std::uint8_t>{2}));
  // The write of 2 and the nine reads must both use the new address; the display then shows what
  // was read, 255, not the byte sent.
  EXPECT_EQ(program.reads(LptCode3), 9u);
  EXPECT_EQ(program.reads(LptCode2), 0u);
  EXPECT_EQ(form.Label23->Caption(), "255");
  EXPECT_EQ(gauge_byte(form), 255);
}

TEST(PortMonitor, IntervalFollowsTheSpinEdit) {
  Program program;
  TForm1& form = program.form();
  EXPECT_EQ(form.Timer1->Interval(), 500);
  for (int interval : {50, 1200, 5000}) {
    form.SpinEdit1->SetValue(interval);
    EXPECT_EQ(form.Timer1->Interval(), interval);
  }
}

}  // namespace

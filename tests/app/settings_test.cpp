/*
 * Checks how cfg.ini turns into machine state and control values at start-up, and how Button9
 * takes the edits back into the state and the file. The load tests build a Program from a file
 * text and look at the result at once. The save tests then change edits, click, and compare the
 * state, the messages and the file. A save works in steps, so the tests with a bad text also pin
 * down which steps were already done when it stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/program_harness.h"

namespace {

using harness::Program;
using harness::ProgramOptions;

// The Program is built directly in the caller's variable, without a copy or move, and has read the
// file by the time the caller gets it.
Program with_cfg(const std::string& cfg) {
  ProgramOptions options;
  options.cfg_ini = cfg;
  return Program(options);
}

TEST(SettingsLoad, SectionLineOnlyGivesTheReadDefaults) {
  Program program = with_cfg("[SOME]\n");
  TForm1& form = program.form();
  const MachineState& state = program.state();
  // Axes are counted from 1 as X, Y, Z, so the loops leave out index 0.
  for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(state.axes.steps_per_mm[axis], 400);
  EXPECT_EQ(form.Edit1->Text(), "400");
  EXPECT_EQ(form.Edit2->Text(), "400");
  EXPECT_EQ(form.Edit3->Text(), "400");
  EXPECT_EQ(state.axes.travel_x, 100);
  EXPECT_EQ(state.axes.travel_y, 100);
  EXPECT_EQ(state.axes.travel_z, 100);
  EXPECT_EQ(form.Edit6->Text(), "100");
  EXPECT_EQ(form.Edit8->Text(), "100");
  for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(state.axes.backlash_mm[axis], 0);
  EXPECT_EQ(form.ly_x->Text(), "0");
  for (vcl::TCheckBox* box :
       {form.CheckBox20, form.CheckBox18, form.CheckBox12, form.CheckBox19, form.CheckBox16}) {
    EXPECT_FALSE(box->Checked()) << box->Caption();
  }
  // The same mask that the explicit line sp=1 gives in the pin test below.
  EXPECT_EQ(state.drive.spindle_pin_mask, -1);
  EXPECT_EQ(state.drive.step_masks[1], 8);
  EXPECT_EQ(state.drive.step_masks[2], 2);
  EXPECT_EQ(state.drive.step_masks[3], 128);  // a missing zstep is pin 9, D7
  EXPECT_EQ(state.drive.dir_masks[1], 16);
  EXPECT_EQ(state.drive.dir_masks[2], 4);
  EXPECT_EQ(state.drive.dir_masks[3], 1);
  // 2000 picture pixels over the default side of 100 mm make 20 pixels per mm.
  EXPECT_EQ(state.display.table_scale, 20);
  EXPECT_TRUE(program.dialogs().messages.empty());
}

TEST(SettingsLoad, ByteOrderMarkBeforeTheSectionIsReadPastAndKept) {
  Program program = with_cfg("\xEF\xBB\xBF[SOME]\nitx=200\n");
  EXPECT_EQ(program.state().axes.steps_per_mm[1], 200);
  program.form().Button9->Click();
  const std::string saved = harness::read_file(program.folder() + "cfg.ini");
  EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF[SOME]\nitx=200\n")) << saved;
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '['), 1) << saved;  // no second section
}

TEST(SettingsLoad, MissingFileIsReportedAndTheDesignValuesStay) {
  // With nullopt there is no cfg.ini at all, unlike a file that holds only its section line.
  Program program(ProgramOptions{.cfg_ini = std::nullopt});
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, "Фай конфигурации отсутствует");
  // Without the file the design texts are not converted either: Edit6 shows 150 while the steps
  // and the scale stay 0.
  EXPECT_EQ(program.state().axes.steps_per_mm[1], 0);
  EXPECT_EQ(program.state().display.table_scale, 0);
  EXPECT_EQ(program.form().Edit6->Text(), "150");
  EXPECT_TRUE(program.form().CheckBox19->Checked());
  EXPECT_EQ(program.form().Label46->Caption(), "0.01");
  EXPECT_FALSE(program.terminated());
}

TEST(SettingsLoad, ValuesConvertWithTheCommaSeparator) {
  // The lower-case section and the upper-case ITX also show that names are matched without regard
  // to case.
  Program program = with_cfg("[some]\nITX=133,33333\nity=12.5\nly_x=0,05\nx_gab=160\ny_gab=100\n");
  EXPECT_EQ(program.state().axes.steps_per_mm[1], 133.33333);
  // The edit shows four decimals, while the state keeps all five that the file holds.
  EXPECT_EQ(program.form().Edit1->Text(), "133,3333");
  EXPECT_EQ(program.state().axes.steps_per_mm[2], 400);  // a point does not convert
  EXPECT_EQ(program.state().axes.backlash_mm[1], 0.05);
  EXPECT_EQ(program.form().ly_x->Text(), "0,05");
  EXPECT_EQ(program.state().display.table_scale, 12);  // 12.5 rounds to even
  EXPECT_EQ(program.form().Label46->Caption(), "1,286");
}

// The scale is 2000 over the larger side, rounded half to even: 150 gives 13.33 and so 13, 800
// gives 2.5 and so 2, 3999 gives just over 0.5 and so 1, 4000 gives exactly 0.5 and so 0. A larger
// side of zero or less gives 0.
TEST(SettingsLoad, TableScaleFollowsTheLargerSide) {
  const struct {
    int x, y, scale;
  } cases[] = {{160, 100, 12}, {100, 150, 13}, {150, 150, 13}, {800, 800, 2},
               {3999, 10, 1},  {4000, 10, 0},  {0, 0, 0},      {-5, -9, 0}};
  for (const auto& c : cases) {
    Program program =
        with_cfg("[SOME]\nx_gab=" + std::to_string(c.x) + "\ny_gab=" + std::to_string(c.y) + "\n");
    EXPECT_EQ(program.state().display.table_scale, c.scale) << c.x << " by " << c.y;
  }
}

// Pins 2, 7 and 9 stand for data lines D0, D5 and D7, so their masks are 1 << (pin - 2): 1, 32 and
// 128. Pins 0, 1 and 10 do not follow that formula.
TEST(SettingsLoad, PinNumbersGoThroughThePinTable) {
  const struct {
    const char* line;
    std::int32_t expected;
  } cases[] = {
      {"sp=1", -1},   {"sp=9", 128}, {"sp=0", 8}, {"sp=12", 0},  // refused: the initial mask stays
      {"sp=$9", 128},
  };
  for (const auto& c : cases) {
    // The pins are read at start-up, so every case needs a Program of its own.
    Program program = with_cfg(std::string("[SOME]\n") + c.line + "\n");
    EXPECT_EQ(program.state().drive.spindle_pin_mask, c.expected) << c.line;
  }
  const struct {
    const char* line;
    bool step;
    int axis;
    // For ystep=-1 and xdir=abc the expected 2 and 16 are the masks that a missing key gives.
    std::int32_t expected;
  } axis_cases[] = {
      {"xstep=2", true, 1, 1},   {"zstep=1", true, 3, 9},    {"ystep=-1", true, 2, 2},
      {"zdir=10", false, 3, 32}, {"xdir=abc", false, 1, 16},
  };
  for (const auto& c : axis_cases) {
    Program program = with_cfg(std::string("[SOME]\n") + c.line + "\n");
    const auto& masks = c.step ? program.state().drive.step_masks : program.state().drive.dir_masks;
    EXPECT_EQ(masks[c.axis], c.expected) << c.line;
  }
}

TEST(SettingsLoad, FullStepOptionResetsThePhaseIndices) {
  Program program = with_cfg("[SOME]\nful_st=1\n");
  EXPECT_TRUE(program.form().CheckBox12->Checked());
  for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(program.state().drive.phase_index[axis], 1);
}

TEST(SettingsSave, RoundTripKeepsThePinKeysAndOtherLines) {
  const std::string cfg =
      "; machine of the workshop\n[SOME]\nitx=400\nsp=9\nxstep=7\nzstep=8\n[other]\nkeep=1\n";
  // Declared outside the block so that the text outlives the first Program, which is gone before
  // the second one starts.
  std::string saved;
  {
    Program program = with_cfg(cfg);
    TForm1& form = program.form();
    form.Edit1->SetText("133,33333");
    form.Edit7->SetText("120");
    form.ly_y->SetText("0,05");
    form.CheckBox18->SetChecked(true);
    form.Button9->Click();
    EXPECT_TRUE(program.dialogs().messages.empty());
    // Saving takes the number at four decimals into the state too, whereas loading keeps five.
    EXPECT_EQ(program.state().axes.steps_per_mm[1], 133.3333);
    EXPECT_EQ(form.Edit1->Text(), "133,33333");  // the edit keeps what was typed
    saved = harness::read_file(program.folder() + "cfg.ini");
  }
  // Each line is searched for on its own, so their order is not tested. The pin keys, the remark
  // and the [other] section must come through a save that changes other keys.
  for (const char* line :
       {"; machine of the workshop\n", "itx=133,3333\n", "sp=9\n", "xstep=7\n", "zstep=8\n",
        "y_gab=120\n", "ly_y=0,05\n", "konech=1\n", "gab=0\n", "[other]\nkeep=1\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  }

  Program reloaded = with_cfg(saved);
  // The kept pin keys still work after a reload: sp=9 gives 128 and xstep=7 gives 32.
  EXPECT_EQ(reloaded.state().drive.spindle_pin_mask, 128);
  EXPECT_EQ(reloaded.state().drive.step_masks[1], 32);
  EXPECT_EQ(reloaded.state().axes.travel_y, 120);
  EXPECT_TRUE(reloaded.form().CheckBox18->Checked());
}

// The steps and travel_x are taken over before Edit7 fails; travel_y, the backlash, the scale and
// the file stay as they were.
TEST(SettingsSave, BadTableSizeStopsTheSaveWhereItIs) {
  Program program = with_cfg(harness::sample_cfg_ini());
  TForm1& form = program.form();
  const std::string before = harness::read_file(program.folder() + "cfg.ini");
  form.Edit1->SetText("200");
  form.Edit6->SetText("300");
  form.Edit7->SetText("abc");
  form.ly_x->SetText("0,5");
  form.Button9->Click();

  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, "'abc' is not a valid integer value");
  EXPECT_EQ(program.state().axes.steps_per_mm[1], 200);
  EXPECT_EQ(program.state().axes.travel_x, 300);
  EXPECT_EQ(program.state().axes.travel_y, 150);
  EXPECT_EQ(program.state().axes.backlash_mm[1], 0);
  // Still 2000 / 150 rounded; with the new travel_x of 300 it would be 6.67, rounded to 7.
  EXPECT_EQ(program.state().display.table_scale, 13);
  EXPECT_EQ(harness::read_file(program.folder() + "cfg.ini"), before);
}

// Here the failure comes later, while keys are being written: itx and ly_x are already in the
// file, and ly_y keeps its old 0 because "0.5" has a point instead of a comma.
TEST(SettingsSave, BadBacklashLeavesTheEarlierKeysWritten) {
  Program program = with_cfg(harness::sample_cfg_ini());
  TForm1& form = program.form();
  form.Edit1->SetText("200");
  form.ly_x->SetText("0,5");
  form.ly_y->SetText("0.5");
  form.Button9->Click();
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, "'0.5' is not a valid floating point value");
  const std::string saved = harness::read_file(program.folder() + "cfg.ini");
  EXPECT_NE(saved.find("itx=200\n"), std::string::npos);
  EXPECT_NE(saved.find("ly_x=0,5\n"), std::string::npos);
  EXPECT_NE(saved.find("ly_y=0\n"), std::string::npos);
}

TEST(SettingsSave, MissingFileIsReportedAndNothingIsApplied) {
  Program program = with_cfg(harness::sample_cfg_ini());
  // Removed only after start-up has read it, so the single message comes from the save.
  std::remove((program.folder() + "cfg.ini").c_str());
  program.form().Edit1->SetText("200");
  program.form().Button9->Click();
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, "Фай конфигурации отсутствует");
  // The check for the file comes before any edit is applied, so the 200 typed above does not
  // replace the loaded 400.
  EXPECT_EQ(program.state().axes.steps_per_mm[1], 400);
}

}  // namespace

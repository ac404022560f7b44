// The machine settings file "cfg.ini": load at start-up, save from the settings page.
#include <filesystem>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "app/settings_file.h"
#include "platform/platform.h"
#include "vcl/inifiles.h"
#include "vcl/math.h"
#include "vcl/sysutils.h"

namespace settings_file {

std::int32_t table_scale_for(std::int32_t larger_size_mm) {
  if (larger_size_mm <= 0) return 0;
  return static_cast<std::int32_t>(vcl::Round(2000.0L / larger_size_mm));
}

}  // namespace settings_file

namespace {

std::string settings_path() { return platform::current().program_folder() + settings_file::kFileName; }

// The data-register value of a pin number; false for a number the pin table has no entry for.
bool read_pin_mask(const vcl::TIniFile& ini, const settings_file::IntegerKey& key,
                   std::int32_t& mask) {
  std::int32_t pin = ini.ReadInteger(settings_file::kSection, key.key, key.read_default);
  if (pin < settings_file::kLowestPin || pin > settings_file::kHighestPin) return false;
  mask = pin_bits[pin];
  return true;
}

}  // namespace

void TForm1::load_settings() {
  using namespace settings_file;
  const std::string path = settings_path();
  if (!std::filesystem::exists(path)) {
    vcl::ShowMessage(kMissingText);
    return;
  }
  vcl::TIniFile ini(path);

  vcl::TEdit* steps_edits[] = {Edit1, Edit2, Edit3};
  vcl::TEdit* travel_edits[] = {Edit6, Edit7, Edit8};
  vcl::TEdit* backlash_edits[] = {ly_x, ly_y, ly_z};
  std::int32_t* travels[] = {&state.travel_x, &state.travel_y, &state.travel_z};
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    const RealKey& key = kStepsPerMm[axis - 1];
    state.steps_per_mm[axis] = ini.ReadFloat(kSection, key.key, key.read_default);
    steps_edits[axis - 1]->SetText(fixed_point_text(state.steps_per_mm[axis]));
  }
  for (int i = 0; i < 3; ++i) {
    *travels[i] = ini.ReadInteger(kSection, kTravel[i].key, kTravel[i].read_default);
    travel_edits[i]->SetText(vcl::IntToStr(*travels[i]));
  }
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    const RealKey& key = kBacklash[axis - 1];
    state.backlash_mm[axis] = ini.ReadFloat(kSection, key.key, key.read_default);
    backlash_edits[axis - 1]->SetText(vcl::FloatToStr(state.backlash_mm[axis]));
  }
  Label46->SetCaption(fixed_point_text(speed_ru()));

  vcl::TCheckBox* options[] = {CheckBox20, CheckBox18, CheckBox12, CheckBox19, CheckBox16};
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    options[i]->SetChecked(ini.ReadBool(kSection, kOptions[i], false));
  }

  // A pin number outside the pin table is refused: the mask keeps its value.
  if (read_pin_mask(ini, kSpindlePin, state.spindle_pin_mask) && state.spindle_pin_mask == 9) {
    state.spindle_pin_mask = -1;  // pin 1: the control register's output
  }
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    read_pin_mask(ini, kStepPins[axis - 1], state.step_masks[axis]);
  }
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    read_pin_mask(ini, kDirPins[axis - 1], state.dir_masks[axis]);
  }
  mashtab_stola();
}

void TForm1::save_settings() {
  using namespace settings_file;
  const std::string path = settings_path();
  if (!std::filesystem::exists(path)) {
    vcl::ShowMessage(kMissingText);
    return;
  }
  vcl::TIniFile ini(path);

  vcl::TEdit* steps_edits[] = {Edit1, Edit2, Edit3};
  vcl::TEdit* travel_edits[] = {Edit6, Edit7, Edit8};
  vcl::TEdit* backlash_edits[] = {ly_x, ly_y, ly_z};
  std::int32_t* travels[] = {&state.travel_x, &state.travel_y, &state.travel_z};
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    state.steps_per_mm[axis] = fixed_point_value(steps_edits[axis - 1]->Text());
  }
  for (int i = 0; i < 3; ++i) *travels[i] = vcl::StrToInt(travel_edits[i]->Text());
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    ini.WriteFloat(kSection, kStepsPerMm[axis - 1].key, state.steps_per_mm[axis]);
  }
  for (int i = 0; i < 3; ++i) ini.WriteInteger(kSection, kTravel[i].key, *travels[i]);
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    state.backlash_mm[axis] = fixed_point_value(backlash_edits[axis - 1]->Text());
    ini.WriteFloat(kSection, kBacklash[axis - 1].key, state.backlash_mm[axis]);
  }

  vcl::TCheckBox* options[] = {CheckBox20, CheckBox18, CheckBox12, CheckBox19, CheckBox16};
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    ini.WriteBool(kSection, kOptions[i], options[i]->Checked());
  }
  mashtab_stola();
}

void TForm1::Button9Click(TObject*) { save_settings(); }

void TForm1::mashtab_stola() {
  std::int32_t larger = state.travel_x > state.travel_y ? state.travel_x : state.travel_y;
  state.table_scale = settings_file::table_scale_for(larger);
}

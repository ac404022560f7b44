// The machine settings file "cfg.ini": load at start-up, save from the settings page.
#include <array>
#include <memory>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "app/settings_file.h"
#include "platform/files.h"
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

// The settings page's edits and option boxes, with the fields the table sizes go to.
struct SettingsPage {
  std::array<vcl::TEdit*, 3> steps_per_mm;
  std::array<vcl::TEdit*, 3> travel;
  std::array<vcl::TEdit*, 3> backlash;
  std::array<std::int32_t*, 3> travel_mm;
  std::array<vcl::TCheckBox*, 5> options;  // in the order of settings_file::kOptions
};

SettingsPage settings_page(TForm1& form) {
  return {{form.Edit1, form.Edit2, form.Edit3},
          {form.Edit6, form.Edit7, form.Edit8},
          {form.ly_x, form.ly_y, form.ly_z},
          {&form.state.axes.travel_x, &form.state.axes.travel_y, &form.state.axes.travel_z},
          {form.CheckBox20, form.CheckBox18, form.CheckBox12, form.CheckBox19, form.CheckBox16}};
}

// "cfg.ini" of the program's folder; the program never creates it: a missing file is reported
// and answers nullptr.
std::unique_ptr<vcl::TIniFile> open_settings_file() {
  const std::string path = platform::current().program_folder() + settings_file::kFileName;
  if (!platform::file_exists(path)) {
    vcl::ShowMessage(settings_file::kMissingText);
    return nullptr;
  }
  return std::make_unique<vcl::TIniFile>(path);
}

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
  const std::unique_ptr<vcl::TIniFile> file = open_settings_file();
  if (!file) return;
  vcl::TIniFile& ini = *file;

  const SettingsPage page = settings_page(*this);
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    const RealKey& key = kStepsPerMm[axis - 1];
    state.axes.steps_per_mm[axis] = ini.ReadFloat(kSection, key.key, key.read_default);
    page.steps_per_mm[axis - 1]->SetText(fixed_point_text(state.axes.steps_per_mm[axis]));
  }
  for (int i = 0; i < 3; ++i) {
    *page.travel_mm[i] = ini.ReadInteger(kSection, kTravel[i].key, kTravel[i].read_default);
    page.travel[i]->SetText(vcl::IntToStr(*page.travel_mm[i]));
  }
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    const RealKey& key = kBacklash[axis - 1];
    state.axes.backlash_mm[axis] = ini.ReadFloat(kSection, key.key, key.read_default);
    page.backlash[axis - 1]->SetText(vcl::FloatToStr(state.axes.backlash_mm[axis]));
  }
  Label46->SetCaption(fixed_point_text(speed_ru()));

  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    page.options[i]->SetChecked(ini.ReadBool(kSection, kOptions[i], false));
  }

  // A pin number outside the pin table is refused: the mask keeps its value.
  if (read_pin_mask(ini, kSpindlePin, state.drive.spindle_pin_mask) &&
      state.drive.spindle_pin_mask == 9) {
    state.drive.spindle_pin_mask = -1;  // pin 1: the control register's output
  }
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    read_pin_mask(ini, kStepPins[axis - 1], state.drive.step_masks[axis]);
  }
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    read_pin_mask(ini, kDirPins[axis - 1], state.drive.dir_masks[axis]);
  }
  mashtab_stola();
}

void TForm1::save_settings() {
  using namespace settings_file;
  const std::unique_ptr<vcl::TIniFile> file = open_settings_file();
  if (!file) return;
  vcl::TIniFile& ini = *file;

  const SettingsPage page = settings_page(*this);
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    state.axes.steps_per_mm[axis] = fixed_point_value(page.steps_per_mm[axis - 1]->Text());
  }
  for (int i = 0; i < 3; ++i) *page.travel_mm[i] = vcl::StrToInt(page.travel[i]->Text());
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    ini.WriteFloat(kSection, kStepsPerMm[axis - 1].key, state.axes.steps_per_mm[axis]);
  }
  for (int i = 0; i < 3; ++i) ini.WriteInteger(kSection, kTravel[i].key, *page.travel_mm[i]);
  for (int axis = kAxisX; axis <= kAxisZ; ++axis) {
    state.axes.backlash_mm[axis] = fixed_point_value(page.backlash[axis - 1]->Text());
    ini.WriteFloat(kSection, kBacklash[axis - 1].key, state.axes.backlash_mm[axis]);
  }

  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    ini.WriteBool(kSection, kOptions[i], page.options[i]->Checked());
  }
  mashtab_stola();
}

void TForm1::Button9Click(TObject*) {
  save_settings();
}

void TForm1::mashtab_stola() {
  std::int32_t larger =
      state.axes.travel_x > state.axes.travel_y ? state.axes.travel_x : state.axes.travel_y;
  state.display.table_scale = settings_file::table_scale_for(larger);
}

// The machine settings file "cfg.ini": load at start-up, save from the settings page.
#include <array>
#include <memory>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "vcl/inifiles.h"
#include "vcl/math.h"
#include "vcl/sysutils.h"

namespace {

constexpr const char* kFileName = "cfg.ini";
constexpr const char* kSection = "SOME";
constexpr const char* kMissingText = "Фай конфигурации отсутствует";

// What a key holds, and so how it is shown, converted and stored.
enum class Kind {
  StepsPerMm,  // real; its edit shows the fixed-point text; applied before any key is written
  Travel,      // integer mm; its edit shows the decimal text; applied before any key is written
  Backlash,    // real mm; its edit shows the general form; converted just before its write
  Option,      // Boolean: the check box is the option
  SpindlePin,  // pin numbers, only read: the data-register value of the pin table
  StepPin,
  DirPin,
};

struct Setting {
  const char* key;
  Kind kind;
  double read_default;
  int axis;                            // 1..3 for the per-axis kinds
  vcl::TEdit* TForm1::*edit;           // the settings page's edit, when the key has one
  vcl::TCheckBox* TForm1::*check_box;  // the option's check box
};

// "cfg.ini", section SOME, in the order of loading and saving. Pin 9 for a missing zstep: D7,
// the one pin that no other default output uses and that the motors-off byte 0x70 does not
// pulse.
constexpr std::array<Setting, 21> kSettings = {{
    {"itx", Kind::StepsPerMm, 400, kAxisX, &TForm1::Edit1, nullptr},
    {"ity", Kind::StepsPerMm, 400, kAxisY, &TForm1::Edit2, nullptr},
    {"itz", Kind::StepsPerMm, 400, kAxisZ, &TForm1::Edit3, nullptr},
    {"x_gab", Kind::Travel, 100, kAxisX, &TForm1::Edit6, nullptr},
    {"y_gab", Kind::Travel, 100, kAxisY, &TForm1::Edit7, nullptr},
    {"z_gab", Kind::Travel, 100, kAxisZ, &TForm1::Edit8, nullptr},
    {"ly_x", Kind::Backlash, 0, kAxisX, &TForm1::ly_x, nullptr},
    {"ly_y", Kind::Backlash, 0, kAxisY, &TForm1::ly_y, nullptr},
    {"ly_z", Kind::Backlash, 0, kAxisZ, &TForm1::ly_z, nullptr},
    {"st/dir", Kind::Option, 0, 0, nullptr, &TForm1::CheckBox20},
    {"konech", Kind::Option, 0, 0, nullptr, &TForm1::CheckBox18},
    {"ful_st", Kind::Option, 0, 0, nullptr, &TForm1::CheckBox12},
    {"gab", Kind::Option, 0, 0, nullptr, &TForm1::CheckBox19},
    {"off_move", Kind::Option, 0, 0, nullptr, &TForm1::CheckBox16},
    {"sp", Kind::SpindlePin, 1, 0, nullptr, nullptr},
    {"xstep", Kind::StepPin, 5, kAxisX, nullptr, nullptr},
    {"ystep", Kind::StepPin, 3, kAxisY, nullptr, nullptr},
    {"zstep", Kind::StepPin, 9, kAxisZ, nullptr, nullptr},
    {"xdir", Kind::DirPin, 6, kAxisX, nullptr, nullptr},
    {"ydir", Kind::DirPin, 4, kAxisY, nullptr, nullptr},
    {"zdir", Kind::DirPin, 2, kAxisZ, nullptr, nullptr},
}};

constexpr int kLowestPin = 0;
constexpr int kHighestPin = 9;
constexpr std::int32_t kControlRegisterPin = 9;  // the pin table's value for pin 1

// "cfg.ini" of the program's folder; the program never creates it: a missing file is reported
// and answers nullptr.
std::unique_ptr<vcl::TIniFile> open_settings_file() {
  const std::string path = platform::current().program_folder() + kFileName;
  if (!platform::file_exists(path)) {
    vcl::ShowMessage(kMissingText);
    return nullptr;
  }
  return std::make_unique<vcl::TIniFile>(path);
}

std::int32_t& travel_mm(MachineState& state, int axis) {
  return axis == kAxisX   ? state.axes.travel_x
         : axis == kAxisY ? state.axes.travel_y
                          : state.axes.travel_z;
}

// The data-register value of a pin number into `mask`; a number outside the pin table is
// refused and the mask keeps its value.
void read_pin_mask(const vcl::TIniFile& ini, const Setting& setting, std::int32_t& mask) {
  const std::int32_t pin =
      ini.ReadInteger(kSection, setting.key, static_cast<std::int32_t>(setting.read_default));
  if (pin >= kLowestPin && pin <= kHighestPin) mask = pin_bits[pin];
}

void load_setting(TForm1& form, const vcl::TIniFile& ini, const Setting& setting) {
  MachineState& state = form.state;
  const int axis = setting.axis;
  switch (setting.kind) {
    case Kind::StepsPerMm:
      state.axes.steps_per_mm[axis] = ini.ReadFloat(kSection, setting.key, setting.read_default);
      (form.*setting.edit)->SetText(fixed_point_text(state.axes.steps_per_mm[axis]));
      break;
    case Kind::Travel:
      travel_mm(state, axis) =
          ini.ReadInteger(kSection, setting.key, static_cast<std::int32_t>(setting.read_default));
      (form.*setting.edit)->SetText(vcl::IntToStr(travel_mm(state, axis)));
      break;
    case Kind::Backlash:
      state.axes.backlash_mm[axis] = ini.ReadFloat(kSection, setting.key, setting.read_default);
      (form.*setting.edit)->SetText(vcl::FloatToStr(state.axes.backlash_mm[axis]));
      break;
    case Kind::Option:
      (form.*setting.check_box)
          ->SetChecked(ini.ReadBool(kSection, setting.key, setting.read_default != 0));
      break;
    case Kind::SpindlePin:
      read_pin_mask(ini, setting, state.drive.spindle_pin_mask);
      if (state.drive.spindle_pin_mask == kControlRegisterPin) state.drive.spindle_pin_mask = -1;
      break;
    case Kind::StepPin:
      read_pin_mask(ini, setting, state.drive.step_masks[axis]);
      break;
    case Kind::DirPin:
      read_pin_mask(ini, setting, state.drive.dir_masks[axis]);
      break;
  }
}

// Steps per mm and table sizes take their edits' values before any key is written.
void apply_setting(TForm1& form, const Setting& setting) {
  const std::string text = setting.edit != nullptr ? (form.*setting.edit)->Text() : "";
  if (setting.kind == Kind::StepsPerMm) {
    form.state.axes.steps_per_mm[setting.axis] = fixed_point_value(text);
  } else if (setting.kind == Kind::Travel) {
    travel_mm(form.state, setting.axis) = vcl::StrToInt(text);
  }
}

void save_setting(TForm1& form, vcl::TIniFile& ini, const Setting& setting) {
  MachineState& state = form.state;
  const int axis = setting.axis;
  switch (setting.kind) {
    case Kind::StepsPerMm:
      ini.WriteFloat(kSection, setting.key, state.axes.steps_per_mm[axis]);
      break;
    case Kind::Travel:
      ini.WriteInteger(kSection, setting.key, travel_mm(state, axis));
      break;
    case Kind::Backlash:
      state.axes.backlash_mm[axis] = fixed_point_value((form.*setting.edit)->Text());
      ini.WriteFloat(kSection, setting.key, state.axes.backlash_mm[axis]);
      break;
    case Kind::Option:
      ini.WriteBool(kSection, setting.key, (form.*setting.check_box)->Checked());
      break;
    case Kind::SpindlePin:
    case Kind::StepPin:
    case Kind::DirPin:
      break;  // changed by editing the file only
  }
}

}  // namespace

void TForm1::load_settings() {
  const std::unique_ptr<vcl::TIniFile> ini = open_settings_file();
  if (!ini) return;
  for (const Setting& setting : kSettings) load_setting(*this, *ini, setting);
  Label46->SetCaption(fixed_point_text(speed_ru()));
  mashtab_stola();
}

void TForm1::save_settings() {
  const std::unique_ptr<vcl::TIniFile> ini = open_settings_file();
  if (!ini) return;
  for (const Setting& setting : kSettings) apply_setting(*this, setting);
  for (const Setting& setting : kSettings) save_setting(*this, *ini, setting);
  mashtab_stola();
}

void TForm1::Button9Click(TObject*) {
  save_settings();
}

void TForm1::mashtab_stola() {
  const std::int32_t larger =
      state.axes.travel_x > state.axes.travel_y ? state.axes.travel_x : state.axes.travel_y;
  // No picture scale exists for a table size of 0 or less.
  state.display.table_scale =
      larger <= 0 ? 0 : static_cast<std::int32_t>(vcl::Round(2000.0L / larger));
}

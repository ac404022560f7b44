// The job modes file "rez.ini" and the job-mode values read from the job page.
#include <array>

#include "app/Unit1.h"
#include "app/number_text.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "vcl/inifiles.h"

namespace {

// Moves the job page's speed and height texts between the edits, an ini file and the job state.
// One table pairs each edit with its key and default, so loading and saving cannot drift apart.
// Loading changes only the edits; the numbers reach state.job when get_rejim parses them.
constexpr const char* kFileName = "rez.ini";
constexpr const char* kSection = "rez";

struct JobModeKey {
  // A pointer to member, so the table can be constant and built before a form exists; the edit is
  // looked up when a handler runs.
  vcl::TEdit* TForm1::*edit;
  const char* key;
  const char* read_default;
};

// In the order of loading and saving.
constexpr std::array<JobModeKey, 6> kJobModeKeys = {{
    {&TForm1::e_sped, "sped", "2"},
    {&TForm1::e_sped2, "sped2", "2"},
    {&TForm1::e_sped_dow, "sped_dow", "2"},
    {&TForm1::e_sped_up, "sped_up", "2"},
    {&TForm1::e_pero, "pero", "1"},
    {&TForm1::e_glubs, "glubs", "1"},
}};

std::string job_modes_path() {
  // The folder is joined as it stands, so it has to end with its separator.
  return platform::current().program_folder() + kFileName;
}

}  // namespace

void TForm1::SpeedButton1Click(TObject*) {
  const std::string path = job_modes_path();
  // Without a file the edits keep their texts; with a file that lacks a key, that edit gets the
  // table's default.
  if (!platform::file_exists(path)) return;
  vcl::TIniFile ini(path);
  for (const JobModeKey& mode : kJobModeKeys) {
    (this->*mode.edit)->SetText(ini.ReadString(kSection, mode.key, mode.read_default));
  }
}

void TForm1::SpeedButton2Click(TObject*) {
  vcl::TIniFile ini(job_modes_path());
  for (const JobModeKey& mode : kJobModeKeys) {
    // Texts are stored unparsed, so one that is no number is saved too and fails only in
    // get_rejim.
    ini.WriteString(kSection, mode.key, (this->*mode.edit)->Text());
  }
}

// Parsing keeps four decimals with ties to even, so 0.00015 becomes 0.0002. Text that is no number
// raises EConvertError, and the fields assigned before it keep their new values. The hole depth in
// e_glubs is not read here.
void TForm1::get_rejim() {
  state.job.feed_xy_work = fixed_point_value(e_sped->Text());
  state.job.feed_xy_rapid = fixed_point_value(e_sped2->Text());
  state.job.z_idle = fixed_point_value(e_pero->Text());
  state.job.feed_z_up = fixed_point_value(e_sped_up->Text());
  state.job.feed_z_down = fixed_point_value(e_sped_dow->Text());
}

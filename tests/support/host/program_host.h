// Hosts the program as its main program starts it, for tests, benchmarks and the job runner: a
// fresh temporary program folder with its files, the platform set up (the Linux platform with
// the port driver's stand-in, or a platform the caller brings), the dialog seam, the
// application object and the four windows. The end destroys the windows, detaches everything
// and removes the folder.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/port_driver.h"
#include "platform/counter.h"
#include "platform/linux_platform.h"
#include "platform/platform.h"
#include "temp_dir.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"

namespace host {

// The sample "cfg.ini" the program ships: the settings page's design values and the pins.
std::string sample_cfg_ini();
// The sample with the values of some of its keys replaced: {{"x_gab", "200"}, {"gab", "0"}}.
std::string sample_cfg_ini_with(const std::vector<std::pair<std::string, std::string>>& values);

// The program folder's files; nullopt leaves a file out.
struct FolderFiles {
  std::optional<std::string> cfg_ini = sample_cfg_ini();
  std::optional<std::string> rez_ini;
  std::optional<std::string> lptdrv_ini;  // nullopt: the driver's defaults
};

// Passes the port driver's device on, or wraps it (tests record its requests).
using DeviceWrapper =
    std::function<std::unique_ptr<platform::Device>(std::unique_ptr<driver::PortDriver> device)>;

class ProgramHost {
 public:
  // A new folder named <prefix>-XXXXXX in the temporary folder, with `files`.
  ProgramHost(const std::string& prefix, const FolderFiles& files);
  ~ProgramHost();
  ProgramHost(const ProgramHost&) = delete;
  ProgramHost& operator=(const ProgramHost&) = delete;

  // The folder, with its trailing '/'.
  const std::string& folder() const { return folder_; }

  // Starts the program on the Linux platform: `counter` is the performance counter, and the
  // simulated machine stamps its events with it; `wrap` may wrap the driver's device.
  void start_on_linux(platform::Counter& counter, vcl::DialogResponder& dialogs,
                      DeviceWrapper wrap = {});
  // Starts the program on `os` (which must answer this folder as the program folder).
  void start_on(platform::Platform& os, vcl::DialogResponder& dialogs);

  // The port driver's stand-in once the program opened its device (Linux platform only).
  driver::PortDriver* driver() const { return driver_; }
  platform::LinuxPlatform* linux_platform() const { return linux_.get(); }

 private:
  void start_program(platform::Platform& os, vcl::DialogResponder& dialogs);

  test_support::TempDir dir_;  // removed after the program has ended
  std::string folder_;
  std::unique_ptr<platform::LinuxPlatform> linux_;
  driver::PortDriver* driver_ = nullptr;
  std::unique_ptr<vcl::TApplication> application_;
  bool started_ = false;
};

using test_support::read_file;
using test_support::write_file;

}  // namespace host

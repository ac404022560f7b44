/*
 * Prepares a program folder on disk, brings the program up in it and takes it down again. The
 * constructor writes the files it is given; a start call then installs the platform, the dialog
 * responder and the application object as globals, and creates the windows last. On the Linux
 * platform the device opener also keeps a raw pointer to the port driver, which the idle handler
 * uses to flush the trace. The destructor ends the program first, then clears those globals.
 */
#include "host/program_host.h"

#include <stdexcept>

#include "app/program.h"
#include "driver/open_port_device.h"

namespace host {

std::string sample_cfg_ini() {
  return read_file(ZEL_SOURCE_DIR "/config/cfg.ini");
}

std::string sample_cfg_ini_with(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string cfg = sample_cfg_ini();
  for (const auto& [key, value] : values) {
    // The line break and the "=" pin the match to a whole key, so "gab" is not found inside
    // "x_gab=200".
    const std::size_t at = cfg.find("\n" + key + "=");
    if (at == std::string::npos) throw std::invalid_argument("no key " + key + " in the sample");
    const std::size_t end = cfg.find('\n', at + 1);
    cfg = cfg.substr(0, at + 1) + key + "=" + value + cfg.substr(end);
  }
  return cfg;
}

ProgramHost::ProgramHost(const std::string& prefix, const FolderFiles& files)
    : dir_(prefix), folder_(dir_.folder()) {
  if (dir_.path().empty()) throw std::runtime_error("no temporary folder for " + prefix);
  if (files.cfg_ini) write_file(folder_ + "cfg.ini", *files.cfg_ini);
  if (files.rez_ini) write_file(folder_ + "rez.ini", *files.rez_ini);
  if (files.lptdrv_ini) write_file(folder_ + "lptdrv.ini", *files.lptdrv_ini);
}

ProgramHost::~ProgramHost() {
  // The flag is set just before the windows are created, so a start that throws during creation is
  // still torn down here.
  if (started_) {
    destroy_program();
    driver_ = nullptr;  // closed with the port-access object
    application_.reset();
    vcl::Application = nullptr;
    vcl::SetDialogResponder(nullptr);
    platform::set_current(nullptr);
  }
}

void ProgramHost::start_on_linux(platform::Counter& counter, vcl::DialogResponder& dialogs,
                                 DeviceWrapper wrap) {
  linux_ = std::make_unique<platform::LinuxPlatform>(
      counter, folder_,
      [this, &counter, wrap = std::move(wrap)](
          const std::string& name, std::uint32_t& error) -> std::unique_ptr<platform::Device> {
        auto device = driver::open_port_device(name, folder_, counter, error);
        if (!device) return nullptr;
        // The pointer is taken before ownership moves on, so it still reaches the driver when a
        // wrapper hides it.
        driver_ = device.get();
        if (!wrap) return device;
        return wrap(std::move(device));
      });
  start_program(*linux_, dialogs);
}

void ProgramHost::start_on(platform::Platform& os, vcl::DialogResponder& dialogs) {
  start_program(os, dialogs);
}

void ProgramHost::start_program(platform::Platform& os, vcl::DialogResponder& dialogs) {
  platform::set_current(&os);
  vcl::SetDialogResponder(&dialogs);
  application_ = std::make_unique<vcl::TApplication>();
  vcl::Application = application_.get();
  // As the main program joins them: the trace reaches its file whenever the program waits.
  application_->OnIdle = [this](vcl::TObject*) {
    if (driver_ != nullptr) driver_->flush_trace();
  };
  started_ = true;
  create_program();
}

}  // namespace host

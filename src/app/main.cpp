// zel-cnc: the program on the steady counter, with the port driver's stand-in.
#include "app/program.h"
#include "driver/open_port_device.h"
#include "platform/linux_platform.h"
#include "platform/platform.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"

int main() {
  platform::SteadyCounter counter;
  std::string folder = platform::executable_folder();
  platform::LinuxPlatform os(counter, folder, [&](const std::string& name, std::uint32_t& error) {
    return driver::open_port_device(name, folder, counter, error);
  });
  os.set_beep(vcl::Beep);
  platform::set_current(&os);

  vcl::TApplication application;
  vcl::Application = &application;
  run_program();
  vcl::Application = nullptr;
  platform::set_current(nullptr);
  return 0;
}

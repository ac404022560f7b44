// zel-cnc: the program on the steady counter, with the port driver's stand-in.
#include <memory>

#include "app/program.h"
#include "driver/open_port_device.h"
#include "platform/linux_platform.h"
#include "platform/platform.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"

namespace {

// The port driver's device while the program holds it open: `open` names it until the program
// closes it.
class HeldDevice final : public platform::Device {
 public:
  HeldDevice(std::unique_ptr<driver::PortDriver> driver, driver::PortDriver*& open)
      : driver_(std::move(driver)), open_(open) {
    open_ = driver_.get();
  }
  ~HeldDevice() override { open_ = nullptr; }
  HeldDevice(const HeldDevice&) = delete;
  HeldDevice& operator=(const HeldDevice&) = delete;

  std::uint32_t control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t in_size,
                        std::uint32_t out_size, std::uint32_t* bytes_returned) override {
    return driver_->control(code, buffer, in_size, out_size, bytes_returned);
  }

 private:
  std::unique_ptr<driver::PortDriver> driver_;
  driver::PortDriver*& open_;
};

}  // namespace

int main() {
  platform::SteadyCounter counter;
  std::string folder = platform::executable_folder();
  driver::PortDriver* port_driver = nullptr;
  platform::LinuxPlatform os(
      counter, folder,
      [&](const std::string& name, std::uint32_t& error) -> std::unique_ptr<platform::Device> {
        auto driver = driver::open_port_device(name, folder, counter, error);
        if (!driver) return nullptr;
        return std::make_unique<HeldDevice>(std::move(driver), port_driver);
      });
  os.set_beep(vcl::Beep);
  platform::set_current(&os);

  vcl::TApplication application;
  vcl::Application = &application;
  // The simulated machine's trace reaches its file whenever the program waits, so that it can
  // be followed while the machine moves.
  application.OnIdle = [&](vcl::TObject*) {
    if (port_driver != nullptr) port_driver->flush_trace();
  };
  run_program();
  vcl::Application = nullptr;
  platform::set_current(nullptr);
  return 0;
}

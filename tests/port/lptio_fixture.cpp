/*
 * Sets up the port-access object on a fake platform and turns what the fake logged into texts that
 * a test can compare as a whole. The constructor makes the fake the current platform, create()
 * builds the object on it, and destroy() or the fixture's destructor takes the object down while
 * the fake is still current. The call lists and the presence trace are expected values, joined
 * with operator+ or blanks, whereas trace() renders what was really logged.
 */
#include "port/lptio_fixture.h"

#include <cstdio>

namespace lptio_test {

Calls load_advapi() {
  return {"load_library(ADVAPI32.DLL)",
          "get_proc_address(ADVAPI32.DLL, OpenSCManagerA)",
          "get_proc_address(ADVAPI32.DLL, CloseServiceHandle)",
          "get_proc_address(ADVAPI32.DLL, CreateServiceA)",
          "get_proc_address(ADVAPI32.DLL, StartServiceA)",
          "get_proc_address(ADVAPI32.DLL, OpenServiceA)",
          "get_proc_address(ADVAPI32.DLL, DeleteService)"};
}

Calls delete_service_at_end() {
  return {kOpenManager,
          "open_service(manager, zuvuvede, 0xf01ff)",
          "delete_service(service)",
          "close_service_handle(service)",
          kCloseManager,
          "free_library(ADVAPI32.DLL)"};
}

Calls operator+(Calls head, const Calls& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

std::string trace(const std::vector<platform::RegisterAccess>& log) {
  using platform::RegisterAccess;
  std::string text;
  for (const RegisterAccess& access : log) {
    const bool read = access.op == RegisterAccess::Op::kRead;
    const char* op =
        access.bus == platform::Bus::kDevice ? (read ? "r" : "w") : (read ? "in" : "out");
    char entry[24];
    std::snprintf(entry, sizeof entry, "%s%s%X=%02X", text.empty() ? "" : " ", op, access.where,
                  access.value);
    text += entry;
  }
  return text;
}

std::string passing_presence_trace(const std::string& read, const std::string& write,
                                   const std::string& saved) {
  return read + "=" + saved + " " + write + "=00 " + read + "=00 " + write + "=55 " + read +
         "=55 " + write + "=AA " + read + "=AA " + write + "=" + saved;
}

LptioTest::LptioTest() {
  fake.set_program_folder(kProgramFolder);
  platform::set_current(&fake);
}

LptioTest::~LptioTest() {
  // The object closes its handles through the current platform, so it has to go before the fake is
  // withdrawn.
  port.reset();
  platform::set_current(nullptr);
}

TLptPortConnection& LptioTest::create() {
  // Assigning the new object directly would construct it while the old one still lived, and the
  // old one's closing calls would land in the log after the new one's opening calls.
  port.reset();
  port = std::make_unique<TLptPortConnection>();
  return *port;
}

Calls LptioTest::destroy() {
  // The log is not cleared here, so the calls of the destructor are those from this index on.
  const std::size_t before = fake.calls().size();
  port.reset();
  return Calls(fake.calls().begin() + static_cast<std::ptrdiff_t>(before), fake.calls().end());
}

}  // namespace lptio_test

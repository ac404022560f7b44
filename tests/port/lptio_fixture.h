// The port-access object on a fake platform, and the texts its calls leave in the fake's logs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake_platform.h"
#include "port/LPTIO.h"

namespace lptio_test {

inline constexpr const char* kProgramFolder = "/opt/zel-cnc/";

inline const std::string kGetVersion = "get_version(148)";
inline const std::string kOpenDevice = "create_file(\\\\.\\RezIrizorAruri, 0xc0000000, 3, 3, 0x80)";
inline const std::string kCloseDevice = "close_handle(\\\\.\\RezIrizorAruri)";
inline const std::string kOpenManager = "open_sc_manager(null, null, 0xf003f)";
inline const std::string kCloseManager = "close_service_handle(manager)";

using Calls = std::vector<std::string>;

// Loading the library and looking up the six service functions.
Calls load_advapi();
// Opening the manager and deleting the service at the end, then releasing the library.
Calls delete_service_at_end();
// Concatenation of call lists.
Calls operator+(Calls head, const Calls& tail);

// The register log in short form: device requests as "r21=78" / "w20=55" (port code), processor
// port instructions as "in379=78" / "out3BE=0C" (I/O address), separated by blanks.
std::string trace(const std::vector<platform::RegisterAccess>& log);
// The trace of a presence test whose data register reads back every pattern and holds `saved`
// before; `read` and `write` are its trace prefixes ("r20", "w20" or "in378", "out378").
std::string passing_presence_trace(const std::string& read, const std::string& write,
                                   const std::string& saved);

// Test names of a table of cases that have a `name`.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

class LptioTest : public testing::Test {
 protected:
  LptioTest();
  ~LptioTest() override;

  // Creates the port-access object; the fake's logs keep what creation did.
  TLptPortConnection& create();
  // Destroys it and answers the calls the destructor made.
  Calls destroy();

  platform::FakePlatform fake;
  std::unique_ptr<TLptPortConnection> port;
};

}  // namespace lptio_test

// Creation and destruction of the port-access object: the device open, the driver service
// registered, started and deleted again, and the modes that result.
#include <functional>
#include <ostream>

#include "port/lptio_fixture.h"

namespace lptio_test {
namespace {

using platform::Bus;
using platform::FakePlatform;

constexpr std::uint32_t kNoDevice = platform::kErrorFileNotFound;
constexpr std::uint32_t kServiceMissing = 1060;
// The path begins with the fixture's kProgramFolder, so the two have to change together.
const std::string kCreateService =
    "create_service(manager, zuvuvede, LPT port direct access service, 0xf01ff, 1, 3, 1, "
    "/opt/zel-cnc/ZUVUVEDE.SYS)";
const std::string kOpenService = "open_service(manager, zuvuvede, 0xf01ff)";
const std::string kStartService = "start_service(service, 0)";
const std::string kCloseService = "close_service_handle(service)";

using LptioDeviceOpensAtOnce = LptioTest;

TEST_F(LptioDeviceOpensAtOnce, CallsNoServiceFunctionAndOnlyClosesTheDevice) {
  // When the first open succeeds the family makes no difference, so both passes expect the same
  // calls.
  for (std::uint32_t family : {platform::kPlatformWin32Nt, platform::kPlatformWin32Windows}) {
    SCOPED_TRACE(family);
    // The comparison below takes in the whole call log, so the calls of the pass before have to be
    // gone.
    fake.clear_logs();
    fake.set_platform_id(family);

    EXPECT_TRUE(create().IsReady());
    EXPECT_EQ(fake.calls(), (Calls{kGetVersion, kOpenDevice}));
    EXPECT_EQ(destroy(), (Calls{kCloseDevice}));
    EXPECT_EQ(fake.open_handles(), 0u);
  }
}

TEST_F(LptioDeviceOpensAtOnce, TestsThePresenceOfTheThreePortsInOrderOneRequestPerAccess) {
  create();

  EXPECT_EQ(trace(fake.register_log()), passing_presence_trace("r10", "w10", "00") + " " +
                                            passing_presence_trace("r20", "w20", "00") + " " +
                                            passing_presence_trace("r30", "w30", "00"));
  // A passing test makes 8 accesses for one port, four reads and four writes, so the three ports
  // give 24 log entries and must give 24 requests.
  EXPECT_EQ(fake.device_requests(), fake.register_log().size());
}

// NT family, device missing at the first open: the service is registered or opened, started,
// and the second open succeeds.
struct ServiceCase {
  const char* name;
  // In this and the next two fields 0 lets the step succeed, and any other value is the error it
  // fails with.
  std::uint32_t create_service_error;
  std::uint32_t open_service_error;
  std::uint32_t start_service_error;
  Calls service_calls;  // between opening and closing the manager
  // Follows from whether registering or opening gave a service handle, not from whether the start
  // worked.
  bool deleted_at_end;
};

void PrintTo(const ServiceCase& c, std::ostream* out) {
  *out << c.name;
}

class LptioDriverService : public LptioTest, public testing::WithParamInterface<ServiceCase> {};

TEST_P(LptioDriverService, IsStartedOnceAndDeletedAtTheEndWhenAHandleWasObtained) {
  const ServiceCase& c = GetParam();
  // Just the first open is scripted to fail. The second finds the queue empty and gets the fake's
  // default, which is success.
  fake.push_create_file(kNoDevice);
  fake.set_create_service_error(c.create_service_error);
  fake.set_open_service_error(c.open_service_error);
  fake.set_start_service_error(c.start_service_error);

  EXPECT_TRUE(create().IsReady());
  // The manager is closed before the second open, so of the service work only the library is still
  // held when the device opens.
  EXPECT_EQ(fake.calls(), (Calls{kGetVersion, kOpenDevice} + load_advapi() + Calls{kOpenManager} +
                           c.service_calls + Calls{kCloseManager, kOpenDevice}));
  EXPECT_EQ(fake.open_handles(), 2u) << "only the device and the library stay open";

  fake.set_open_service_error(0);  // registered by now
  EXPECT_EQ(destroy(),
            Calls{kCloseDevice} + (c.deleted_at_end ? delete_service_at_end() : Calls{}));
}

// A handle from create_service is used at once. When registering fails, be it because the service
// exists or because access is denied, open_service is tried next. A failed start changes nothing
// in the calls that follow and the service is still deleted at the end. Without any handle there
// is nothing to start, close or delete.
INSTANTIATE_TEST_SUITE_P(
    Cases, LptioDriverService,
    testing::Values(
        ServiceCase{"Registered", 0, 0, 0, {kCreateService, kStartService, kCloseService}, true},
        ServiceCase{"RegisteredAlready",
                    platform::kErrorServiceExists,
                    0,
                    0,
                    {kCreateService, kOpenService, kStartService, kCloseService},
                    true},
        ServiceCase{"StartFailsDriverFileMissing",
                    0,
                    0,
                    platform::kErrorFileNotFound,
                    {kCreateService, kStartService, kCloseService},
                    true},
        ServiceCase{"RegisterAndOpenFail",
                    platform::kErrorAccessDenied,
                    platform::kErrorAccessDenied,
                    0,
                    {kCreateService, kOpenService},
                    false}),
    case_name<ServiceCase>);

// NT family, device missing: a service step that cannot be taken leaves the second open to
// decide, and nothing is deleted at the end.
struct SkippedCase {
  const char* name;
  // Runs before the object is created, so the failure it sets up hits creation itself.
  std::function<void(FakePlatform&)> script;
  Calls calls;  // between the two opens
};

void PrintTo(const SkippedCase& c, std::ostream* out) {
  *out << c.name;
}

class LptioServiceSkipped : public LptioTest, public testing::WithParamInterface<SkippedCase> {};

TEST_P(LptioServiceSkipped, SecondOpenDecides) {
  const SkippedCase& c = GetParam();
  c.script(fake);
  fake.push_create_file(kNoDevice);

  EXPECT_TRUE(create().IsReady());
  // The device is opened a second time even though no service was started, and that open alone
  // makes the object ready.
  EXPECT_EQ(fake.calls(), (Calls{kGetVersion, kOpenDevice} + c.calls + Calls{kOpenDevice}));
  EXPECT_EQ(destroy(), Calls{kCloseDevice});
}

// The rows stop at successive points: at the library, at the manager, and between the two. In the
// last row all six lookups are still logged although StartServiceA is not found, so the functions
// are checked only after the last lookup, and the manager is then not opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, LptioServiceSkipped,
    testing::Values(SkippedCase{"LibraryNotLoadable",
                                [](FakePlatform& f) { f.set_load_library_error(126); },
                                {"load_library(ADVAPI32.DLL)"}},
                    SkippedCase{"ManagerNotOpened",
                                [](FakePlatform& f) {
                                  f.set_open_sc_manager_error(platform::kErrorAccessDenied);
                                },
                                load_advapi() + Calls{kOpenManager}},
                    SkippedCase{"ServiceFunctionMissing",
                                [](FakePlatform& f) { f.hide_proc("StartServiceA"); },
                                load_advapi()}),
    case_name<SkippedCase>);

// The service was started at creation; the destructor's own steps fail.
struct EndCase {
  const char* name;
  // Runs after creation, so the service is registered and started normally and the destructor
  // alone meets the failure.
  std::function<void(FakePlatform&)> script;
  Calls calls;  // after closing the device
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class LptioDeletionAtTheEnd : public LptioTest, public testing::WithParamInterface<EndCase> {};

TEST_P(LptioDeletionAtTheEnd, ReleasesTheLibraryWhateverFails) {
  fake.push_create_file(kNoDevice);
  create();
  // Has to follow create(). Set earlier, a refused manager would keep creation from obtaining a
  // service, and the destructor would have nothing to delete.
  GetParam().script(fake);

  EXPECT_EQ(destroy(), Calls{kCloseDevice} + GetParam().calls);
  EXPECT_EQ(fake.open_handles(), 0u);
}

// Each step is undone only if it was taken. With no manager there is no manager handle to close;
// with the manager open but the service gone, the manager is closed and delete_service is left
// out. The library is released in both rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LptioDeletionAtTheEnd,
    testing::Values(
        EndCase{"ManagerNotOpened",
                [](FakePlatform& f) { f.set_open_sc_manager_error(platform::kErrorAccessDenied); },
                {kOpenManager, "free_library(ADVAPI32.DLL)"}},
        EndCase{"ServiceGone",
                [](FakePlatform& f) { f.set_open_service_error(kServiceMissing); },
                {kOpenManager, kOpenService, kCloseManager, "free_library(ADVAPI32.DLL)"}}),
    case_name<EndCase>);

class LptioNotReady : public LptioTest {
 protected:
  // Differs from the errors the other steps are given, so finding it as the last error proves that
  // it came from the second open.
  static constexpr std::uint32_t kSecondOpenError = 21;

  // NT family, and every step fails: both opens, registering and opening the service.
  LptioNotReady() {
    // The two results are served in the order they are pushed: the first open gets kNoDevice, the
    // second kSecondOpenError.
    fake.push_create_file(kNoDevice);
    fake.push_create_file(kSecondOpenError);
    // A service reported as existing sends creation on to open_service, which then fails as well,
    // so no handle is obtained on either way.
    fake.set_create_service_error(platform::kErrorServiceExists);
    fake.set_open_service_error(kServiceMissing);
    // The status register holds 0x78 on both buses, so a read that got through by either route
    // would show a value other than the 0 expected of a refused one.
    fake.set_register(Bus::kDevice, LptCode2 | RegStatus, 0x78);
    fake.set_register(Bus::kDirect, 0x379, 0x78);
    create();
  }
};

TEST_F(LptioNotReady, LeavesTheErrorOfTheSecondOpenAndRunsNoPresenceTest) {
  EXPECT_FALSE(port->IsReady());
  // Callers can ask for the reason after creation because no later step overwrites it. Closing the
  // manager comes before the second open for the same call list.
  EXPECT_EQ(fake.last_error(), kSecondOpenError);
  EXPECT_EQ(fake.calls(),
            (Calls{kGetVersion, kOpenDevice} + load_advapi() +
             Calls{kOpenManager, kCreateService, kOpenService, kCloseManager, kOpenDevice}));
  EXPECT_TRUE(fake.register_log().empty());
}

TEST_F(LptioNotReady, EveryAccessFailsAndNothingReachesTheHardware) {
  EXPECT_EQ(port->ReadPort(LptCode2, RegStatus), 0);
  EXPECT_FALSE(port->WritePort(LptCode2, RegData, 0x55));
  for (std::uint8_t lpt : {LptCode1, LptCode2, LptCode3}) EXPECT_FALSE(port->PortPresent(lpt));
  // The value 0x77 is neither 0 nor what the register holds, so it survives only if the refused
  // read leaves the record alone.
  PortIoPair record{LptCode2 | RegStatus, 0x77};
  EXPECT_FALSE(port->ReadPorts(&record, 1));
  EXPECT_EQ(record.value, 0x77);

  EXPECT_TRUE(fake.register_log().empty());
  EXPECT_EQ(fake.device_requests(), 0u);
  EXPECT_EQ(destroy(), Calls{});
}

TEST_F(LptioTest, NonNtWithoutDeviceGoesDirectWithoutTouchingServices) {
  fake.set_platform_id(platform::kPlatformWin32Windows);
  // The default fails every open, not just the first, so success can come only from direct mode.
  fake.set_create_file_default(kNoDevice);

  EXPECT_TRUE(create().IsReady());
  // A single open is expected: outside the NT family there is no service to start, hence no second
  // attempt.
  EXPECT_EQ(fake.calls(), (Calls{kGetVersion, kOpenDevice}));
  // The ports are tested in the order of their codes, which in direct mode means the bases 0x3BC,
  // 0x378 and 0x278.
  EXPECT_EQ(trace(fake.register_log()), passing_presence_trace("in3BC", "out3BC", "00") + " " +
                                            passing_presence_trace("in378", "out378", "00") + " " +
                                            passing_presence_trace("in278", "out278", "00"));
  EXPECT_EQ(fake.device_requests(), 0u);
  EXPECT_EQ(destroy(), Calls{});
}

}  // namespace
}  // namespace lptio_test

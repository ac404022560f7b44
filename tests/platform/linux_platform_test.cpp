// LinuxPlatform where it needs no hardware: the version query, devices served by stand-ins,
// the missing service manager, the program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "platform/linux_platform.h"

namespace platform {
namespace {

constexpr const char* kDeviceName = "\\\\.\\Stand-in";

// Records every request and answers with `error`; a read-style request fills in 0x78.
class RecordingDevice : public Device {
 public:
  // Input and output share one buffer, so the input is copied before the answer overwrites its
  // second byte. The answer needs room for a whole two-byte record.
  std::uint32_t control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t in_size,
                        std::uint32_t out_size, std::uint32_t* bytes_returned) override {
    codes.push_back(code);
    input.assign(buffer, buffer + in_size);
    if (out_size >= 2) buffer[1] = 0x78;
    if (bytes_returned != nullptr) *bytes_returned = out_size;
    return error;
  }

  std::uint32_t error = 0;
  std::vector<std::uint32_t> codes;
  std::vector<std::uint8_t> input;
};

class LinuxPlatformTest : public testing::Test {
 protected:
  // Opens kDeviceName as `device`; any other name fails without setting an error.
  LinuxPlatformTest()
      : os(counter, "/opt/zel-cnc",
           [this](const std::string& name, std::uint32_t& error) -> std::unique_ptr<Device> {
             // Leaves the error untouched on purpose; UnknownDeviceNameIsFileNotFound checks which
             // error the platform then reports.
             if (name != kDeviceName) return nullptr;
             if (open_error != 0) {
               error = open_error;
               return nullptr;
             }
             auto opened = std::make_unique<RecordingDevice>();
             // Keeps a plain pointer for the tests while ownership passes to the caller. It must
             // not be used once the handle is closed.
             device = opened.get();
             return opened;
           }) {}

  Handle open(const std::string& name) {
    return os.create_file(name, kGenericRead | kGenericWrite, kFileShareRead | kFileShareWrite,
                          kOpenExisting, kFileAttributeNormal);
  }

  // Declared before os, which is constructed with it; the counter is thus built first and
  // destroyed last.
  VirtualCounter counter;
  std::uint32_t open_error = 0;
  RecordingDevice* device = nullptr;
  LinuxPlatform os;
};

TEST_F(LinuxPlatformTest, ReportsTheNtFamilyForTheAnsiRecordOnly) {
  OsVersionInfo info;
  // The caller states the record's size before the call, and the answer depends on it: 148 is
  // accepted, 156 is refused.
  info.size = 148;
  EXPECT_TRUE(os.get_version(info));
  EXPECT_EQ(info.platform_id, kPlatformWin32Nt);

  OsVersionInfo wrong;
  wrong.size = 156;
  os.set_last_error(0);
  EXPECT_FALSE(os.get_version(wrong));
  EXPECT_EQ(os.last_error(), kErrorInvalidFunction);
}

TEST_F(LinuxPlatformTest, ServiceManagerCannotBeOpened) {
  // Starts from 0, so that an error found afterwards was set by the failed open. The failed call
  // answers 0 as its handle.
  os.set_last_error(0);
  EXPECT_EQ(os.open_sc_manager(nullptr, nullptr, 0xF003F), 0);
  EXPECT_NE(os.last_error(), 0u);
}

TEST_F(LinuxPlatformTest, UnknownDeviceNameIsFileNotFound) {
  EXPECT_EQ(open("\\\\.\\Elsewhere"), kInvalidHandle);
  EXPECT_EQ(os.last_error(), kErrorFileNotFound);
}

TEST_F(LinuxPlatformTest, OpenerFailureLeavesItsErrorAsLastError) {
  // Has to be set before open(), since the opener reads it at that moment.
  open_error = kErrorAccessDenied;
  EXPECT_EQ(open(kDeviceName), kInvalidHandle);
  EXPECT_EQ(os.last_error(), kErrorAccessDenied);
}

TEST_F(LinuxPlatformTest, RequestsGoToTheOpenedDeviceOnOneBuffer) {
  Handle handle = open(kDeviceName);
  // The rest of the test dereferences the device, so a failed open has to end it here.
  ASSERT_NE(handle, kInvalidHandle);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(os.device(handle), device);

  std::uint8_t records[] = {0x21, 0x00};
  std::uint32_t returned = 0;
  os.set_last_error(0);
  // The same array serves as input and output: the device receives {0x21, 0x00}, and its 0x78 then
  // replaces the second byte.
  EXPECT_TRUE(os.device_io_control(handle, 0x220050, records, 2, records, 2, &returned));
  EXPECT_EQ(device->codes, std::vector<std::uint32_t>{0x220050});
  EXPECT_EQ(device->input, (std::vector<std::uint8_t>{0x21, 0x00}));
  EXPECT_EQ(records[1], 0x78);
  EXPECT_EQ(os.last_error(), 0u);

  // A result other than 0 from the device turns into a false answer, with that code as the last
  // error.
  device->error = kErrorInvalidFunction;
  EXPECT_FALSE(os.device_io_control(handle, 0x220060, records, 2, records, 2, &returned));
  EXPECT_EQ(os.last_error(), kErrorInvalidFunction);

  EXPECT_TRUE(os.close_handle(handle));
  // Closing drops the device from the handle table, so a later request on the handle fails before
  // reaching any device.
  EXPECT_EQ(os.device(handle), nullptr);
  EXPECT_FALSE(os.device_io_control(handle, 0x220050, records, 2, records, 2, &returned));
  EXPECT_EQ(os.last_error(), kErrorInvalidHandle);
}

TEST_F(LinuxPlatformTest, SeparateOutputBufferGetsTheInputFirst) {
  Handle handle = open(kDeviceName);
  std::uint8_t in[] = {0x12, 0x0C};
  std::uint8_t out[] = {0x00, 0x00};
  std::uint32_t returned = 0;
  EXPECT_TRUE(os.device_io_control(handle, 0x220050, in, 2, out, 2, &returned));
  EXPECT_EQ(device->input, (std::vector<std::uint8_t>{0x12, 0x0C}));
  // The device writes only the second byte, so 0x12 can get here only if the input was copied to
  // the output buffer first.
  EXPECT_EQ(out[0], 0x12);
}

// A request whose input does not fit the buffer it is read from (the input buffer, or the
// output buffer when there is no input buffer), or that names output room without an output
// buffer, is refused before the device sees it.
struct RequestBuffersCase {
  const char* name;
  bool input_buffer;  // else nullptr
  std::uint32_t in_size;
  bool output_buffer;  // else nullptr
  std::uint32_t out_size;
  // Whether the request reaches the device; if not, it fails with kErrorInvalidParameter.
  bool served;
};

class RequestBuffers : public LinuxPlatformTest,
                       public testing::WithParamInterface<RequestBuffersCase> {};

TEST_P(RequestBuffers, InputMustFitTheBufferItIsReadFrom) {
  const RequestBuffersCase& c = GetParam();
  const Handle handle = open(kDeviceName);
  // Each buffer is exactly as long as its size says.
  std::vector<std::uint8_t> in(c.in_size, 0x21);
  // Filled differently from the input (0x22 against 0x21) and allocated even when nullptr is
  // passed in its place.
  std::vector<std::uint8_t> out(c.out_size, 0x22);
  std::uint32_t returned = 0;
  os.set_last_error(0);
  const bool answered =
      os.device_io_control(handle, 0x220060, c.input_buffer ? in.data() : nullptr, c.in_size,
                           c.output_buffer ? out.data() : nullptr, c.out_size, &returned);
  EXPECT_EQ(answered, c.served);
  // The count shows that a refusal happens before the device is called, not after it.
  EXPECT_EQ(device->codes.size(), c.served ? 1u : 0u);
  EXPECT_EQ(os.last_error(), c.served ? 0u : kErrorInvalidParameter);
}

// A separate input is copied into the output buffer, so it has to fit there as well: 4 bytes into
// 2 are refused although the input buffer holds all 4. Without either buffer even 2 bytes of input
// have no source. An input with no output buffer is served as long as the output size is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestBuffers,
    testing::Values(RequestBuffersCase{"InputReadFromTheOutput", false, 2, true, 2, true},
                    RequestBuffersCase{"InputBeyondTheOutput", false, 4, true, 2, false},
                    RequestBuffersCase{"InputLongerThanTheOutput", true, 4, true, 2, false},
                    RequestBuffersCase{"InputWithoutOutput", true, 2, false, 0, true},
                    RequestBuffersCase{"OutputRoomWithoutOutput", true, 2, false, 2, false},
                    RequestBuffersCase{"SizesWithoutBuffers", false, 2, false, 0, false}),
    test_support::CaseName());

TEST_F(LinuxPlatformTest, ClosingAnUnknownHandleFails) {
  os.set_last_error(0);
  EXPECT_FALSE(os.close_handle(0x4242));
  EXPECT_EQ(os.last_error(), kErrorInvalidHandle);
}

TEST(LinuxPlatformFolder, HasItsTrailingSlash) {
  VirtualCounter counter;
  // The opener can be nullptr because no device is opened here.
  EXPECT_EQ(LinuxPlatform(counter, "/opt/zel-cnc", nullptr).program_folder(), "/opt/zel-cnc/");
  // A slash that is already there is not doubled.
  EXPECT_EQ(LinuxPlatform(counter, "/opt/zel-cnc/", nullptr).program_folder(), "/opt/zel-cnc/");
  const std::string own = LinuxPlatform(counter, "", nullptr).program_folder();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.back(), '/');
  // With no folder given, the platform falls back to the folder of the running executable.
  EXPECT_EQ(own, executable_folder());
}

}  // namespace
}  // namespace platform

// Opening the driver's device by name, from the program folder's lptdrv.ini.
#include "driver/open_port_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/linux_platform.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace {

using driver::open_port_device;
using test_support::TempDir;
using testing::HasSubstr;
using testing::StartsWith;

// Opens the driver's device from a temporary folder, with or without an lptdrv.ini in it, and
// checks the returned pointer, the error code and the stderr text together. A test writes the ini
// before it opens, because the settings take effect at that moment, and then probes the device
// with one-record reads. The last test takes the same route through LinuxPlatform's file handles,
// with the opener passed in as a callback.
class OpenPortDeviceTest : public testing::Test {
 protected:
  // Opens the device; `stderr_text` receives what it wrote to stderr.
  std::unique_ptr<driver::PortDriver> open(const std::string& name = platform::kPortDriverDevice) {
    // Only one stderr capture can run at a time, so each open ends its own before the next one
    // starts; stderr_text_ therefore holds the output of the latest open only.
    testing::internal::CaptureStderr();
    auto device = open_port_device(name, dir_.folder(), clock_, error_);
    stderr_text_ = testing::internal::GetCapturedStderr();
    return device;
  }
  std::uint8_t read(driver::PortDriver& device, std::uint8_t code) {
    // The driver answers in place in the second byte. Its starting 0 differs from the 0x78 and
    // 0xFF the tests expect, so a record left unfilled shows up.
    std::uint8_t record[2] = {code, 0};
    EXPECT_EQ(device.control(platform::kReadPortsRequest, record, 2, 2, nullptr), 0u);
    return record[1];
  }

  TempDir dir_;
  platform::VirtualCounter clock_;
  std::uint32_t error_ = 0;
  std::string stderr_text_;
};

TEST_F(OpenPortDeviceTest, OnlyTheDriversNameOpens) {
  for (const char* name : {"", "RezIrizorAruri", "\\\\.\\rezirizoraruri", "\\\\.\\Other"}) {
    // Cleared for each name, so the code left by the previous one cannot satisfy the check.
    error_ = 0;
    EXPECT_EQ(open(name), nullptr) << name;
    EXPECT_EQ(error_, platform::kErrorFileNotFound) << name;
  }
  EXPECT_EQ(stderr_text_, "");
}

TEST_F(OpenPortDeviceTest, WithoutIniTheSimIsAt378) {
  auto device = open();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(device->sim(), nullptr);
  // The high digit of a code picks the port (1 is 0x3BC, 2 is 0x378, 3 is 0x278) and the low digit
  // the register, so 0x21 is the status at 0x378. Absent ports read 0xFF.
  EXPECT_EQ(read(*device, 0x21), 0x78);
  EXPECT_EQ(read(*device, 0x11), 0xFF);
  EXPECT_EQ(read(*device, 0x31), 0xFF);
  EXPECT_EQ(stderr_text_, "");
}

TEST_F(OpenPortDeviceTest, IniMovesTheSim) {
  dir_.write("lptdrv.ini", "[$278]\nbackend=sim\n");
  auto device = open();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(read(*device, 0x31), 0x78);
  // Naming $278 alone also removes the default sim at 0x378.
  EXPECT_EQ(read(*device, 0x21), 0xFF);
}

TEST_F(OpenPortDeviceTest, MalformedIniFailsWithEinvalAndOneLine) {
  // The bad value is on the fourth line, which is the number the message must carry: two step bits
  // where three are needed.
  dir_.write("lptdrv.ini", "[$378]\nbackend=sim\n[sim]\nstep_bits=8,2\n");
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(error_, static_cast<std::uint32_t>(EINVAL));
  EXPECT_THAT(stderr_text_, StartsWith("lptdrv: " + (dir_.path() / "lptdrv.ini").string() +
                                       ":4: step_bits needs 3"));
  EXPECT_EQ(std::count(stderr_text_.begin(), stderr_text_.end(), '\n'), 1);
}

TEST_F(OpenPortDeviceTest, MissingParportFailsWithEnoent) {
  // Relies on the machine running the test having no such device.
  dir_.write("lptdrv.ini", "[$378]\nbackend=/dev/parport987\n");
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(error_, static_cast<std::uint32_t>(ENOENT));
  EXPECT_EQ(stderr_text_,
            std::string("lptdrv: open /dev/parport987: ") + std::strerror(ENOENT) + "\n");
}

TEST_F(OpenPortDeviceTest, TraceThatCannotBeCreatedFailsWithItsErrno) {
  dir_.write("lptdrv.ini", "[sim]\ntrace=no/such/folder/run.csv\n");
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(error_, static_cast<std::uint32_t>(ENOENT));
  // The relative trace path is resolved against the ini's folder, so the message names it in full.
  EXPECT_THAT(stderr_text_, HasSubstr((dir_.path() / "no/such/folder/run.csv").string()));
}

TEST_F(OpenPortDeviceTest, ServesThePlatformsDeviceRequests) {
  platform::LinuxPlatform linux_platform(
      clock_, dir_.folder(), [this](const std::string& name, std::uint32_t& error) {
        // The error goes to the platform's own variable here, not to error_.
        return open_port_device(name, dir_.folder(), clock_, error);
      });
  const platform::Handle handle = linux_platform.create_file(
      platform::kPortDriverDevice, platform::kGenericRead | platform::kGenericWrite,
      platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting,
      platform::kFileAttributeNormal);
  ASSERT_NE(handle, platform::kInvalidHandle);
  std::uint8_t record[2] = {0x21, 0};
  std::uint32_t returned = 0;
  EXPECT_TRUE(linux_platform.device_io_control(handle, platform::kReadPortsRequest, record, 2,
                                               record, 2, &returned));
  EXPECT_EQ(record[1], 0x78);
  EXPECT_TRUE(linux_platform.close_handle(handle));
}

}  // namespace

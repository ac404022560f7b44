// The fake's device as the program's harness relies on it: requests of any number of records,
// failures that run out, and requests handed to a served Device.
#include "platform/fake_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using Op = RegisterAccess::Op;

class FakePlatformDevice : public testing::Test {
 protected:
  Handle open() { return fake.create_file("\\\\.\\RezIrizorAruri", 0, 0, 0, 0); }
  // Sends the records, which are pairs of register code and value, with one vector as both input
  // and output. Read values and failure fills therefore replace the value bytes in place.
  bool request(Handle handle, std::uint32_t code, std::vector<std::uint8_t>& records) {
    std::uint32_t returned = 0;
    const auto size = static_cast<std::uint32_t>(records.size());
    // Clears the error of earlier calls, so that last_error() afterwards belongs to this request.
    fake.set_last_error(0);
    return fake.device_io_control(handle, code, records.data(), size, records.data(), size,
                                  &returned);
  }

  FakePlatform fake;
};

TEST_F(FakePlatformDevice, ServesRequestsOfAnyNumberOfRecords) {
  Handle handle = open();
  fake.fix_register(Bus::kDevice, 0x21, 0x78);
  // Register 0x20 is written twice within one request. The records apply in order, so the read
  // below finds 0x03, while writes() keeps both 0x01 and 0x03.
  std::vector<std::uint8_t> writes = {0x20, 0x01, 0x30, 0x02, 0x20, 0x03};
  std::vector<std::uint8_t> reads = {0x20, 0, 0x21, 0, 0x30, 0};

  EXPECT_TRUE(request(handle, kWritePortsRequest, writes));
  EXPECT_TRUE(request(handle, kReadPortsRequest, reads));

  EXPECT_EQ(reads, (std::vector<std::uint8_t>{0x20, 0x03, 0x21, 0x78, 0x30, 0x02}));
  EXPECT_EQ(fake.writes(Bus::kDevice, 0x20), (std::vector<std::uint8_t>{0x01, 0x03}));
  // Requests and registers are counted apart: two requests carry three records each, which makes 6
  // entries in the register log.
  EXPECT_EQ(fake.device_requests(), 2u);
  EXPECT_EQ(fake.register_log().size(), 6u);
}

TEST_F(FakePlatformDevice, CountedFailuresRunOutAndReachNoRegister) {
  Handle handle = open();
  // The trailing 1 limits the failure to one request; 0xEE is the byte that a failed request
  // leaves in the value place.
  fake.fail_device_requests({kErrorGenFailure, false, 0xEE}, 1);
  std::vector<std::uint8_t> first = {0x20, 0x55};
  std::vector<std::uint8_t> second = {0x20, 0x66};

  EXPECT_FALSE(request(handle, kWritePortsRequest, first));
  EXPECT_EQ(fake.last_error(), kErrorGenFailure);
  // The caller's 0x55 is overwritten even though the request failed, so a buffer must not be
  // reused after a failure as if it still held the input.
  EXPECT_EQ(first[1], 0xEE);
  EXPECT_TRUE(request(handle, kWritePortsRequest, second));
  // Only 0x66 is logged; the refused 0x55 left no trace.
  EXPECT_EQ(fake.writes(Bus::kDevice, 0x20), std::vector<std::uint8_t>{0x66});
}

// Answers every read with the code plus one; takes writes silently.
class EchoDevice : public Device {
 public:
  std::uint32_t control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t in_size,
                        std::uint32_t, std::uint32_t* bytes_returned) override {
    if (code == kReadPortsRequest) {
      // Steps over whole pairs; the i + 1 bound keeps a last odd byte from causing a write past
      // the input.
      for (std::uint32_t i = 0; i + 1 < in_size; i += 2) {
        buffer[i + 1] = static_cast<std::uint8_t>(buffer[i] + 1);
      }
    }
    *bytes_returned = in_size;
    // The result is an error code, so 0 makes the request succeed.
    return 0;
  }
};

TEST_F(FakePlatformDevice, ServedDeviceTakesTheRequestsAndTheLogStillRecordsThem) {
  fake.serve_devices([](const std::string&, std::uint32_t&) -> std::unique_ptr<Device> {
    return std::make_unique<EchoDevice>();
  });
  Handle handle = open();
  std::vector<std::uint8_t> writes = {0x20, 0x09};
  std::vector<std::uint8_t> reads = {0x21, 0};

  EXPECT_TRUE(request(handle, kWritePortsRequest, writes));
  EXPECT_TRUE(request(handle, kReadPortsRequest, reads));

  EXPECT_EQ(reads[1], 0x22);
  // The read is logged with the 0x22 that the device answered, not with the 0 that was sent in the
  // buffer.
  const std::vector<RegisterAccess> expected = {{Op::kWrite, Bus::kDevice, 0x20, 0x09},
                                                {Op::kRead, Bus::kDevice, 0x21, 0x22}};
  EXPECT_EQ(fake.register_log(), expected);
  EXPECT_EQ(fake.register_value(Bus::kDevice, 0x20), 0x00) << "the model is not involved";
}

// A handle is logged by what it was opened as while it is open, and by its number otherwise. The
// first close therefore reads "service" and the second "#" plus the number, as does 7, which was
// never opened.
TEST(FakePlatformCalls, NameHandlesByWhatTheyAre) {
  FakePlatform fake;
  ScHandle manager = fake.open_sc_manager(nullptr, nullptr, 0xF003F);
  ScHandle service = fake.open_service(manager, "zuvuvede", 0xF01FF);
  fake.close_service_handle(service);
  fake.close_service_handle(service);
  fake.close_handle(7);

  EXPECT_EQ(fake.calls(),
            (std::vector<std::string>{
                "open_sc_manager(null, null, 0xf003f)", "open_service(manager, zuvuvede, 0xf01ff)",
                "close_service_handle(service)",
                "close_service_handle(#" + std::to_string(service) + ")", "close_handle(#7)"}));
  // Only the manager is still open; closing the service twice must not lower the count twice.
  EXPECT_EQ(fake.open_handles(), 1u);
}

}  // namespace
}  // namespace platform

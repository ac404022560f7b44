// The driver's request protocol: records, port numbers, register offsets, errors.
#include "driver/port_driver.h"

#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <vector>

#include "driver/fake_ppdev_system.h"
#include "platform/platform.h"

namespace {

using driver::Axis;
using driver::BackendKind;
using driver::DriverConfig;
using driver::PortDriver;
using driver_test::FakePpdevSystem;
using platform::kReadPortsRequest;
using platform::kWritePortsRequest;

using Records = std::vector<std::uint8_t>;  // code, value, code, value ...

// Sends buffers of code and value pairs through PortDriver::control and checks the buffer, the
// returned size, the error code and the simulated machine behind it. The three kinds given here
// are for port numbers 1, 2 and 3, at 0x3BC, 0x378 and 0x278, which a code names in its high
// digit; the low digit picks the register. The fixture keeps the default config, while the backend
// tests choose their own ports and the last one logs device calls through the fake.
DriverConfig config_with(BackendKind first, BackendKind second, BackendKind third) {
  DriverConfig config;
  config.ports = {{{first, {}}, {second, {}}, {third, {}}}};
  return config;
}

class PortDriverTest : public testing::Test {
 protected:
  // Takes the records by reference because control writes its answers into the same buffer, and
  // passes one size for both input and output.
  std::uint32_t request(std::uint32_t code, Records& records) {
    const auto size = static_cast<std::uint32_t>(records.size());
    return driver_.control(code, records.data(), size, size, &returned_);
  }
  // Works on a copy, so a test can pass a literal list and compare the result with another.
  Records read(Records records) {
    EXPECT_EQ(request(kReadPortsRequest, records), 0u);
    return records;
  }
  void write(Records records) { EXPECT_EQ(request(kWritePortsRequest, records), 0u); }

  platform::VirtualCounter clock_;
  PortDriver driver_{DriverConfig{}, clock_};  // sim at 0x378, nothing at 0x3BC and 0x278
  // Starts at a value that no test expects, so a request that fails to set it is noticed.
  std::uint32_t returned_ = 12345;
};

TEST_F(PortDriverTest, ReadFillsEveryRecord) {
  write({0x20, 0x93, 0x22, 0x0C});
  // Port numbers 0 and 4 lie outside 1 to 3, yet they do not fail the request: their records read
  // 0xFF like those of an absent port.
  EXPECT_EQ(read({0x21, 0, 0x20, 0, 0x22, 0, 0x23, 0, 0x27, 0, 0x11, 0, 0x30, 0, 0x02, 0, 0x41, 0}),
            (Records{0x21, 0x78,              // sim status, all switches free
                     0x20, 0x93,              // data reads back
                     0x22, 0x0C,              // control reads back
                     0x23, 0xFF,              // offsets 3..7: nothing
                     0x27, 0xFF, 0x11, 0xFF,  // 0x3BC: none
                     0x30, 0xFF,              // 0x278: none
                     0x02, 0xFF,              // port number 0
                     0x41, 0xFF}));           // port number 4
  // Nine records of two bytes each.
  EXPECT_EQ(returned_, 18u);
}

TEST_F(PortDriverTest, WriteGoesInBufferOrder) {
  // Latch 3 then 2 into X: +1 then +1. The reverse order would give +2 then -1.
  write({0x20, 0x13, 0x20, 0x00, 0x20, 0x12});
  // The 0x00 in the middle lowers strobe D4, so 0x12 brings a second rising edge. From 2000,
  // pattern 3 gives 2001 and pattern 2 gives 2002.
  EXPECT_EQ(driver_.sim()->position(Axis::X), 2002);
  EXPECT_EQ(driver_.sim()->events().size(), 2u);
  EXPECT_EQ(read({0x20, 0}), (Records{0x20, 0x12}));
  EXPECT_EQ(returned_, 2u);
}

TEST_F(PortDriverTest, WritesToAbsentPortsAndOffsetsGoNowhere) {
  write({0x10, 0x55, 0x30, 0x55, 0x23, 0x55, 0x28, 0x93});  // 0x28: offset 0 with bit 3 set
  // The 0x93 arrived through 0x28: bit 3 of the code is ignored, which leaves offset 0 of port 2.
  EXPECT_EQ(read({0x10, 0, 0x30, 0, 0x20, 0}), (Records{0x10, 0xFF, 0x30, 0xFF, 0x20, 0x93}));
}

TEST_F(PortDriverTest, UnknownCodeIsInvalidFunctionAndLeavesTheBuffer) {
  Records records{0x20, 0x13};
  EXPECT_EQ(request(0x220054, records), platform::kErrorInvalidFunction);
  EXPECT_EQ(records, (Records{0x20, 0x13}));
  // Handled as a write, 0x20 0x13 would have stepped X to 2001.
  EXPECT_EQ(driver_.sim()->position(Axis::X), 2000);
}

struct SizeCase {
  std::uint32_t code;
  std::uint32_t in_size;
  std::uint32_t out_size;
};
// GoogleTest finds this by argument-dependent lookup and prints the row in words instead of raw
// bytes.
void PrintTo(const SizeCase& row, std::ostream* os) {
  *os << std::hex << row.code << std::dec << " in " << row.in_size << " out " << row.out_size;
}

class PortDriverSizeTest : public PortDriverTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(PortDriverSizeTest, IsInvalidParameterAndTouchesNothing) {
  // Four bytes cover the largest size in the table, so control is never told of more than the
  // buffer holds. Run as a write, the first record would move X.
  Records records{0x20, 0x13, 0x21, 0x00};
  EXPECT_EQ(driver_.control(GetParam().code, records.data(), GetParam().in_size,
                            GetParam().out_size, &returned_),
            platform::kErrorInvalidParameter);
  EXPECT_EQ(records, (Records{0x20, 0x13, 0x21, 0x00}));
  EXPECT_EQ(driver_.sim()->position(Axis::X), 2000);
}

// The rows cover empty buffers, odd sizes that cut a record in half, and an output size smaller
// than the input. With 3 bytes the first record is whole, but it is not served either.
INSTANTIATE_TEST_SUITE_P(Driver, PortDriverSizeTest,
                         testing::Values(SizeCase{kReadPortsRequest, 0, 0},
                                         SizeCase{kWritePortsRequest, 0, 0},
                                         SizeCase{kReadPortsRequest, 3, 3},
                                         SizeCase{kWritePortsRequest, 1, 1},
                                         SizeCase{kReadPortsRequest, 4, 2}));

TEST_F(PortDriverTest, NoBufferIsInvalidParameter) {
  // The sizes are valid, so the null buffer alone causes the error.
  EXPECT_EQ(driver_.control(kReadPortsRequest, nullptr, 2, 2, nullptr),
            platform::kErrorInvalidParameter);
}

TEST(PortDriverBackendsTest, WithoutSimEveryPortReadsAbsent) {
  platform::VirtualCounter clock;
  PortDriver driver(config_with(BackendKind::None, BackendKind::None, BackendKind::None), clock);
  // sim() is null when no port uses the simulator, so callers must check it before use.
  EXPECT_EQ(driver.sim(), nullptr);
  Records records{0x20, 0, 0x21, 0};
  EXPECT_EQ(driver.control(kReadPortsRequest, records.data(), 4, 4, nullptr), 0u);
  EXPECT_EQ(records, (Records{0x20, 0xFF, 0x21, 0xFF}));
}

TEST(PortDriverBackendsTest, EverySimBaseReachesTheOneMachine) {
  platform::VirtualCounter clock;
  PortDriver driver(config_with(BackendKind::Sim, BackendKind::None, BackendKind::Sim), clock);
  // Port 1 latches pattern 3 for +1, then port 3 lowers the strobe and latches pattern 2 for
  // another +1, giving 2002. The last record goes to port 2, which has no backend.
  Records records{0x10, 0x13, 0x30, 0x00, 0x30, 0x12, 0x20, 0x13};
  EXPECT_EQ(driver.control(kWritePortsRequest, records.data(), 8, 8, nullptr), 0u);
  ASSERT_NE(driver.sim(), nullptr);
  EXPECT_EQ(driver.sim()->position(Axis::X), 2002);
}

TEST(PortDriverBackendsTest, PpdevBaseGetsItsRegistersThroughTheDevice) {
  DriverConfig config = config_with(BackendKind::Ppdev, BackendKind::Sim, BackendKind::None);
  config.ports[0].device = "/dev/parport3";
  FakePpdevSystem system;
  system.answers[PPRSTATUS] = 0x7F;
  platform::VirtualCounter clock;
  {
    // The inner scope ends the driver's life before the log is compared, so the release and close
    // are in it.
    PortDriver driver(config, clock, system);
    // 0x13 is offset 3 of port 1 and makes no device call; the final 0x20 0x13 goes to the sim and
    // steps X once.
    Records records{0x10, 0x5A, 0x13, 0x55, 0x12, 0x04, 0x20, 0x13};
    EXPECT_EQ(driver.control(kWritePortsRequest, records.data(), 8, 8, nullptr), 0u);
    records = {0x11, 0, 0x15, 0};
    EXPECT_EQ(driver.control(kReadPortsRequest, records.data(), 4, 4, nullptr), 0u);
    EXPECT_EQ(records, (Records{0x11, 0x7F, 0x15, 0xFF}));  // offset 5 never reaches the device
    EXPECT_EQ(driver.sim()->position(Axis::X), 2001);
  }
  using Call = FakePpdevSystem::Call;
  // PPRSTATUS is logged with 0 because the fake notes the argument byte on entry, before it fills
  // in 0x7F.
  EXPECT_EQ(system.calls, (std::vector<Call>{{"open /dev/parport3"},
                                             {"ioctl", PPCLAIM, -1},
                                             {"ioctl", PPWDATA, 0x5A},
                                             {"ioctl", PPWCONTROL, 0x04},
                                             {"ioctl", PPRSTATUS, 0},
                                             {"ioctl", PPRELEASE, -1},
                                             {"close", 0, FakePpdevSystem::kFd}}));
}

}  // namespace

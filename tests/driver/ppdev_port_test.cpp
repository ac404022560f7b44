// The ppdev backend: which request each register access becomes, and its error paths.
#include "driver/ppdev_port.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "driver/fake_ppdev_system.h"

namespace {

using driver::PpdevPort;
using driver::Register;
using driver_test::FakePpdevSystem;
using Call = FakePpdevSystem::Call;
using testing::HasSubstr;

// Runs PpdevPort on the fake system calls and compares the recorded log, which fixes both the
// requests and their order. Construction opens and claims the device, and destruction releases and
// closes it. Failures set up in the fake bring out two ways of reporting: the constructor throws
// std::system_error, while a refused read returns 0xFF and writes to stderr. The last test uses
// the real system calls.
constexpr int kFd = FakePpdevSystem::kFd;

class PpdevPortTest : public testing::Test {
 protected:
  // The calls after open and claim.
  std::vector<Call> calls_since_open() const {
    // Needs a port that was constructed successfully; with fewer than two logged calls the start
    // would lie past the end.
    return {system_.calls.begin() + 2, system_.calls.end()};
  }

  FakePpdevSystem system_;
};

TEST_F(PpdevPortTest, OpensAndClaimsThenReleasesAndCloses) {
  { PpdevPort port("/dev/parport0", system_); }
  EXPECT_EQ(system_.calls, (std::vector<Call>{{"open /dev/parport0"},
                                              {"ioctl", PPCLAIM, -1},
                                              {"ioctl", PPRELEASE, -1},
                                              {"close", 0, kFd}}));
}

struct ReadCase {
  Register reg;
  unsigned long request;
};
void PrintTo(const ReadCase& row, std::ostream* os) {
  *os << "register " << int(row.reg);
}

class PpdevReadTest : public PpdevPortTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(PpdevReadTest, EachRegisterReadsThroughItsRequest) {
  // Only the expected request has an answer. Any other would leave the byte as it was passed in,
  // and the read would not give 0x5A.
  system_.answers[GetParam().request] = 0x5A;
  PpdevPort port("/dev/parport0", system_);
  EXPECT_EQ(port.read(GetParam().reg), 0x5A);
  // The port is still alive here, so no release or close follows the read in the log.
  EXPECT_EQ(calls_since_open(), (std::vector<Call>{{"ioctl", GetParam().request, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Driver, PpdevReadTest,
                         testing::Values(ReadCase{Register::Data, PPRDATA},
                                         ReadCase{Register::Status, PPRSTATUS},
                                         ReadCase{Register::Control, PPRCONTROL}));

TEST_F(PpdevPortTest, WritesCarryTheRawByteAndSkipTheReadOnlyStatus) {
  PpdevPort port("/dev/parport0", system_);
  port.write(Register::Data, 0x93);
  port.write(Register::Status, 0x11);
  port.write(Register::Control, 0x01);
  // The status write makes no call at all, and the control byte goes out without any bits
  // inverted.
  EXPECT_EQ(calls_since_open(),
            (std::vector<Call>{{"ioctl", PPWDATA, 0x93}, {"ioctl", PPWCONTROL, 0x01}}));
}

TEST_F(PpdevPortTest, OpenFailureNamesTheCallAndDevice) {
  system_.open_result = -EACCES;
  try {
    PpdevPort port("/dev/parport1", system_);
    FAIL() << "no exception";
  } catch (const std::system_error& error) {
    // The system call layer returns the errno negated; the exception carries it as a positive
    // number.
    EXPECT_EQ(error.code().value(), EACCES);
    EXPECT_THAT(error.what(), HasSubstr("open /dev/parport1"));
  }
  // Without a descriptor there is nothing to claim, release or close.
  EXPECT_EQ(system_.calls, (std::vector<Call>{{"open /dev/parport1"}}));
}

TEST_F(PpdevPortTest, ClaimFailureClosesTheDevice) {
  system_.failures[PPCLAIM] = -EBUSY;
  try {
    PpdevPort port("/dev/parport0", system_);
    FAIL() << "no exception";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), EBUSY);
    EXPECT_THAT(error.what(), HasSubstr("ioctl PPCLAIM /dev/parport0"));
  }
  // A constructor that throws gets no destructor call, so the descriptor has to be closed on the
  // way out.
  EXPECT_EQ(system_.calls.back(), (Call{"close", 0, kFd}));
}

TEST_F(PpdevPortTest, RefusedReadsReadLikeAnAbsentPortAndAreReportedOnce) {
  // Only the status request fails, so the claim still succeeds and the port can be built.
  system_.failures[PPRSTATUS] = -EIO;
  PpdevPort port("/dev/parport0", system_);
  testing::internal::CaptureStderr();
  EXPECT_EQ(port.read(Register::Status), 0xFF);
  EXPECT_EQ(port.read(Register::Status), 0xFF);
  const std::string output = testing::internal::GetCapturedStderr();
  // Comparing the whole text proves that the second refused read added no line.
  EXPECT_EQ(output,
            std::string("lptdrv: ioctl PPRSTATUS /dev/parport0: ") + std::strerror(EIO) + "\n");
}

TEST(PpdevPortPosixTest, MissingDeviceFailsWithEnoent) {
  try {
    // Needs a machine without this device.
    PpdevPort port("/dev/parport987", driver::posix_ppdev_system());
    FAIL() << "no exception";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ENOENT);
    EXPECT_THAT(error.what(), HasSubstr("open /dev/parport987"));
  }
}

}  // namespace

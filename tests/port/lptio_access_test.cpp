// Register access of the port-access object: driver requests in device mode, processor port
// instructions in direct mode, and how a failing request is answered.
#include <cstdio>
#include <ostream>
#include <string>

#include "port/lptio_fixture.h"

namespace lptio_test {
namespace {

using platform::Bus;
using platform::RequestFailure;

// Device mode, the presence test of creation out of the logs.
class LptioDeviceMode : public LptioTest {
 protected:
  LptioDeviceMode() {
    // Creation runs the presence test itself, so the logs are cleared after it. The tests below
    // compare the whole register log and the exact request count, and those accesses would
    // otherwise be in both.
    create();
    fake.clear_logs();
  }
};

TEST_F(LptioDeviceMode, EachAccessIsOneRequestOfOneRecord) {
  fake.set_register(Bus::kDevice, LptCode2 | RegStatus, 0x78);

  EXPECT_EQ(port->ReadPort(LptCode2, RegStatus), 0x78);
  EXPECT_TRUE(port->WritePort(LptCode1, RegControl, 0x0C));
  EXPECT_TRUE(port->WritePort(LptCode3, RegData, 0x81));

  // The log shows the code as port OR register: LptCode2 with RegStatus is 21, LptCode1 with
  // RegControl is 12. Three accesses have to cost exactly three requests.
  EXPECT_EQ(trace(fake.register_log()), "r21=78 w12=0C w30=81");
  EXPECT_EQ(fake.device_requests(), 3u);
}

TEST_F(LptioDeviceMode, RecordsOfOneRequestAreServedInBufferOrder) {
  fake.set_register(Bus::kDevice, 0x21, 0x78);
  fake.set_register(Bus::kDevice, 0x22, 0x0C);
  // The codes are neither sorted nor unique. 0x22 comes before 0x21, and 0x20 is written twice
  // with different values, so sorting or merging records would change the expected trace.
  PortIoPair reads[] = {{0x22, 0}, {0x21, 0}};
  PortIoPair writes[] = {{0x20, 0x01}, {0x20, 0x03}, {0x10, 0x55}};

  EXPECT_TRUE(port->ReadPorts(reads, 2));
  EXPECT_TRUE(port->WritePorts(writes, 3));

  EXPECT_EQ(reads[0].value, 0x0C);
  EXPECT_EQ(reads[1].value, 0x78);
  EXPECT_EQ(trace(fake.register_log()), "r22=0C r21=78 w20=01 w20=03 w10=55");
  // Five records travel in two requests, one for each call, whatever the number of records.
  EXPECT_EQ(fake.device_requests(), 2u);
}

TEST_F(LptioDeviceMode, ClearsAnEarlierLastErrorBeforeEachRequest) {
  // The answer of a request is judged by the last error, so an old error left standing would make
  // a request that succeeds look failed.
  fake.set_last_error(platform::kErrorAccessDenied);
  EXPECT_TRUE(port->WritePort(LptCode2, RegData, 0x11));
  // The error is planted again because the write before may have cleared it, and the read path has
  // to be checked separately.
  fake.set_last_error(platform::kErrorAccessDenied);
  PortIoPair record{LptCode2 | RegData, 0};
  EXPECT_TRUE(port->ReadPorts(&record, 1));
}

// How a request ends decides the answer by the last error alone.
struct FailureCase {
  const char* name;
  // Holds, in order, the last error to leave, whether the call itself reports success, and the
  // value put into the record, where an empty value leaves the record as it was.
  RequestFailure failure;
  bool write_answer;
  std::uint8_t read_value;  // what ReadPort returns: whatever the request left in the record
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class LptioFailingRequest : public LptioDeviceMode,
                            public testing::WithParamInterface<FailureCase> {};

TEST_P(LptioFailingRequest, AnswersByTheLastErrorAndReadPortReturnsTheRecordsValue) {
  const FailureCase& c = GetParam();
  // The register holds 0x33, which no case expects as its read value, so a read that reached the
  // register in spite of the failure would be noticed.
  fake.set_register(Bus::kDevice, LptCode2 | RegData, 0x33);
  fake.fail_device_requests(c.failure);

  EXPECT_EQ(port->WritePort(LptCode2, RegData, 0x44), c.write_answer);
  EXPECT_EQ(port->ReadPort(LptCode2, RegData), c.read_value);
  // Two accesses give two requests, so a failed request is not repeated.
  EXPECT_EQ(fake.device_requests(), 2u);
}

// The second and third rows set the call's result against the last error, and the last error wins
// both times: error with success answers false, no error with a failed call answers true. In the
// first row ReadPort returns 0, the value its record held before the request.
INSTANTIATE_TEST_SUITE_P(
    Cases, LptioFailingRequest,
    testing::Values(
        FailureCase{"ErrorLeftRecordUntouched", {platform::kErrorGenFailure, false, {}}, false, 0},
        FailureCase{
            "ErrorThoughCallSucceeded", {platform::kErrorGenFailure, true, 0x5A}, false, 0x5A},
        FailureCase{"CallFailedWithoutError", {0, false, 0x5A}, true, 0x5A}),
    case_name<FailureCase>);

// Non-NT family without the device.
class LptioDirectMode : public LptioTest {
 protected:
  LptioDirectMode() {
    // The family and the failing open have to be set before create(), because creation is where
    // the version is asked and the device opened, and so where the mode is settled.
    fake.set_platform_id(platform::kPlatformWin32Windows);
    fake.set_create_file_default(platform::kErrorFileNotFound);
    create();
    fake.clear_logs();
  }
};

struct AddressCase {
  std::uint8_t port;
  std::uint8_t reg;
  std::uint16_t address;
};

std::string address_case_text(const AddressCase& c) {
  // The row for LptCode2 and RegStatus becomes "Code21To379". The longest text has 12 characters,
  // so 32 bytes leave ample room.
  char text[32];
  std::snprintf(text, sizeof text, "Code%02XTo%03X", c.port | c.reg, c.address);
  return text;
}
void PrintTo(const AddressCase& c, std::ostream* out) {
  *out << address_case_text(c);
}

class LptioDirectAddress : public LptioDirectMode,
                           public testing::WithParamInterface<AddressCase> {};

TEST_P(LptioDirectAddress, ReadAndWriteReachTheIoAddressOfTheCode) {
  const AddressCase& c = GetParam();
  fake.set_register(Bus::kDirect, c.address, 0xA5);

  EXPECT_EQ(port->ReadPort(c.port, c.reg), 0xA5);
  EXPECT_TRUE(port->WritePort(c.port, c.reg, 0x3C));

  // Comparing the whole log also shows that each call executes a single instruction, with no extra
  // read or write around it.
  const std::vector<platform::RegisterAccess> expected = {
      {platform::RegisterAccess::Op::kRead, Bus::kDirect, c.address, 0xA5},
      {platform::RegisterAccess::Op::kWrite, Bus::kDirect, c.address, 0x3C}};
  EXPECT_EQ(fake.register_log(), expected);
  EXPECT_EQ(fake.device_requests(), 0u);
}

// The high digit of the code picks the base address: 1 gives 0x3BC, 2 gives 0x378, and the other
// values listed (0, 3, 4, 8 and F) give 0x278. The low digit is the offset, so 0x20 with register
// 7 reaches 0x378 + 7 = 0x37F.
INSTANTIATE_TEST_SUITE_P(
    Cases, LptioDirectAddress,
    testing::Values(AddressCase{LptCode2, RegStatus, 0x379},
                    AddressCase{LptCode1, RegControl, 0x3BE}, AddressCase{LptCode3, RegData, 0x278},
                    AddressCase{0x00, RegStatus, 0x279}, AddressCase{0x40, RegData, 0x278},
                    AddressCase{0x80, RegControl, 0x27A}, AddressCase{0xF0, RegStatus, 0x279},
                    AddressCase{LptCode2, 7, 0x37F}));

TEST_F(LptioDirectMode, RecordsAreServedInBufferOrder) {
  fake.set_register(Bus::kDirect, 0x3BD, 0x78);
  // One buffer may mix ports: 0x11 goes to 0x3BD and 0x22 to 0x37A. The second address was given
  // no value and reads 0.
  PortIoPair reads[] = {{0x11, 0}, {0x22, 0}};
  PortIoPair writes[] = {{0x20, 0x01}, {0x10, 0x02}};

  EXPECT_TRUE(port->ReadPorts(reads, 2));
  EXPECT_TRUE(port->WritePorts(writes, 2));

  EXPECT_EQ(reads[0].value, 0x78);
  EXPECT_EQ(trace(fake.register_log()), "in3BD=78 in37A=00 out378=01 out3BC=02");
}

// Left to the object: a count of 0 is refused in every mode, without a request.
TEST_F(LptioTest, ACountOfZeroIsRefusedWithoutTouchingTheBuffer) {
  for (std::uint32_t family : {platform::kPlatformWin32Nt, platform::kPlatformWin32Windows}) {
    SCOPED_TRACE(family);
    fake.set_platform_id(family);
    // Only the first open fails. The NT family then opens the device at its second attempt and
    // works in device mode, while the other family goes direct, so one script covers both modes.
    fake.push_create_file(platform::kErrorFileNotFound);
    create();
    fake.clear_logs();
    PortIoPair record{LptCode2 | RegData, 0x77};

    EXPECT_FALSE(port->ReadPorts(&record, 0));
    EXPECT_FALSE(port->WritePorts(&record, 0));

    EXPECT_EQ(record.value, 0x77);
    EXPECT_TRUE(fake.register_log().empty());
    EXPECT_EQ(fake.device_requests(), 0u);
  }
}

}  // namespace
}  // namespace lptio_test

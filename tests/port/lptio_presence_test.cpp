// The presence test of one port: the data register's read-back of three patterns, then the
// control and status registers.
#include <functional>
#include <ostream>

#include "port/lptio_fixture.h"

namespace lptio_test {
namespace {

using platform::Bus;
using platform::FakePlatform;

// Codes as the trace prints them: data is 20, status 21 and control 22.
constexpr std::uint16_t kData = LptCode2 | RegData;
constexpr std::uint16_t kStatus = LptCode2 | RegStatus;
constexpr std::uint16_t kControl = LptCode2 | RegControl;

struct PresenceCase {
  const char* name;
  std::function<void(FakePlatform&)> script;
  bool present;
  const char* trace;  // every register access, in order
};

void PrintTo(const PresenceCase& c, std::ostream* out) {
  *out << c.name;
}

class LptioPortPresent : public LptioTest, public testing::WithParamInterface<PresenceCase> {
 protected:
  LptioPortPresent() {
    // The object is created before the case's script runs, so creation tests unscripted registers
    // and the log holds nothing but the call under test.
    create();
    fake.clear_logs();
  }
};

TEST_P(LptioPortPresent, WritesAllPatternsRestoresTheDataAndDecides) {
  GetParam().script(fake);

  EXPECT_EQ(port->PortPresent(LptCode2), GetParam().present);
  EXPECT_EQ(trace(fake.register_log()), GetParam().trace);
}

// An empty slot: every register reads 0xFF, whatever is written.
void empty_slot(FakePlatform& f) {
  f.fix_register(Bus::kDevice, kData, 0xFF);
  f.fix_register(Bus::kDevice, kControl, 0xFF);
  f.fix_register(Bus::kDevice, kStatus, 0xFF);
}

// Simulates a data line that spoils one pattern: a register holding exactly that pattern reads
// with its lowest bit flipped, so 0x55 comes back as 0x54 and 0xAA as 0xAB. Other values read back
// unchanged.
std::function<std::uint8_t(std::uint8_t)> never_reads_back(std::uint8_t pattern) {
  return [pattern](std::uint8_t held) {
    return held == pattern ? static_cast<std::uint8_t>(held ^ 0x01) : held;
  };
}

// After the first mismatch the remaining patterns are still written but no longer read, and the
// saved value is put back before anything else is looked at. Three good read-backs decide at once.
// Otherwise a control value such as 0x0C means present, while 00 or FF leaves it to the status
// register, where 78 means present and 00 or FF absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, LptioPortPresent,
    testing::Values(
        PresenceCase{"DataReadsBack",
                     [](FakePlatform& f) { f.set_register(Bus::kDevice, kData, 0x3C); }, true,
                     "r20=3C w20=00 r20=00 w20=55 r20=55 w20=AA r20=AA w20=3C"},
        PresenceCase{"No55ControlSet",
                     [](FakePlatform& f) {
                       f.set_register(Bus::kDevice, kData, 0x3C);
                       f.set_read(Bus::kDevice, kData, never_reads_back(0x55));
                       f.fix_register(Bus::kDevice, kControl, 0x0C);
                     },
                     true, "r20=3C w20=00 r20=00 w20=55 r20=54 w20=AA w20=3C r22=0C"},
        PresenceCase{
            "NoAAControlAndStatusZero",
            [](FakePlatform& f) { f.set_read(Bus::kDevice, kData, never_reads_back(0xAA)); }, false,
            "r20=00 w20=00 r20=00 w20=55 r20=55 w20=AA r20=AB w20=00 r22=00 r21=00"},
        PresenceCase{"ControlFFStatusSet",
                     [](FakePlatform& f) {
                       // The order matters: empty_slot fixes status at 0xFF, and the line after it
                       // replaces that with 0x78.
                       empty_slot(f);
                       f.fix_register(Bus::kDevice, kStatus, 0x78);
                     },
                     true, "r20=FF w20=00 r20=FF w20=55 w20=AA w20=FF r22=FF r21=78"},
        PresenceCase{"EmptySlot", empty_slot, false,
                     "r20=FF w20=00 r20=FF w20=55 w20=AA w20=FF r22=FF r21=FF"}),
    case_name<PresenceCase>);

}  // namespace
}  // namespace lptio_test

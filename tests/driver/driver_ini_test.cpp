// lptdrv.ini: defaults, every key, which base keeps the sim, and each malformed kind.
#include "driver/driver_ini.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "case_name.h"
#include "temp_dir.h"

namespace {

using driver::BackendKind;
using driver::DriverConfig;
using driver::SimMode;
using test_support::TempDir;
using testing::HasSubstr;
using testing::StartsWith;

using Kinds = std::array<BackendKind, 3>;

// Index 0 is $3BC, 1 is $378 and 2 is $278; the expected triples below follow this order.
Kinds kinds(const DriverConfig& config) {
  return {config.ports[0].kind, config.ports[1].kind, config.ports[2].kind};
}

// Parses text from memory. The name passed along opens no file here; it is the prefix of the error
// messages that the malformed cases check.
bool parse(const std::string& text, DriverConfig& config, std::string& error) {
  std::istringstream in(text);
  return driver::parse_driver_ini(in, "lptdrv.ini", config, error);
}

// For texts that must parse. The check is EXPECT_TRUE because the fatal ASSERT macros cannot be
// used in a function that returns a value, so after a failure the test goes on with whatever
// config holds.
DriverConfig parsed(const std::string& text) {
  DriverConfig config;
  std::string error;
  EXPECT_TRUE(parse(text, config, error)) << error;
  return config;
}

TEST(DriverIniTest, WithoutTheFileOnlyThe378IsTheSim) {
  TempDir dir;
  DriverConfig config;
  config.ports[0].kind = BackendKind::Sim;  // overwritten
  std::string error;
  // A missing file is not an error: the result is 0 and the defaults replace what the caller had
  // in config.
  EXPECT_EQ(driver::load_driver_config(dir.folder(), config, error), 0);
  EXPECT_EQ(kinds(config), (Kinds{BackendKind::None, BackendKind::Sim, BackendKind::None}));
  EXPECT_EQ(config.sim.mode, SimMode::Phase);
  EXPECT_EQ(config.sim.step_bits, (std::array<std::uint8_t, 3>{8, 2, 128}));
  EXPECT_EQ(config.sim.dir_bits, (std::array<std::uint8_t, 3>{16, 4, 1}));
  EXPECT_EQ(config.sim.spindle_bits, driver::kSpindleOnControl);
  EXPECT_EQ(config.sim.steps_per_mm, (std::array<double, 3>{400, 400, 400}));
  EXPECT_EQ(config.sim.travel_mm, (std::array<double, 3>{150, 150, 50}));
  EXPECT_EQ(config.sim.start_mm, (std::array<double, 3>{5, 5, 5}));
  EXPECT_EQ(config.sim.trace_path, "");
}

// One text mixes the tolerated variations: lower-case section names, upper-case keys, blanks
// around the equals sign and the commas, a comment behind a value, and CRLF. Fractions use a point
// here, since the comma separates the three axis values. $378 remains the sim because $3BC was
// given a real port and not the sim.
TEST(DriverIniTest, ReadsEveryKeyWithCommentsBlanksAndAnyCase) {
  const DriverConfig config = parsed(
      "; bench set-up\r\n"
      "[$3bc]\r\n"
      "BACKEND = /dev/parport0   ; the real port\r\n"
      "\r\n"
      "[SIM]\r\n"
      "mode=StepDir\r\n"
      "step_bits = 1, 2, 4\r\n"
      "dir_bits=8,16,32\r\n"
      "spindle=64\r\n"
      "steps_per_mm=200,400.5,1e3\r\n"
      "travel_mm=300,200,80\r\n"
      "start_mm=-1,0,2.5\r\n"
      "trace=/tmp/run.csv\r\n");
  EXPECT_EQ(kinds(config), (Kinds{BackendKind::Ppdev, BackendKind::Sim, BackendKind::None}));
  EXPECT_EQ(config.ports[0].device, "/dev/parport0");
  EXPECT_EQ(config.sim.mode, SimMode::StepDir);
  EXPECT_EQ(config.sim.step_bits, (std::array<std::uint8_t, 3>{1, 2, 4}));
  EXPECT_EQ(config.sim.dir_bits, (std::array<std::uint8_t, 3>{8, 16, 32}));
  EXPECT_EQ(config.sim.spindle_bits, 64);
  EXPECT_EQ(config.sim.steps_per_mm, (std::array<double, 3>{200, 400.5, 1000}));
  EXPECT_EQ(config.sim.travel_mm, (std::array<double, 3>{300, 200, 80}));
  EXPECT_EQ(config.sim.start_mm, (std::array<double, 3>{-1, 0, 2.5}));
  EXPECT_EQ(config.sim.trace_path, "/tmp/run.csv");
}

TEST(DriverIniTest, ByteOrderMarkAndSpindleControlAreAccepted) {
  const DriverConfig config = parsed("\xEF\xBB\xBF[sim]\nspindle=Control\n");
  // The word is matched without case and yields the same marker value as the default, not a bit
  // mask such as the 64 above.
  EXPECT_EQ(config.sim.spindle_bits, driver::kSpindleOnControl);
}

struct BaseCase {
  std::string name;
  std::string text;
  Kinds kinds;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const BaseCase& row, std::ostream* os) {
  *os << row.name;
}

class DriverIniBaseTest : public testing::TestWithParam<BaseCase> {};

// An unnamed $378 is the sim until another base takes that role: "[$3BC] backend=sim" leaves $378
// with None, while a real port on $278 leaves it the sim. A repeated key is settled by its last
// line.
TEST_P(DriverIniBaseTest, BasesKeepTheirDefaultUnlessNamed) {
  EXPECT_EQ(kinds(parsed(GetParam().text)), GetParam().kinds);
}

constexpr auto kNone = BackendKind::None;
constexpr auto kSim = BackendKind::Sim;
constexpr auto kPpdev = BackendKind::Ppdev;

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverIniBaseTest,
    testing::Values(
        BaseCase{"OnlySimSettings", "[sim]\ntrace=run.csv\n", {kNone, kSim, kNone}},
        BaseCase{"SectionWithoutBackend", "[$378]\n", {kNone, kSim, kNone}},
        BaseCase{"SimMovesTo3BC", "[$3BC]\nbackend=sim\n", {kSim, kNone, kNone}},
        BaseCase{"SimOn3BCAnd378Named",
                 "[$3BC]\nbackend=sim\n[$378]\nbackend=/dev/parport0\n",
                 {kSim, kPpdev, kNone}},
        BaseCase{"RealPortBeside", "[$278]\nbackend=/dev/parport1\n", {kNone, kSim, kPpdev}},
        BaseCase{"NoPortAtAll", "[$378]\nbackend=none\n", {kNone, kNone, kNone}},
        BaseCase{"LastLineWins", "[$378]\nbackend=none\nbackend=sim\n", {kNone, kSim, kNone}}),
    test_support::CaseName());

// The line number counts from 1, with blank and comment lines included, and what is a fragment of
// the message, so a row need not repeat the whole text.
struct MalformedCase {
  std::string name;
  std::string text;
  int line;
  std::string what;
};
void PrintTo(const MalformedCase& row, std::ostream* os) {
  *os << row.name;
}

class DriverIniMalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(DriverIniMalformedTest, NamesFileLineAndFault) {
  DriverConfig config;
  std::string error;
  EXPECT_FALSE(parse(GetParam().text, config, error));
  EXPECT_THAT(error, StartsWith("lptdrv.ini:" + std::to_string(GetParam().line) + ": "));
  EXPECT_THAT(error, HasSubstr(GetParam().what));
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverIniMalformedTest,
    testing::Values(
        MalformedCase{"UnknownSection", "; ports\n[$379]\n", 2, "unknown section [$379]"},
        MalformedCase{"UnclosedSection", "[sim\n", 1, "malformed section header \"[sim\""},
        MalformedCase{"TextAfterSection", "[sim] x\n", 1, "malformed section header"},
        MalformedCase{"EntryBeforeSection", "mode=phase\n", 1, "before any section"},
        MalformedCase{"LineWithoutEquals", "[sim]\nphase\n", 2, "expected key=value"},
        MalformedCase{"EmptyKey", "[sim]\n=phase\n", 2, "missing key"},
        MalformedCase{"UnknownSimKey", "[sim]\n\nspeed=3\n", 3, "unknown key \"speed\" in [sim]"},
        MalformedCase{"UnknownPortKey", "[$278]\nmode=phase\n", 2,
                      "unknown key \"mode\" in [$278]"},
        MalformedCase{"UnknownBackend", "[$378]\nbackend=lpt1\n", 2, "unknown backend \"lpt1\""},
        MalformedCase{"ParportWithoutNumber", "[$378]\nbackend=/dev/parport\n", 2,
                      "unknown backend"},
        MalformedCase{"ParportWithText", "[$378]\nbackend=/dev/parport0x\n", 2, "unknown backend"},
        MalformedCase{"UnknownMode", "[sim]\nmode=latched\n", 2, "bad value \"latched\" for mode"},
        MalformedCase{"TwoBitValues", "[sim]\nstep_bits=8,2\n", 2,
                      "step_bits needs 3 comma-separated values, found 2"},
        MalformedCase{"FourMmValues", "[sim]\ntravel_mm=1,2,3,4\n", 2,
                      "travel_mm needs 3 comma-separated values, found 4"},
        MalformedCase{"EmptyValueInList", "[sim]\nstart_mm=5,,5\n", 2, "bad value \"\""},
        MalformedCase{"BitValueAbove255", "[sim]\ndir_bits=16,4,256\n", 2,
                      "bad value \"256\" in dir_bits"},
        MalformedCase{"BitValueZero", "[sim]\nstep_bits=0,2,128\n", 2,
                      "bad value \"0\" in step_bits"},
        MalformedCase{"BitValueNotANumber", "[sim]\nstep_bits=8,2,D7\n", 2, "bad value \"D7\""},
        MalformedCase{"SpindleWord", "[sim]\nspindle=pin1\n", 2, "bad value \"pin1\" for spindle"},
        MalformedCase{"ZeroStepsPerMm", "[sim]\nsteps_per_mm=400,0,400\n", 2,
                      "bad value \"0\" in steps_per_mm"},
        MalformedCase{"NegativeTravel", "[sim]\ntravel_mm=150,-1,50\n", 2,
                      "bad value \"-1\" in travel_mm"},
        MalformedCase{"NumberWithText", "[sim]\nstart_mm=5,5mm,5\n", 2, "bad value \"5mm\""},
        MalformedCase{"NotFinite", "[sim]\nstart_mm=5,inf,5\n", 2, "bad value \"inf\""},
        MalformedCase{"DecimalCommas", "[sim]\nstart_mm=0,5,0,5,0,5\n", 2, "found 6"},
        // Starts and travels in steps lie within the machine's positions; the later of the two
        // lines that give the product is named.
        MalformedCase{
            "StartBeyondThePositions", "[sim]\nstart_mm=5,5,1e17\n", 2,
            "start_mm 1e+17 of Z at steps_per_mm 400 lies beyond the machine's positions"},
        MalformedCase{"NegativeStartBeyond", "[sim]\nstart_mm=-3e13,5,5\n", 2,
                      "start_mm -3e+13 of X"},
        MalformedCase{"StepsPerMmPutsTheStartBeyond",
                      "[sim]\nstart_mm=5,5,1e13\n\nsteps_per_mm=400,400,1000\n", 4,
                      "start_mm 1e+13 of Z at steps_per_mm 1000"},
        MalformedCase{"StepsPerMmPutsTheDefaultStartBeyond", "[sim]\nsteps_per_mm=1e300,400,400\n",
                      2, "start_mm 5 of X"},
        MalformedCase{"TravelBeyondThePositions", "[sim]\ntravel_mm=150,1e14,50\n", 2,
                      "travel_mm 1e+14 of Y"}),
    test_support::CaseName());

// The products are judged after the whole text is read: 1e15 steps per mm with the default Z
// travel of 50 would be far too much, but the later line lowers that travel to 9, which gives 9e15
// and fits.
TEST(DriverIniTest, PositionsUpToTheLimitAreAccepted) {
  // 2^53 steps at 400 steps per mm; the start is judged by the steps per mm that follow it.
  const DriverConfig config = parsed(
      "[sim]\nstart_mm=0,-22517998136852.48,0\nsteps_per_mm=400,400,1e15\n"
      "travel_mm=22517998136852.48,150,9\n");
  // Exact comparison is intended: 22517998136852.48 times 400 is 9007199254740992, which is 2^53,
  // so the limit itself still belongs to the accepted range.
  EXPECT_EQ(config.sim.start_mm[1] * config.sim.steps_per_mm[1],
            -static_cast<double>(driver::kPositionLimitSteps));
  EXPECT_EQ(config.sim.travel_mm[0] * config.sim.steps_per_mm[0],
            static_cast<double>(driver::kPositionLimitSteps));
}

// Loading from a folder puts the full path into the message, where parse() above has the bare
// name. A valid first mode line does not excuse the bad second one.
TEST(DriverIniFileTest, MalformedFileIsEinvalAndNamesItsPath) {
  TempDir dir;
  dir.write("lptdrv.ini", "[sim]\nmode=phase\nmode=fast\n");
  DriverConfig config;
  std::string error;
  EXPECT_EQ(driver::load_driver_config(dir.folder(), config, error), EINVAL);
  EXPECT_THAT(error, StartsWith((dir.path() / "lptdrv.ini").string() + ":3: "));
}

// A relative trace path is joined to the folder handed to load_driver_config(), so it does not
// depend on the current directory.
TEST(DriverIniFileTest, RelativeTraceIsBesideTheProgram) {
  TempDir dir;
  dir.write("lptdrv.ini", "[sim]\ntrace=runs/job.csv\n");
  DriverConfig config;
  std::string error;
  ASSERT_EQ(driver::load_driver_config(dir.folder(), config, error), 0) << error;
  EXPECT_EQ(config.sim.trace_path, (dir.path() / "runs/job.csv").string());
}

TEST(DriverIniFileTest, FileThatCannotBeReadFailsWithItsErrno) {
  TempDir dir;
  // A folder under the file's name exists but cannot be read as a file. It must be reported as
  // EISDIR and not be taken for a missing file, which would return 0 and silently apply the
  // defaults.
  std::filesystem::create_directory(dir.path() / "lptdrv.ini");
  DriverConfig config;
  std::string error;
  EXPECT_EQ(driver::load_driver_config(dir.folder(), config, error), EISDIR);
  EXPECT_THAT(error, HasSubstr((dir.path() / "lptdrv.ini").string()));
}

}  // namespace

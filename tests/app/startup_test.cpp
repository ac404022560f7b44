/*
 * Builds a Program from the harness, which brings the application up, and then compares the
 * visible outcome with what start-up should leave: window properties, the port list, dialog
 * messages and the bytes written to each port. ProgramOptions decides the surroundings before
 * construction, either through the text of lptdrv.ini or by asking for a fake platform that a
 * callback prepares. Tests about closing clear the port log first, so that the writes made during
 * start-up do not mix with those of the close. The last test closes the form from inside a running
 * move.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "harness/program_harness.h"
#include "views/Unit5.h"
#include "views/stopyn.h"
#include "views/video.h"

namespace {

using harness::Program;
using harness::ProgramOptions;

const std::string kNotReadyText = "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = ";

TEST(StartUp, OpensTheMainWindowOnTheSimulatedMachine) {
  Program program;
  TForm1& form = program.form();
  EXPECT_EQ(vcl::Application->Title(), "ZEL-cnc 7.3");
  EXPECT_EQ(vcl::Application->HelpFile(), "zel-cnc.hlp");
  EXPECT_EQ(vcl::Application->MainForm(), &form);
  EXPECT_EQ(form.Caption(), "ZEL-cnc-7.3");
  EXPECT_EQ(form.ClientWidth(), 402);
  EXPECT_EQ(form.ClientHeight(), 451);
  EXPECT_EQ(form.PageControl1->ActivePageIndex(), 0);
  EXPECT_EQ(form.PageControl1->Page(0)->Caption(), "Ручное ");
  EXPECT_EQ(form.PageControl1->Page(1)->Caption(), "По программе");
  EXPECT_EQ(form.PageControl1->Page(2)->Caption(), "Настройка");
  // Fatal on a mismatch, because Item(0) is read next and needs an entry.
  ASSERT_EQ(form.ComboBox1->ItemCount(), 1);
  EXPECT_EQ(form.ComboBox1->Item(0), "$378");
  EXPECT_EQ(form.ComboBox1->Text(), "$378");
  EXPECT_EQ(form.current_lpt(), LptCode2);
  EXPECT_EQ(form.StatusBar1->PanelCount(), 8);
  EXPECT_EQ(form.StatusBar1->Font().Size, 11);
  EXPECT_EQ(form.Timer1->Interval(), 500);
  EXPECT_EQ(form.Timer4->Interval(), 333);
  ASSERT_NE(form.table_bitmap, nullptr);
  EXPECT_EQ(form.table_bitmap->Width(), 2000);
  EXPECT_EQ(form.table_bitmap->Height(), 2000);
  EXPECT_TRUE(Rab_stol->Visible());
  EXPECT_FALSE(F_stop->Visible());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(program.terminated());
  EXPECT_TRUE(program.dialogs().messages.empty());
}

TEST(StartUp, EveryPortGetsThePresenceTestTwice) {
  Program program;
  // The saved byte written back: the simulated machine's data register holds 0; the absent
  // ports read 0xFF.
  const struct {
    std::uint8_t port;
    std::uint8_t saved;
  } cases[] = {{LptCode1, 0xFF}, {LptCode2, 0x00}, {LptCode3, 0xFF}};
  for (const auto& c : cases) {
    // The eight bytes are two rounds of four. 0x55 and 0xAA are bitwise complements, so each data
    // bit is driven both ways before the saved byte goes back.
    EXPECT_EQ(program.writes(c.port),
              (std::vector<std::uint8_t>{0x00, 0x55, 0xAA, c.saved, 0x00, 0x55, 0xAA, c.saved}))
        << int(c.port);
  }
}

TEST(StartUp, ConfiguredPortsAreListedInTheirOrder) {
  ProgramOptions options;
  options.lptdrv_ini = "[$3BC]\nbackend=sim\n[$278]\nbackend=none\n[$378]\nbackend=none\n";
  Program program(options);
  ASSERT_EQ(program.form().ComboBox1->ItemCount(), 1);
  EXPECT_EQ(program.form().ComboBox1->Text(), "$3BC");
  EXPECT_EQ(program.form().current_lpt(), LptCode1);
}

// A missing port is not an error: the program stays alive with an empty list, and current_lpt() is
// left at LptCode3 although nothing answers there.
TEST(StartUp, NoPortPresentLeavesTheListEmpty) {
  ProgramOptions options;
  options.lptdrv_ini = "[$378]\nbackend=none\n";
  Program program(options);
  EXPECT_EQ(program.form().ComboBox1->ItemCount(), 0);
  EXPECT_EQ(program.form().ComboBox1->Text(), "");
  EXPECT_EQ(program.form().current_lpt(), LptCode3);
  EXPECT_FALSE(program.terminated());
}

TEST(StartUp, DriverThatCannotOpenEndsTheProgramWithTheOsError) {
  const struct {
    const char* lptdrv;
    int error;
  } cases[] = {
      {"[$378]\nbackend=/dev/parport97\n", ENOENT},   // no such device here
      {"[sim]\ntrace=cfg.ini/steps.csv\n", ENOTDIR},  // the errno itself, not a preset code
      {"[$378]\nbackend=sim\n[sim]\nmode=sideways\n", EINVAL},
  };
  for (const auto& c : cases) {
    ProgramOptions options;
    options.lptdrv_ini = c.lptdrv;
    Program program(options);
    ASSERT_FALSE(program.dialogs().messages.empty()) << c.lptdrv;
    // Start-up goes on after the failure, so just the first message is pinned down; the check
    // above keeps this index valid.
    const auto& message = program.dialogs().messages[0];
    EXPECT_EQ(message.caption, "ERROR");
    EXPECT_EQ(message.text, kNotReadyText + std::to_string(c.error));
    EXPECT_TRUE(program.terminated());
    // The rest of start-up still runs; a not-ready object reaches no register.
    EXPECT_EQ(program.form().ComboBox1->ItemCount(), 0);
    EXPECT_EQ(program.state().axes.steps_per_mm[1], 400);
    EXPECT_TRUE(program.port_log().empty());
    vcl::Application->Run();  // returns at once: the end was asked for
  }
}

TEST(StartUp, ClosingTheMainWindowSwitchesTheMotorsOffAndEnds) {
  Program program;
  // Drops the presence-test writes of start-up, so the three bytes expected below come from
  // Close() alone.
  program.clear_port_log();
  program.form().Close();
  EXPECT_EQ(program.writes(LptCode2), (std::vector<std::uint8_t>{0x00, 0x70, 0x00}));
  EXPECT_TRUE(program.terminated());
}

}  // namespace

namespace {

using platform::Bus;

// A port that answers nothing: every register reads 0xFF.
void make_absent(platform::FakePlatform& fake, std::uint8_t port) {
  // A register's address is the port code ORed with the register code. With 0xFF fixed in each,
  // the test bytes 0x55 and 0xAA cannot be read back, and the port counts as absent.
  for (std::uint8_t reg : {RegData, RegStatus, RegControl}) {
    fake.fix_register(Bus::kDevice, port | reg, 0xFF);
  }
}

TEST(StartUpOnTheFakePlatform, PortListFollowsThePresenceTests) {
  const struct {
    std::vector<std::uint8_t> absent;
    std::vector<std::string> listed;
  } cases[] = {
      {{}, {"$3BC", "$378", "$278"}},
      {{LptCode1, LptCode3}, {"$378"}},
      {{LptCode1, LptCode2, LptCode3}, {}},
  };
  for (const auto& c : cases) {
    ProgramOptions options;
    options.fake_platform = true;
    // The fake has to be prepared in this callback: once the constructor returns, the ports have
    // been tested and the list is filled.
    Program program(options, [&](platform::FakePlatform& fake) {
      for (std::uint8_t port : c.absent) make_absent(fake, port);
    });
    TForm1& form = program.form();
    std::vector<std::string> listed;
    for (int i = 0; i < form.ComboBox1->ItemCount(); ++i) listed.push_back(form.ComboBox1->Item(i));
    EXPECT_EQ(listed, c.listed);
    // The first listed port is preselected, "$3BC" when all three answer. The empty case is split
    // off because front() needs an element.
    EXPECT_EQ(form.ComboBox1->Text(), c.listed.empty() ? "" : c.listed.front());
  }
}

TEST(StartUpOnTheFakePlatform, NotReadyWritesNothingAndEnds) {
  ProgramOptions options;
  options.fake_platform = true;
  // Two different codes are planted, 2 for opening the device and 5 for the service manager, so
  // the message text shows which one is reported: the 2.
  Program program(options, [](platform::FakePlatform& fake) {
    fake.set_create_file_default(2);
    fake.set_open_sc_manager_error(5);
  });
  ASSERT_EQ(program.dialogs().messages.size(), 1u);
  EXPECT_EQ(program.dialogs().messages[0].text, kNotReadyText + "2");
  EXPECT_TRUE(program.terminated());
  EXPECT_TRUE(program.fake().register_log().empty());
  EXPECT_EQ(program.form().ComboBox1->ItemCount(), 0);
}

}  // namespace

namespace {

TEST(WindowLife, ClosingDuringAMoveSwitchesOffBetweenTwoStepsAndTheMoveRunsOn) {
  Program program;
  TForm1& form = program.form();
  form.Show();
  program.clear_port_log();
  // The hook must be set before lpt_out(), since it fires inside that call. Each step makes three
  // writes, so six writes means two finished steps.
  program.after_writes(6, [&] { form.Close(); });  // during the third of ten steps
  form.lpt_out(1, 10, 2);
  const std::vector<std::uint8_t> writes = program.writes(LptCode2);
  // Ten steps of three writes plus the three of the close make 33. The size check is fatal because
  // the iterators below reach to index 9.
  ASSERT_EQ(writes.size(), 33u);
  EXPECT_EQ(std::vector<std::uint8_t>(writes.begin() + 6, writes.begin() + 9),
            (std::vector<std::uint8_t>{0x00, 0x70, 0x00}));
  // The position counts all ten steps, 10 / 400 = 0.025 mm, so the close did not cut the move
  // short.
  EXPECT_DOUBLE_EQ(form.state.axes.cur_x, 10 / 400.0);
  EXPECT_TRUE(program.terminated());
  EXPECT_TRUE(form.Visible());  // until the message loop ends
}

}  // namespace

/*
 * Checks how the six job settings pass between the main form's edits, rez.ini and the job part of
 * the machine state. Each test starts its own Program, some with a prepared rez.ini, then clicks
 * SpeedButton1 to load, clicks SpeedButton2 to save, or calls get_rejim to convert texts to
 * numbers. The recorded dialogs tell a silent path from a reported error.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/program_harness.h"

namespace {

using harness::Program;
using harness::ProgramOptions;

// Returns the texts in the order in which the save writes their keys, from sped to glubs; the
// expected lists rely on it.
std::vector<std::string> job_edit_texts(TForm1& form) {
  return {form.e_sped->Text(),    form.e_sped2->Text(), form.e_sped_dow->Text(),
          form.e_sped_up->Text(), form.e_pero->Text(),  form.e_glubs->Text()};
}

const std::vector<std::string> kDesignTexts = {"2", "2", "2", "2", "1", "1"};

TEST(JobModesLoad, MissingFileKeepsTheDesignTextsSilently) {
  Program program;
  EXPECT_EQ(job_edit_texts(program.form()), kDesignTexts);
  EXPECT_TRUE(program.dialogs().messages.empty());
}

TEST(JobModesLoad, SectionLineOnlyGivesTheReadDefaults) {
  ProgramOptions options;
  options.rez_ini = "[rez]\n";
  Program program(options);
  // The read defaults equal the design texts, so without this change a load that did nothing would
  // pass too.
  for (auto* edit : {program.form().e_sped, program.form().e_pero}) edit->SetText("9");
  program.form().SpeedButton1->Click();
  EXPECT_EQ(job_edit_texts(program.form()), kDesignTexts);
}

TEST(JobModesLoad, IdleHeightAtStartUpIsTheDesignTextWhateverTheFileHolds) {
  ProgramOptions options;
  options.rez_ini = "[rez]\nsped=3\nsped2=4\nsped_dow=5\nsped_up=6\npero=5\nglubs=0,5\n";
  Program program(options);
  EXPECT_EQ(job_edit_texts(program.form()),
            (std::vector<std::string>{"3", "4", "5", "6", "5", "0,5"}));
  // The file's pero=5 has reached the edit, yet the state still holds the 1 of the design text.
  EXPECT_EQ(program.state().job.z_idle, 1);
}

TEST(JobModesRead, ConversionErrorStopsAtItsEdit) {
  const struct {
    const char* rez;
    const char* message;
    double feed_xy_work, feed_xy_rapid, z_idle;
  } cases[] = {
      // An empty stored value stays empty and stops the first conversion.
      {"[rez]\nsped=\n", "'' is not a valid floating point value", 0, 0, 1},
      // A point does not convert: the two feeds before it are set.
      {"[rez]\nsped=3\nsped2=2,5\npero=1.5\n", "'1.5' is not a valid floating point value", 3, 2.5,
       1},
  };
  for (const auto& c : cases) {
    ProgramOptions options;
    options.rez_ini = c.rez;
    Program program(options);
    // Run through vcl::dispatch because the conversion error is expected as a recorded message;
    // the next test expects no error and calls get_rejim directly.
    vcl::dispatch([&] { program.form().get_rejim(); });
    ASSERT_EQ(program.dialogs().messages.size(), 1u) << c.rez;
    EXPECT_EQ(program.dialogs().messages[0].text, c.message);
    EXPECT_EQ(program.state().job.feed_xy_work, c.feed_xy_work);
    EXPECT_EQ(program.state().job.feed_xy_rapid, c.feed_xy_rapid);
    EXPECT_EQ(program.state().job.z_idle, c.z_idle);
    // The edit holds the default 2, so a 0 here shows that the conversion stopped before this
    // feed.
    EXPECT_EQ(program.state().job.feed_z_up, 0);
  }
}

TEST(JobModesRead, GetRejimLeavesTheHoleDepth) {
  Program program;
  program.form().e_glubs->SetText("3");
  program.form().e_sped_up->SetText("-4");
  program.form().get_rejim();
  EXPECT_EQ(program.state().job.drill_depth, 0);
  EXPECT_EQ(program.state().job.feed_z_up, -4);  // no range check
  EXPECT_EQ(program.state().job.feed_z_down, 2);
}

// Saving converts nothing, so even "abc" reaches the file without a message.
TEST(JobModesSave, CreatesTheFileWithTheTextsAsTyped) {
  Program program;
  const std::string path = program.folder() + "rez.ini";
  ASSERT_FALSE(std::filesystem::exists(path));
  program.form().e_sped->SetText("abc");
  program.form().SpeedButton2->Click();
  EXPECT_EQ(harness::read_file(path),
            "[rez]\nsped=abc\nsped2=2\nsped_dow=2\nsped_up=2\npero=1\nglubs=1\n");
  EXPECT_TRUE(program.dialogs().messages.empty());
}

TEST(JobModesSave, PastedLineBreakMakesNoLineOfItsOwn) {
  Program program;
  QGuiApplication::clipboard()->setText("2\nsped=999");
  auto* edit = static_cast<QLineEdit*>(program.form().e_sped->widget());
  // Selecting everything makes the paste replace the design text "2"; otherwise the result could
  // be "22".
  edit->selectAll();
  edit->paste();
  program.form().SpeedButton2->Click();
  // Had the line break survived, the file would hold a second sped line with 999.
  EXPECT_EQ(harness::read_file(program.folder() + "rez.ini"),
            "[rez]\nsped=2\nsped2=2\nsped_dow=2\nsped_up=2\npero=1\nglubs=1\n");
}

}  // namespace

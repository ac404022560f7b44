// The manual page as the operator finds it: its components at their design places with their
// texts, every text whole in its room, and the tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/layout.h"
#include "harness/program_harness.h"

namespace {

using harness::Place;
using harness::Program;

// One row of the expected page. The control belongs to the form, so a row must not outlive the
// program it was built from.
struct Designed {
  const char* name;
  const vcl::TControl* control;
  Place place;
  const char* text;  // nullptr: the control shows none
};

// Places relative to the page or to the group box; -1 where the design gives no size.
std::vector<Designed> manual_page(const TForm1& f) {
  // Positions count from the parent, which is why Edit9 and Edit12 both stand at 24, 16: they lie
  // in different group boxes. The texts are compared letter by letter, so a caption changed on the
  // form has to change here too, spaces included.
  return {
      {"Gauge1", f.Gauge1, {4, 0, 249, 13}, nullptr},
      {"Label8", f.Label8, {8, 20}, "Скорость"},
      {"TrackBar1", f.TrackBar1, {4, 32, 253, 37}, nullptr},
      {"Label46", f.Label46, {192, 20}, "1,286"},  // the jog speed of the settings loaded
      {"Label9", f.Label9, {220, 20}, "мм/с"},
      {"Label2", f.Label2, {12, 68}, "Растояние"},
      {"TrackBar2", f.TrackBar2, {4, 84, 249, 33}, nullptr},
      {"Label5", f.Label5, {192, 72}, "1 шаг"},
      {"Label10", f.Label10, {224, 72}, "мм"},
      {"GroupBox3", f.GroupBox3, {4, 132, 125, 81}, "Перейти в точку"},
      {"Label7", f.Label7, {8, 20}, "X"},
      {"Label47", f.Label47, {8, 40}, "Y"},
      {"Label48", f.Label48, {8, 60}, "Z"},
      {"Edit9", f.Edit9, {24, 16, 57, 21}, "0,0"},
      {"Edit10", f.Edit10, {24, 36, 57, 21}, "0,0"},
      {"Edit11", f.Edit11, {24, 56, 57, 21}, "0,0"},
      {"BitBtn1", f.BitBtn1, {88, 52, 29, 21}, "OK"},
      {"GroupBox4", f.GroupBox4, {136, 132, 149, 81}, "Принять новые значения"},
      {"Label49", f.Label49, {8, 20}, "X"},
      {"Label50", f.Label50, {8, 40}, "Y"},
      {"Label51", f.Label51, {8, 60}, "Z"},
      {"Edit12", f.Edit12, {24, 16, 57, 21}, "0,0"},
      {"Edit13", f.Edit13, {24, 36, 57, 21}, "0,0"},
      {"Edit14", f.Edit14, {24, 56, 57, 21}, "0,0"},
      {"Button8", f.Button8, {88, 52, 29, 21}, "ОК"},
      {"Button2", f.Button2, {4, 232, 73, 25}, "ДОМОЙ"},
      {"B_up", f.B_up, {48, 264, 33, 33}, nullptr},
      {"B_left", f.B_left, {0, 300, 33, 33}, nullptr},
      {"B_stop", f.B_stop, {36, 300, 57, 33}, "STOP"},
      {"B_right", f.B_right, {96, 300, 33, 33}, nullptr},
      {"B_down", f.B_down, {48, 336, 33, 33}, nullptr},
      {"B_z_up", f.B_z_up, {148, 276, 33, 33}, nullptr},
      {"Label4", f.Label4, {156, 308}, "Z"},
      {"B_z_down", f.B_z_down, {148, 336, 33, 33}, nullptr},
      {"off_dv_ru", f.off_dv_ru, {224, 264, 165, 17}, "отключение двигателей"},
      {"Label27", f.Label27, {244, 276}, "между перемещениями"},
      {"Label20", f.Label20, {244, 288}, "(только в ручнм режиме)"},
      {"Button5", f.Button5, {0, 384, 73, 17}, ">0<"},
      {"Button6", f.Button6, {76, 384, 77, 17}, ">0<"},
      {"Button7", f.Button7, {156, 384, 81, 17}, ">0<"},
      {"Label44", f.Label44, {256, 388}, " конечники "},
  };
}

TEST(ManualPage, ComponentsStandAtTheirDesignPlacesWithTheirTexts) {
  Program program;
  for (const Designed& d : manual_page(program.form())) {
    // Puts the component's name into every failure of this round, since the checks themselves show
    // only places and texts.
    SCOPED_TRACE(d.name);
    EXPECT_EQ(harness::place_of(*d.control), d.place);
    // Controls without a text are checked for their place only; the caption and width checks below
    // need one.
    if (d.text == nullptr) continue;
    EXPECT_EQ(harness::caption_of(*d.control), d.text);
    // An equal caption does not prove that it can be read: a text wider than its control would be
    // cut off. The message gives both widths in pixels.
    EXPECT_TRUE(harness::text_fits(*d.control, d.text))
        << harness::text_width(*d.control, d.text) << " pixels in "
        << harness::text_room(*d.control);
  }
  // These start values explain two texts of the table: position 30 gives the speed "1,286", and
  // position 1 gives "1 шаг".
  EXPECT_TRUE(program.form().off_dv_ru->Checked());
  EXPECT_EQ(program.form().TrackBar1->Position(), 30);
  EXPECT_EQ(program.form().TrackBar2->Position(), 1);
}

// Every jog speed and every distance shows whole before its unit.
TEST(ManualPage, EverySpeedAndDistanceFitsBeforeItsUnit) {
  Program program;
  TForm1& form = program.form();
  // The loop below measures a text only against its own label. These two checks add that the label
  // ends before the unit begins, at 220 for the speed and 224 for the distance. Both labels start
  // at 192, so they have at most 28 and 32 pixels. Without this the loop would prove nothing about
  // the unit, so a failure ends the test.
  ASSERT_LE(form.Label46->Left() + form.Label46->Width(), form.Label9->Left());
  ASSERT_LE(form.Label5->Left() + form.Label5->Width(), form.Label10->Left());
  const struct {
    vcl::TTrackBar* bar;
    vcl::TLabel* value;
  } scales[] = {{form.TrackBar1, form.Label46}, {form.TrackBar2, form.Label5}};
  for (const auto& scale : scales) {
    // Both ends are included. Every position is tried because the widest text need not belong to
    // the largest value: "14,286" is longer than "100", and "0,25" is longer than "50".
    for (int position = scale.bar->Min(); position <= scale.bar->Max(); ++position) {
      scale.bar->SetPosition(position);
      const std::string shown = scale.value->Caption();
      EXPECT_TRUE(harness::text_fits(*scale.value, shown))
          << shown << ": " << harness::text_width(*scale.value, shown) << " pixels";
    }
  }
  // The loop leaves both bars at their maximum, so these captions show that the labels followed
  // the bars. Labels that never changed would pass the width checks as well.
  EXPECT_EQ(form.Label46->Caption(), "14,286");
  EXPECT_EQ(form.Label5->Caption(), "100");
}

// Tab from the first jog button walks the page in its design order; a group box hands the focus
// to its own controls in turn.
TEST(ManualPage, TabWalksThePageInTheDesignOrder) {
  Program program;
  TForm1& f = program.form();
  // The group boxes are not listed, as they do not keep the focus themselves. Edit9 to BitBtn1 are
  // the controls of GroupBox3 and Edit12 to Button8 those of GroupBox4, and each box is walked to
  // its end before the focus leaves it.
  const std::vector<std::pair<const char*, const vcl::TControl*>> order = {
      {"B_down", f.B_down},   {"B_left", f.B_left},       {"B_right", f.B_right},
      {"B_up", f.B_up},       {"B_z_down", f.B_z_down},   {"B_z_up", f.B_z_up},
      {"B_stop", f.B_stop},   {"TrackBar1", f.TrackBar1}, {"TrackBar2", f.TrackBar2},
      {"Edit9", f.Edit9},     {"Edit10", f.Edit10},       {"Edit11", f.Edit11},
      {"BitBtn1", f.BitBtn1}, {"Edit12", f.Edit12},       {"Edit13", f.Edit13},
      {"Edit14", f.Edit14},   {"Button8", f.Button8},     {"off_dv_ru", f.off_dv_ru},
      {"Button5", f.Button5}, {"Button6", f.Button6},     {"Button7", f.Button7},
      {"Button2", f.Button2},
  };
  f.Show();
  // Sets a known start, so the walk does not depend on which control has the focus when the form
  // is shown.
  f.B_down->SetFocus();
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The first round checks the start without a key, so 22 controls take 21 tabs. The step from
    // Button2 back to the beginning is not part of the walk.
    if (i > 0) f.KeyPress('\t');
    // The walk goes on after a mismatch. One control too many or too few shifts all that follow,
    // so the first name reported is the place to look.
    EXPECT_TRUE(order[i].second->Focused()) << order[i].first;
  }
}

}  // namespace

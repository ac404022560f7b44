// When the controls run their events: changes from code and operator actions.
#include <gtest/gtest.h>

#include <QSlider>
#include <QSpinBox>

#include <functional>
#include <string>
#include <vector>

#include "vcl/comctrls.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"
#include "vcl_fixture.h"

namespace {

using vcl_test::FormTest;

// Gives the tests one shared log of event runs. A handler made by counter() checks its sender and
// appends the control's value as read inside the event, so a test sees both how often the event
// ran and whether the new value was already in place.
class VclControlEvents : public FormTest {
 protected:
  // An event handler that counts its runs and records what `read` says at each.
  vcl::TNotifyEvent counter(vcl::TObject* expected_sender, std::function<int()> read) {
    return [this, expected_sender, read](vcl::TObject* sender) {
      EXPECT_EQ(sender, expected_sender);
      seen.push_back(read());
    };
  }
  // One entry for each run of a counting handler, in order. The handlers reach it through the
  // fixture, so handlers of different controls in a test add to the same list.
  std::vector<int> seen;
};

TEST_F(VclControlEvents, CheckedFromCodeClicksOnlyOnAChange) {
  auto* box = new vcl::TCheckBox(form, form);
  box->OnClick = counter(box, [box] { return box->Checked() ? 1 : 0; });
  box->SetChecked(true);
  box->SetChecked(true);
  box->SetChecked(false);
  // The second SetChecked(true) changes nothing and adds no entry. The handler already reads the
  // new state, hence 1 and then 0.
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST_F(VclControlEvents, OperatorClickTogglesUnlessDisabledOrHidden) {
  auto* box = new vcl::TCheckBox(form, form);
  box->OnClick = counter(box, [box] { return box->Checked() ? 1 : 0; });
  box->Click();
  box->SetEnabled(false);
  box->Click();
  box->SetEnabled(true);
  box->Hide();
  box->Click();
  // Only the first click counts: the second meets a disabled box and the third a hidden one, so
  // the box also stays checked.
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_TRUE(box->Checked());
}

// Track bar and spin edit: a new value from code runs OnChange once, the same value nothing, and
// a value beyond the range is clamped first.
TEST_F(VclControlEvents, PositionAndValueFromCodeChangeOnlyOnAChange) {
  auto* bar = new vcl::TTrackBar(form, form);
  bar->SetRange(20, 100);
  bar->OnChange = counter(bar, [bar] { return bar->Position(); });
  // 50 is new, the second 50 is not, 500 is clamped to 100, the following 100 is then no change,
  // and 20 is new: three runs from five calls.
  for (int position : {50, 50, 500, 100, 20}) bar->SetPosition(position);
  EXPECT_EQ(seen, (std::vector<int>{50, 100, 20}));

  seen.clear();
  auto* spin = new vcl::TSpinEdit(form, form);
  spin->SetRange(50, 5000);
  spin->OnChange = counter(spin, [spin] { return spin->Value(); });
  // 9000 is clamped to 5000, so the 5000 after it is silent, and 0 is raised to the minimum of 50.
  for (int value : {500, 500, 9000, 5000, 0}) spin->SetValue(value);
  EXPECT_EQ(seen, (std::vector<int>{500, 5000, 50}));
}

TEST_F(VclControlEvents, OperatorMovesRunOnChangeOnce) {
  auto* bar = new vcl::TTrackBar(form, form);
  bar->SetRange(0, 100);
  bar->OnChange = counter(bar, [bar] { return bar->Position(); });
  // Triggers the slider's own page step, as a click beside the thumb would. It moves the bar from
  // 0 to 10, the first entry expected below.
  static_cast<QSlider*>(bar->widget())->triggerAction(QSlider::SliderPageStepAdd);

  auto* spin = new vcl::TSpinEdit(form, form);
  spin->SetRange(0, 10);
  spin->SetTypingEnabled(false);
  spin->OnChange = counter(spin, [spin] { return spin->Value(); });
  // Turning typing off must leave the arrows working: one step takes the value from 0 to 1.
  static_cast<QSpinBox*>(spin->widget())->stepUp();
  EXPECT_EQ(seen, (std::vector<int>{10, 1}));
}

TEST_F(VclControlEvents, RangeThatMovesThePositionRunsOnChange) {
  auto* bar = new vcl::TTrackBar(form, form);
  bar->SetRange(0, 100);
  // Set before the handler is attached, so this move is not recorded.
  bar->SetPosition(80);
  bar->OnChange = counter(bar, [bar] { return bar->Position(); });
  // The position 80 still fits 0 to 90, so nothing runs. The next range ends at 50, pulls the
  // position down to 50 and runs the event once.
  bar->SetRange(0, 90);
  bar->SetRange(0, 50);
  EXPECT_EQ(seen, (std::vector<int>{50}));
}

TEST_F(VclControlEvents, ComboItemIndexFromCodeIsSilentAndChooseRuns) {
  auto* combo = new vcl::TComboBox(form, form);
  combo->OnChange = counter(combo, [combo] { return combo->ItemIndex(); });
  for (const char* port : {"$3BC", "$378", "$278"}) combo->AddItem(port);
  // Selecting an item from code changes the text without an event, while Choose acts as the
  // operator and runs OnChange with the new index already set.
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "$378");
  EXPECT_TRUE(seen.empty());
  combo->Choose(2);
  EXPECT_EQ(seen, (std::vector<int>{2}));
  EXPECT_EQ(combo->Text(), "$278");
}

TEST_F(VclControlEvents, EditableComboTextAndClear) {
  auto* combo = new vcl::TComboBox(form, form, vcl::TComboBoxStyle::csDropDown);
  combo->AddItem("$378");
  combo->SetText("<...>");
  EXPECT_EQ(combo->Text(), "<...>");
  // Free text that matches no item leaves nothing selected, which is index -1. Selecting an item
  // afterwards replaces the text.
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(0);
  EXPECT_EQ(combo->Text(), "$378");
  EXPECT_EQ(combo->ItemIndex(), 0);
  combo->Clear();
  EXPECT_EQ(combo->ItemCount(), 0);
  EXPECT_EQ(combo->Text(), "");
}

TEST_F(VclControlEvents, EditTextFromCodeChangesOnlyOnAChange) {
  auto* edit = new vcl::TEdit(form, form);
  edit->OnChange = counter(edit, [edit] { return static_cast<int>(edit->Text().size()); });
  edit->SetText("0,0");
  edit->SetText("0,0");
  // The entry is the length of "0,0". Setting the same text again adds none.
  EXPECT_EQ(seen, (std::vector<int>{3}));
}

TEST_F(VclControlEvents, ButtonClickRunsOnlyWhenTheOperatorCouldReachIt) {
  auto* panel = new vcl::TPanel(form, form);
  auto* button = new vcl::TButton(form, panel);
  button->OnClick = counter(button, [] { return 1; });
  button->Click();
  button->SetEnabled(false);
  button->Click();
  button->SetEnabled(true);
  // The button itself is enabled again here, so it is the disabled panel that blocks the click.
  // The hidden panel further down blocks it in the same way.
  panel->SetEnabled(false);
  button->Click();
  panel->SetEnabled(true);
  panel->Hide();
  button->Click();
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

// Unlike a hidden panel, a page that is merely not the active one does not block Click, so a test
// can press a button without switching pages first.
TEST_F(VclControlEvents, ButtonOnAPageNotShownCanBeClicked) {
  auto* pages = new vcl::TPageControl(form, form);
  new vcl::TTabSheet(form, pages, "first");
  auto* second = new vcl::TTabSheet(form, pages, "second");
  auto* button = new vcl::TButton(form, second);
  button->OnClick = counter(button, [] { return 1; });
  pages->SetActivePageIndex(0);
  button->Click();
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->Page(1), second);
  EXPECT_EQ(second->Caption(), "second");
}

}  // namespace

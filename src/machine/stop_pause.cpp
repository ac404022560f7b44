// The STOP buttons and the pause question. Both run nested inside a running move: a STOP sets
// stop_flag, which the move's loops test when the handler returns to them, and the wait for an
// answer holds the move where it is.
#include <algorithm>

#include "app/Unit1.h"
#include "views/stopyn.h"

namespace {

constexpr const char* kContinueQuestion = "Продолжить ?";

// Characters of a UTF-8 text: every byte but the continuation bytes 10xxxxxx starts one.
std::size_t character_count(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

void TForm1::B_stopClick(TObject*) {
  state.flags.stop_flag = 1;
  if (off_dv_ru->Checked()) motors_off();
}

void TForm1::b_stop2Click(TObject* Sender) {
  if (PageControl1->ActivePageIndex() == kManualPage) {
    B_stopClick(Sender);
    return;
  }
  go_stop(kContinueQuestion);
  if (off_drv->Checked()) motors_off();
}

void TForm1::go_stop(const std::string& text) {
  Timer4->SetEnabled(false);
  F_stop->Label1->SetCaption(text);
  F_stop->SetWidth(character_count(text) <= 12 ? 160 : 320);
  F_stop->Show();
  // The dialog's buttons write the answer into L_stop; closing the dialog is no answer. The
  // question may stand for minutes: each turn sleeps until the next message arrives.
  while (F_stop->L_stop->Caption() != "yes" && F_stop->L_stop->Caption() != "no") {
    vcl::Application->HandleMessage();
    F_stop->Show();
  }
  if (F_stop->L_stop->Caption() == "no") {
    state.flags.stop_flag = 1;
  } else {
    CheckBox19->SetChecked(false);
  }
  F_stop->L_stop->SetCaption("");
  F_stop->Hide();
  Timer4->SetEnabled(true);
}

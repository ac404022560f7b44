// The pause dialog: a question with the answers "ДА" and "НЕТ", shown not modal; the answer
// travels to the waiting main window in the caption of an invisible label.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

using vcl::TObject;

class TF_stop : public vcl::TForm {
 public:
  explicit TF_stop(vcl::TComponent* owner);

  vcl::TLabel* Label1;    // the question
  vcl::TButton* Button1;  // "ДА"
  vcl::TButton* Button2;  // "НЕТ"
  vcl::TLabel* L_stop;    // "yes" or "no" once answered; never visible

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
};

extern TF_stop* F_stop;

/*
 * Builds a small question window whose two buttons record the answer as text and then hide it.
 */
#include "views/stopyn.h"

TF_stop* F_stop = nullptr;

TF_stop::TF_stop(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetCaption("F_stop");
  SetClientSize(285, 96);
  CenterOnOwner();

  Label1 = new vcl::TLabel(this, this);
  Label1->SetBounds(8, 12, 300, 21);
  Label1->SetFont({.Name = "Arial", .Height = 18});
  Label1->SetCaption("Продолжить?");
  Button1 = new vcl::TButton(this, this);
  Button1->SetBounds(16, 40, 49, 21);
  Button1->SetCaption("ДА");
  Button1->OnClick = vcl::bind(this, &TF_stop::Button1Click);
  Button2 = new vcl::TButton(this, this);
  Button2->SetBounds(80, 40, 45, 21);
  Button2->SetCaption("НЕТ");
  Button2->OnClick = vcl::bind(this, &TF_stop::Button2Click);
  L_stop = new vcl::TLabel(this, this);
  L_stop->SetBounds(56, 80, 1, 13);
  // Empty means not answered yet. The buttons write only "yes" or "no", so clearing an old answer
  // is not done in this class.
  L_stop->SetCaption("");
  L_stop->Hide();
}

void TF_stop::Button1Click(TObject*) {
  // Set before hiding, so that code which finds the window hidden also finds the answer.
  L_stop->SetCaption("yes");
  Hide();
}

void TF_stop::Button2Click(TObject*) {
  L_stop->SetCaption("no");
  Hide();
}

// The file preview window: an image on which the file previews draw, fitted to the window.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"

using vcl::TObject;

class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(vcl::TComponent* owner);

  vcl::TImage* Image1;  // the whole client area; its picture shown unstretched from the top left

  // Every size is allowed, and nothing is redrawn.
  void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
  void FormActivate(TObject* Sender);
  void FormClick(TObject* Sender);
  void FormCreate(TObject* Sender);
  // Every time the window becomes visible it takes its size of 300 by 200.
  void FormShow(TObject* Sender);
};

extern TForm2* Form2;

// The file preview window: an image on which the file previews draw.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"

class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(vcl::TComponent* owner);

  vcl::TImage* Image1;
};

extern TForm2* Form2;

#include "views/video.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetCaption("Просмотр файла");
  SetClientSize(500, 500);
  CenterOnScreen();
  Image1 = new vcl::TImage(this, this, 500, 500);
  Image1->SetBounds(0, 0, 500, 500);
}

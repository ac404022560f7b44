// The file preview window's components and handlers.
#include "views/video.h"

// The constructor does not set this pointer, and the previews use it unchecked, so it must be
// assigned before one of them runs.
TForm2* Form2 = nullptr;

namespace {

constexpr int kShownWidth = 300;
constexpr int kShownHeight = 200;

}  // namespace

TForm2::TForm2(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetCaption("Просмотр файла");
  SetClientSize(kShownWidth, kShownHeight);
  CenterOnScreen();
  Image1 = new vcl::TImage(this, this, kShownWidth, kShownHeight);
  Image1->SetBounds(0, 0, kShownWidth, kShownHeight);
  Image1->SetAlign(vcl::TAlign::alClient);
  OnCanResize = vcl::bind(this, &TForm2::FormCanResize);
  OnActivate = vcl::bind(this, &TForm2::FormActivate);
  OnClick = vcl::bind(this, &TForm2::FormClick);
  OnShow = vcl::bind(this, &TForm2::FormShow);
  vcl::dispatch([this] { FormCreate(this); });
}

void TForm2::FormCanResize(TObject*, int&, int&, bool& Resize) {
  Resize = true;
}

void TForm2::FormActivate(TObject*) {}

void TForm2::FormClick(TObject*) {}

void TForm2::FormCreate(TObject*) {}

void TForm2::FormShow(TObject*) {
  // Undoes an earlier resize by the user. The previews show a hidden window before they read the
  // image's size, so their scale is fitted to the size set here.
  SetHeight(kShownHeight);
  SetWidth(kShownWidth);
}

// The working-table window: a zoomed copy of the table picture and the traced tool path.
#pragma once

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

using vcl::TObject;

class TRab_stol : public vcl::TForm {
 public:
  explicit TRab_stol(vcl::TComponent* owner);

  vcl::TToolBar* ToolBar1;
  vcl::TLabel* Label1;        // "Масштаб "
  vcl::TTrackBar* TrackBar1;  // zoom, percent
  vcl::TLabel* Label2;        // zoom text
  vcl::TButton* Button2;      // "очистить"
  vcl::TScrollBox* ScrollBox1;
  vcl::TImage* Image1;  // 2000 by 2000

  void TrackBar1Change(TObject* Sender);
  void Button2Click(TObject* Sender);
  void FormClose(TObject* Sender, vcl::TCloseAction& Action);
  void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
};

extern TRab_stol* Rab_stol;

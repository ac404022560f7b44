// The working-table window's components.
#include "views/Unit5.h"

// Builds the window entirely in its constructor, toolbar first, then the scrolled picture, and
// shows it as the last step. The constructor does not set this pointer; whoever creates the window
// must.
TRab_stol* Rab_stol = nullptr;

TRab_stol::TRab_stol(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetCaption("Рабочий стол 2");
  SetClientSize(594, 613);
  CenterOnScreen();
  OnClose = vcl::bind(this, &TRab_stol::FormClose);
  OnCanResize = vcl::bind(this, &TRab_stol::FormCanResize);

  ToolBar1 = new vcl::TToolBar(this, this, 29, 23);
  Label1 = new vcl::TLabel(this, ToolBar1);
  Label1->SetWidth(58);
  Label1->SetCaption("Масштаб ");
  ToolBar1->Append(Label1);
  TrackBar1 = new vcl::TTrackBar(this, ToolBar1);
  TrackBar1->SetWidth(112);
  TrackBar1->SetRange(20, 100);
  TrackBar1->SetPosition(50);
  ToolBar1->Append(TrackBar1);
  Label2 = new vcl::TLabel(this, ToolBar1);
  Label2->SetWidth(40);
  // Written by hand to match the position 50 set above, since OnChange has no handler yet.
  Label2->SetCaption("50% ");
  ToolBar1->Append(Label2);
  Button2 = new vcl::TButton(this, ToolBar1);
  Button2->SetWidth(69);
  Button2->SetCaption("очистить");
  ToolBar1->Append(Button2);

  ScrollBox1 = new vcl::TScrollBox(this, this);
  ScrollBox1->SetAlign(vcl::TAlign::alClient);
  Image1 = new vcl::TImage(this, ScrollBox1, 2000, 2000);
  Image1->SetBounds(0, 0, 2000, 2000);
  // Both ranges repeat the picture's size, so they must change with it.
  ScrollBox1->SetVertRange(2000);
  ScrollBox1->SetHorzRange(2000);
  ScrollBox1->SetVertPosition(523);

  // Attached only now, so nothing during setup can reach a handler before Label2 and Image1 exist.
  TrackBar1->OnChange = vcl::bind(this, &TRab_stol::TrackBar1Change);
  Button2->OnClick = vcl::bind(this, &TRab_stol::Button2Click);
  SetVisible(true);
}

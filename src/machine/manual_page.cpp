// Components of the manual page "Ручное ": jog speed and distance, go to point, set
// coordinates, home, the jog cross with its STOP, zero buttons.
#include "app/Unit1.h"
#include "app/controls_setup.h"

// Builds the controls of the manual page and binds their handlers. Those handlers read the track
// bars, edits and check boxes directly, so the ranges and starting texts set here are
// preconditions of jog, speed_ru and mmtostep.
void TForm1::create_manual_page() {
  using namespace setup;
  vcl::TWinControl* page = T_ruchnoe;

  // Controls are created in tab order: the jog cross with B_stop in its middle, the track bars,
  // the two groups, off_dv_ru, the zero buttons, ДОМОЙ.
  B_down = place(new vcl::TBitBtn(this, page), 48, 336, 33, 33);
  // Down and left jog toward the home switches, so their handlers also beep when limit_y_ok or
  // limit_x_ok fails after the move.
  B_down->OnClick = vcl::bind(this, &TForm1::B_downClick);
  B_left = place(new vcl::TBitBtn(this, page), 0, 300, 33, 33);
  B_left->OnClick = vcl::bind(this, &TForm1::B_leftClick);
  B_right = place(new vcl::TBitBtn(this, page), 96, 300, 33, 33);
  B_right->OnClick = vcl::bind(this, &TForm1::B_rightClick);
  B_up = place(new vcl::TBitBtn(this, page), 48, 264, 33, 33);
  B_up->OnClick = vcl::bind(this, &TForm1::B_upClick);
  B_z_down = place(new vcl::TBitBtn(this, page), 148, 336, 33, 33);
  B_z_down->OnClick = vcl::bind(this, &TForm1::B_z_downClick);
  B_z_up = place(new vcl::TBitBtn(this, page), 148, 276, 33, 33);
  B_z_up->OnClick = vcl::bind(this, &TForm1::B_z_upClick);
  set_arrow_glyphs();
  // Fills the gap of the cross: it spans x 36 to 93, between B_left ending at 33 and B_right
  // starting at 96.
  B_stop = button(this, page, "STOP", 36, 300, 57, 33);
  B_stop->SetFont({.Name = "MS Sans Serif", .Height = 18});
  // A click gets through during a move because lpt_out dispatches messages before and inside each
  // step delay.
  B_stop->OnClick = vcl::bind(this, &TForm1::B_stopClick);
  Label4 = label(this, page, "Z", 156, 308, 14);
  Label4->SetFont({.Name = "MS Sans Serif", .Height = 19});
  Label4->SetHeight(22);  // room for its font

  Gauge1 = place(new vcl::TGauge(this, page), 4, 0, 249, 13);
  Label8 = label(this, page, "Скорость", 8, 20, 60);
  TrackBar1 = place(new vcl::TTrackBar(this, page), 4, 32, 253, 37);
  // speed_ru gives p * p / 700 to three decimals, so position 1 is 0.001 and 100 is 14.286. A
  // position of 0 would give speed 0, which refuse_move_without_period turns down.
  TrackBar1->SetRange(1, 100);
  TrackBar1->SetPosition(30);
  TrackBar1->OnChange = vcl::bind(this, &TForm1::TrackBar1Change);
  Label46 = label(this, page, "0.01", 192, 20, 28);  // up to its unit
  Label9 = label(this, page, "мм/с", 220, 20, 30);
  Label2 = label(this, page, "Растояние", 12, 68, 70);
  TrackBar2 = place(new vcl::TTrackBar(this, page), 4, 84, 249, 33);
  // Position 1 is a single step; 2 to 12 index the eleven entries of kJogDistanceMm as position -
  // 2. A higher maximum would read past the table.
  TrackBar2->SetRange(1, 12);
  TrackBar2->SetPosition(1);
  TrackBar2->OnChange = vcl::bind(this, &TForm1::TrackBar2Change);
  // Matches position 1, which is set before OnChange is bound.
  Label5 = label(this, page, "1 шаг", 192, 72, 32);
  Label10 = label(this, page, "мм", 224, 72, 20);

  vcl::TFont coordinate_font{
      .Name = "MS Sans Serif", .Height = 11, .Color = vcl::clGreen, .Bold = true};
  vcl::TFont axis_font{.Name = "MS Sans Serif", .Height = 11, .Bold = true};

  GroupBox3 = place(new vcl::TGroupBox(this, page), 4, 132, 125, 81);
  GroupBox3->SetCaption("Перейти в точку");
  Label7 = label(this, GroupBox3, "X", 8, 20, 12);
  Label47 = label(this, GroupBox3, "Y", 8, 40, 12);
  Label48 = label(this, GroupBox3, "Z", 8, 60, 12);
  Edit9 = edit(this, GroupBox3, "0,0", 24, 16, 57);
  Edit10 = edit(this, GroupBox3, "0,0", 24, 36, 57);
  Edit11 = edit(this, GroupBox3, "0,0", 24, 56, 57);
  BitBtn1 = place(new vcl::TBitBtn(this, GroupBox3), 88, 52, 29, 21);
  BitBtn1->SetCaption("OK");
  // Z moves first, then X and Y together if either differs.
  BitBtn1->OnClick = vcl::bind(this, &TForm1::BitBtn1Click);

  GroupBox4 = place(new vcl::TGroupBox(this, page), 136, 132, 149, 81);
  GroupBox4->SetCaption("Принять новые значения");
  Label49 = label(this, GroupBox4, "X", 8, 20, 12);
  Label50 = label(this, GroupBox4, "Y", 8, 40, 12);
  Label51 = label(this, GroupBox4, "Z", 8, 60, 12);
  Edit12 = edit(this, GroupBox4, "0,0", 24, 16, 57);
  Edit13 = edit(this, GroupBox4, "0,0", 24, 36, 57);
  Edit14 = edit(this, GroupBox4, "0,0", 24, 56, 57);
  Button8 = button(this, GroupBox4, "ОК", 88, 52, 29, 21);
  // Only changes the counted position; no motor steps.
  Button8->OnClick = vcl::bind(this, &TForm1::Button8Click);
  for (vcl::TLabel* axis : {Label7, Label47, Label48, Label49, Label50, Label51}) {
    axis->SetFont(axis_font);
  }
  // FormKeyPress lists the same six boxes to keep typed digits from jogging; a new coordinate box
  // belongs in both lists.
  for (vcl::TEdit* box : {Edit9, Edit10, Edit11, Edit12, Edit13, Edit14}) {
    box->SetFont(coordinate_font);
  }

  // Read after a button or keyboard jog; go to point consults CheckBox16 instead. The next two
  // labels continue its caption.
  off_dv_ru = check_box(this, page, "отключение двигателей", true, 224, 264, 165);
  Label27 = label(this, page, "между перемещениями", 244, 276, 140);
  Label20 = label(this, page, "(только в ручнм режиме)", 244, 288, 150);

  Button5 = button(this, page, ">0<", 0, 384, 73, 17);
  Button5->OnClick = vcl::bind(this, &TForm1::Button5Click);
  Button6 = button(this, page, ">0<", 76, 384, 77, 17);
  Button6->OnClick = vcl::bind(this, &TForm1::Button6Click);
  Button7 = button(this, page, ">0<", 156, 384, 81, 17);
  Button7->OnClick = vcl::bind(this, &TForm1::Button7Click);
  Label44 = label(this, page, " конечники ", 256, 388, 70);

  Button2 = button(this, page, "ДОМОЙ", 4, 232, 73, 25);
  // Does nothing unless CheckBox18 is checked; homes X, then Y, and leaves Z where it is.
  Button2->OnClick = vcl::bind(this, &TForm1::Button2Click);
}

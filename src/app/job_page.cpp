// Components of the job page "По программе": job modes, program kind, spindle and end options.
#include "app/Unit1.h"
#include "app/controls_setup.h"

void TForm1::create_job_page() {
  using namespace setup;
  vcl::TWinControl* page = off_dv_end;

  Label3 = label(this, page, "Вид программы", 0, 4, 84);
  Programs = place(new vcl::TComboBox(this, page), 88, 0, 121, 21);
  Programs->AddItem("Рисование");
  Programs->AddItem("сверление");
  Programs->AddItem("");
  Programs->SetText("<выбери>");

  Label54 = label(this, page, "рабочая   ускоренная", 68, 24, 120);
  Label11 = label(this, page, "скор. X-Y", 0, 40, 60);
  e_sped = edit(this, page, "2", 64, 36, 53);
  e_sped2 = edit(this, page, "2", 124, 36, 53);
  Label21 = label(this, page, "мм/с", 180, 40, 30);
  Label15 = label(this, page, "скорость Z", 0, 60, 60);
  e_sped_dow = edit(this, page, "2", 64, 56, 53);
  e_sped_up = edit(this, page, "2", 124, 56, 53);
  Label25 = label(this, page, "мм/с", 180, 64, 30);
  Label13 = label(this, page, "Z холостое", 0, 80, 60);
  e_pero = edit(this, page, "1", 64, 76, 53);
  Label22 = label(this, page, "мм", 120, 80, 20);
  Label17 = label(this, page, "глуб. отв.", 0, 104, 60);
  Label17->Hide();
  e_glubs = edit(this, page, "1", 64, 96, 53);
  e_glubs->Hide();
  Label26 = label(this, page, "мм", 120, 104, 20);
  Label26->Hide();

  Label18 = label(this, page, "режимы", 220, 76, 50);
  SpeedButton1 = place(new vcl::TSpeedButton(this, page), 216, 92, 23, 22);
  SpeedButton1->SetCaption("↓");
  SpeedButton1->SetHint("загрузить режимы");
  SpeedButton1->OnClick = vcl::bind(this, &TForm1::SpeedButton1Click);
  SpeedButton2 = place(new vcl::TSpeedButton(this, page), 240, 92, 23, 22);
  SpeedButton2->SetCaption("↑");
  SpeedButton2->SetHint("сохранить режимы");
  SpeedButton2->OnClick = vcl::bind(this, &TForm1::SpeedButton2Click);

  CheckBox10 = check_box(this, page, "Вкл шпиндель сейчас", false, 232, 184, 160);
  CheckBox10->OnClick = vcl::bind(this, &TForm1::CheckBox10Click);
  CheckBox11 = check_box(this, page, "Авто вкл/выкл шпинделя", false, 232, 204, 160);
  CheckBox11->OnClick = vcl::bind(this, &TForm1::CheckBox11Click);
  off_drv = check_box(this, page, "откл. двигателей после ", true, 232, 244, 160);
  Label24 = label(this, page, "завершения обработки", 252, 260, 140);
}

// Components of the settings page "Настройка": port choice, machine settings and options.
// The port test and monitor groups on the same page: create_port_tools.
#include "app/Unit1.h"
#include "app/controls_setup.h"

// Must run before load_settings or save_settings, which reach these edits and check boxes through
// member pointers in the settings table.
void TForm1::create_settings_page() {
  using namespace setup;
  vcl::TWinControl* page = TabSheet1;

  ComboBox1 = place(new vcl::TComboBox(this, page), 8, 5, 57, 21);
  ComboBox1->SetText("<...>");
  ComboBox1->SetColor(vcl::clInfoBk);
  ComboBox1->SetHint("Адрес текущего базового порта LPT");
  Label1 = label(this, page, "Установленные  порты", 72, 8, 140);

  Label41 = label(this, page, "X            Y             Z", 276, 32, 110);
  Label28 = label(this, page, "Передаточное отношение (шагов на мм)", 4, 52, 250);
  // The texts given here last until load_settings replaces them; it returns early when the
  // settings file is missing, and then they stay.
  Edit1 = edit(this, page, "400", 260, 48, 41);
  Edit2 = edit(this, page, "400", 304, 48, 41);
  Edit3 = edit(this, page, "400", 348, 48, 41);
  // A file without x_gab, y_gab or z_gab turns these into 100, the read default, not 150, 150 and
  // 50.
  Label45 = label(this, page, "Пределы перемещений по осям мм", 24, 72, 230);
  Edit6 = edit(this, page, "150", 260, 72, 41);
  Edit7 = edit(this, page, "150", 304, 72, 41);
  Edit8 = edit(this, page, "50", 348, 72, 41);
  Label14 = label(this, page, "Коррекция люфтов, мм", 88, 96, 160);
  ly_x = edit(this, page, "0", 260, 96, 41);
  ly_y = edit(this, page, "0", 304, 96, 41);
  ly_z = edit(this, page, "0", 348, 96, 41);

  CheckBox20 = check_box(this, page, "контроллер Step/Dir", false, 4, 128, 177);
  CheckBox18 = check_box(this, page, "проверка конечников", false, 4, 144, 177);
  CheckBox12 = check_box(this, page, "Режим полного шага", false, 4, 160, 177);
  CheckBox12->OnClick = vcl::bind(this, &TForm1::CheckBox12Click);
  // Starts checked, yet a settings file without the key "gab" unchecks it, since its read default
  // is 0.
  CheckBox19 = check_box(this, page, "отслеживать габариты стола", true, 184, 128, 209);
  CheckBox16 = check_box(this, page, "откл. ШД при движении", false, 184, 144, 209);
  // Has no key in the settings table, so it starts unchecked and is neither loaded nor saved.
  CheckBox9 = check_box(this, page, "Виртуальный стол", false, 184, 160, 145);
  CheckBox9->OnClick = vcl::bind(this, &TForm1::CheckBox9Click);

  Button9 = button(this, page, "Применить/сохранить", 248, 180, 135, 17);
  Button9->OnClick = vcl::bind(this, &TForm1::Button9Click);
}

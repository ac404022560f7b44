// Components of the job page "По программе": program kind, job modes, the file pages "AutoCAD DXF"
// and "Gerber RS274-GBR", spindle and end options, the start buttons.
#include "app/Unit1.h"
#include "app/controls_setup.h"

namespace {

// The picture button beside a file page's file-name edit: the file choice.
template <class Button>
Button* file_choice_button(TForm1& form, vcl::TWinControl* page) {
  // place returns the type it was given, so one template serves both the speed button and the
  // bitmap button. Both pages share the handler change_nameClick.
  auto* button = setup::place(new Button(&form, page), 164, 0, 23, 22);
  button->SetCaption("...");
  button->SetHint("выбрать файл");
  button->OnClick = vcl::bind(&form, &TForm1::change_nameClick);
  return button;
}

}  // namespace

// Builds the page from top to bottom. Controls are stored in the form's fields as they are made,
// and off_dv_end must already exist because it is their parent.
void TForm1::create_job_page() {
  using namespace setup;
  vcl::TWinControl* page = off_dv_end;

  Label3 = label(this, page, "Вид программы", 0, 4, 84);
  Programs = place(new vcl::TComboBox(this, page), 88, 0, 121, 21);
  // The order of the items fixes their indexes: drawing must stay 0 and drilling 1 to match
  // kDrawingProgram and kDrillingProgram. The empty third item has index 2 and no constant.
  Programs->AddItem("Рисование");
  Programs->AddItem("сверление");
  Programs->AddItem("");
  // The prompt is not one of the items. It is set before OnChange is attached, so ProgramsChange
  // is not called for it.
  Programs->SetText("<выбери>");
  Programs->OnChange = vcl::bind(this, &TForm1::ProgramsChange);

  Label54 = label(this, page, "рабочая   ускоренная", 68, 24, 120);
  Label11 = label(this, page, "скор. X-Y", 0, 40, 60);
  e_sped = edit(this, page, "2", 64, 36, 53);
  e_sped2 = edit(this, page, "2", 124, 36, 53);
  Label21 = label(this, page, "мм/с", 180, 40, 30);
  Label15 = label(this, page, "скорость Z", 0, 60, 60);
  // The two columns mean working and rapid in the X-Y row. In the Z row the working column holds
  // the downward speed and the rapid column the upward one, which get_rejim reads as feed_z_down
  // and feed_z_up.
  e_sped_dow = edit(this, page, "2", 64, 56, 53);
  e_sped_up = edit(this, page, "2", 124, 56, 53);
  Label25 = label(this, page, "мм/с", 180, 64, 30);
  Label13 = label(this, page, "Z холостое", 0, 80, 60);
  e_pero = edit(this, page, "1", 64, 76, 53);
  Label22 = label(this, page, "мм", 120, 80, 20);
  Label17 = label(this, page, "глуб. отв.", 0, 104, 60);
  // The hole depth's caption, edit and unit start hidden and belong together, so a change of
  // visibility has to cover all three. The hidden edit is still loaded and saved with the job
  // modes.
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

  PageControl2 = place(new vcl::TPageControl(this, page), 4, 140, 217, 229);
  // The order of creation gives the page indexes, DXF 0 and Gerber 1. Both sheets must exist
  // before the two builders below, which use them as parents.
  TabSheet3 = new vcl::TTabSheet(this, PageControl2, "AutoCAD DXF");
  TabSheet4 = new vcl::TTabSheet(this, PageControl2, "Gerber RS274-GBR");
  PageControl2->SetActivePageIndex(0);
  create_dxf_page();
  create_gerber_page();

  CheckBox10 = check_box(this, page, "Вкл шпиндель сейчас", false, 232, 184, 160);
  CheckBox10->OnClick = vcl::bind(this, &TForm1::CheckBox10Click);
  CheckBox11 = check_box(this, page, "Авто вкл/выкл шпинделя", false, 232, 204, 160);
  CheckBox11->OnClick = vcl::bind(this, &TForm1::CheckBox11Click);
  // Both end options start checked: unless the operator clears them, a job ends with the return to
  // 0,0 and with the motors off.
  CB_vozvrat = check_box(this, page, "возврат в 0,0", true, 232, 224, 160);
  off_drv = check_box(this, page, "откл. двигателей после ", true, 232, 244, 160);
  // Second line of the caption of off_drv, indented to stand under its text.
  Label24 = label(this, page, "завершения обработки", 252, 260, 140);

  // Hidden until a program kind, or on the Gerber page a file, says which start fits.
  B_drill = button(this, page, "Сверлить", 0, 376, 60, 25);
  B_drill->OnClick = vcl::bind(this, &TForm1::B_drillClick);
  B_drill->Hide();
  B_risov = button(this, page, "Рисовать", 64, 376, 60, 25);
  B_risov->OnClick = vcl::bind(this, &TForm1::B_risovClick);
  B_risov->Hide();
}

void TForm1::create_dxf_page() {
  using namespace setup;
  vcl::TWinControl* page = TabSheet3;

  name_files = edit(this, page, "drawing.dxf", 4, 0, 157);
  change_name = file_choice_button<vcl::TSpeedButton>(*this, page);

  GroupBox5 = place(new vcl::TGroupBox(this, page), 0, 28, 205, 45);
  GroupBox5->SetCaption("просмотр");
  // The parent is the group box, so these coordinates count from its corner and not from the
  // page's.
  Call_V_render = button(this, GroupBox5, "Просмотр", 116, 16, 75, 21);
  Call_V_render->OnClick = vcl::bind(this, &TForm1::Call_V_renderClick);
  CB_holost = check_box(this, GroupBox5, "холстые перем.", false, 8, 20, 105);
  CB_holost->OnClick = vcl::bind(this, &TForm1::CB_holostClick);
  CB_holost->OnKeyDown = vcl::bind(this, &TForm1::CB_holostKeyDown);

  CB_3d_dxf = check_box(this, page, "3D DXF !!!", false, 12, 80, 97);
  B_optim = button(this, page, "оптимизация", 4, 108, 89, 22);
  B_optim->OnClick = vcl::bind(this, &TForm1::B_optimClick);
  Label12 = label(this, page, "Внутреннее представление чисел", 4, 132, 200);
  Label19 = label(this, page, "знаков после запятой", 4, 148, 118);
  MaskEdit1 = place(new vcl::TMaskEdit(this, page), 124, 148, 17, 21);
  // The mask takes one required digit, which limits the number of decimal places to 0..9. It is
  // set before the text so that the text is fitted to it.
  MaskEdit1->SetEditMask("0;1;_");
  MaskEdit1->SetText("2");
}

void TForm1::create_gerber_page() {
  using namespace setup;
  vcl::TWinControl* page = TabSheet4;

  // The starting text is a placeholder word, not the name of a file.
  Edit15 = edit(this, page, "Файл", 4, 0, 157);
  BitBtn2 = file_choice_button<vcl::TBitBtn>(*this, page);

  StringGrid1 = place(new vcl::TStringGrid(this, page), 4, 28, 197, 72);
  StringGrid1->SetColCount(4);
  StringGrid1->SetRowCount(50);
  // One of the 50 rows is the fixed heading, which leaves 49 for apertures.
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetDefaultRowHeight(15);
  // One width for each of the four columns set above; a change of the column count needs a
  // matching change in this list.
  for (int column = 0; const int width : {54, 37, 33, 48}) {
    StringGrid1->SetColWidth(column++, width);
  }

  Label16 = label(this, page, "Диаметр маркера, мм", 4, 104, 118);
  d_mark = place(new vcl::TMaskEdit(this, page), 124, 104, 25, 21);
  // The 0 in the mask's second field keeps the comma out of the text that is read back. The text
  // "05" therefore shows as 0,5 and reads as 5 tenths, a marker of 0.5 mm.
  d_mark->SetEditMask("!0,0;0;_");
  d_mark->SetText("05");
  CheckBox15 = check_box(this, page, "стоп при смене аппертуры (GBR)", false, 0, 132, 205);
  CheckBox14 = check_box(this, page, "холостые перемещ", false, 0, 152, 125);
  CheckBox14->OnClick = vcl::bind(this, &TForm1::CheckBox14Click);
  Button10 = button(this, page, "Просмотр", 132, 152, 75, 21);
  Button10->OnClick = vcl::bind(this, &TForm1::Button10Click);
  CheckBox17 = check_box(this, page, "Exellon 3.3", false, 0, 172, 100);
}

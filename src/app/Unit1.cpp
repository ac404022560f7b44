// The main window's frame, its start-up sequence, and its close and destruction.
#include "app/Unit1.h"

#include "app/number_text.h"
#include "machine/listed_ports.h"
#include "platform/platform.h"
#include "vcl/sysutils.h"

// Builds the main window and ties the port object's life to it. The constructor makes the controls
// first and then runs FormCreate, which opens the port, fills the port list, loads the settings
// and prepares the table picture. Closing the window switches the motors off; the port object is
// dropped later, when the form is destroyed.
TForm1* Form1 = nullptr;

namespace {

constexpr const char* kNotReadyText = "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = ";

}  // namespace

// create_frame comes first because it makes the tab sheets, and FormCreate last because it already
// uses controls such as ComboBox1 and e_pero.
TForm1::TForm1(vcl::TComponent* owner) : vcl::TForm(owner) {
  create_frame();
  create_manual_page();
  create_job_page();
  create_settings_page();
  create_port_tools();
  vcl::dispatch([this] { FormCreate(this); });
}

TForm1::~TForm1() {
  FormDestroy(this);
}

void TForm1::create_frame() {
  SetCaption("ZEL-cnc-7.3");
  SetClientSize(402, 451);
  SetBorderStyle(vcl::TFormBorderStyle::bsSingle);
  CenterOnScreen();
  SetColor(vcl::clBtnFace);
  SetFont({.Name = "MS Sans Serif", .Height = 11});
  SetKeyPreview(true);
  OnClose = vcl::bind(this, &TForm1::FormClose);
  OnKeyPress = vcl::bind(this, &TForm1::FormKeyPress);

  PageControl1 = new vcl::TPageControl(this, this);
  PageControl1->SetBounds(0, 4, 401, 429);
  T_ruchnoe = new vcl::TTabSheet(this, PageControl1, "Ручное ");
  off_dv_end = new vcl::TTabSheet(this, PageControl1, "По программе");
  TabSheet1 = new vcl::TTabSheet(this, PageControl1, "Настройка");
  PageControl1->SetActivePageIndex(0);

  // The parent is the form, not a tab sheet, so STOP stays in view on every page.
  b_stop2 = new vcl::TButton(this, this);
  b_stop2->SetBounds(340, 388, 57, 41);
  b_stop2->SetCaption("STOP");
  b_stop2->SetFont({.Name = "MS Sans Serif", .Height = 20, .Color = vcl::clRed});
  b_stop2->OnClick = vcl::bind(this, &TForm1::b_stop2Click);

  StatusBar1 = new vcl::TStatusBar(this, this);
  StatusBar1->SetBounds(0, 430, 402, 21);
  StatusBar1->SetFont({.Name = "Tahoma", .Height = 11});
  // The panel widths add up to 400 of the bar's 402 pixels: 3 x 80, 3 x 30, 40 and 30.
  // StatusBar1DrawPanel paints the psOwnerDraw ones.
  StatusBar1->AddPanel(80, vcl::TStatusPanelStyle::psOwnerDraw, "X=0.0000");
  StatusBar1->AddPanel(80, vcl::TStatusPanelStyle::psOwnerDraw, "Y=0.0000");
  StatusBar1->AddPanel(80, vcl::TStatusPanelStyle::psOwnerDraw, "Z=0.0000");
  StatusBar1->AddPanel(30, vcl::TStatusPanelStyle::psOwnerDraw);
  StatusBar1->AddPanel(30, vcl::TStatusPanelStyle::psOwnerDraw);
  StatusBar1->AddPanel(30, vcl::TStatusPanelStyle::psOwnerDraw);
  StatusBar1->AddPanel(40, vcl::TStatusPanelStyle::psOwnerDraw);
  StatusBar1->AddPanel(30, vcl::TStatusPanelStyle::psText);
  StatusBar1->OnDrawPanel = vcl::bind(this, &TForm1::StatusBar1DrawPanel);

  OpenFile = new vcl::TOpenDialog(this);

  Timer1 = new vcl::TTimer(this);
  Timer1->SetInterval(500);
  Timer1->OnTimer = vcl::bind(this, &TForm1::Timer1Timer);
  Timer4 = new vcl::TTimer(this);
  Timer4->SetInterval(333);
  Timer4->OnTimer = vcl::bind(this, &TForm1::Timer4Timer);
}

void TForm1::FormCreate(TObject*) {
  // The port-access object; a not-ready one ends the program once the message loop runs.
  FPort = std::make_unique<TLptPortConnection>();
  if (!FPort->IsReady()) {
    // Read before the message box, whose own system calls could replace the code. Terminate does
    // not leave this method, so the steps below still run with the port not ready.
    std::uint32_t code = platform::current().last_error();
    vcl::MessageBox(kNotReadyText + std::to_string(code), "ERROR", vcl::MB_OK);
    vcl::Application->Terminate();
  }

  // The ports that answer, in the list's order; the first is chosen.
  ComboBox1->Clear();
  ComboBox1->SetText("");
  for (const ListedPort& port : kListedPorts) {
    // Silent ports are skipped, so an item's index can differ from its place in kListedPorts: if
    // only the second answers, it is item 0.
    if (FPort->PortPresent(port.code)) ComboBox1->AddItem(port.label);
  }
  if (ComboBox1->ItemCount() > 0) ComboBox1->SetItemIndex(0);

  load_settings();
  // The machine stands at the origin; the table picture gets its grid.
  state.axes.cur_x = state.axes.cur_y = state.axes.cur_z = 0;
  // The bitmap must exist at its full size before vert_setka draws the grid.
  table_bitmap = std::make_unique<vcl::TBitmap>();
  table_bitmap->SetHeight(2000);
  table_bitmap->SetWidth(2000);
  state.job.z_idle = fixed_point_value(e_pero->Text());
  vert_setka();
  state.display.prev_z = 0;
  // The job edits from "rez.ini", and the status bar's font size.
  SpeedButton1Click(this);
  // Changing a copy keeps the font name set in create_frame.
  vcl::TFont font = StatusBar1->Font();
  font.Size = 11;
  StatusBar1->SetFont(font);
}

void TForm1::FormClose(TObject*, vcl::TCloseAction&) {
  motors_off();
}

void TForm1::FormDestroy(TObject*) {
  // FPort is null from here on, so nothing that uses the port may run afterwards.
  FPort.reset();
}

// The main window: its components, the machine state, and every handler and machine routine
// of the program. The methods are defined in the folder of their subject:
//   app/      start-up and window life, settings and job-mode files
//   machine/  port wiring, stepping, moves, manual control, keyboard jog, stop and pause
//   jobs/     the job tab's start sequences, the DXF jobs and the DXF point drilling, the Gerber
//             and Excellon jobs
//   views/    file preview, working-table view, status bar, port test and monitor
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "jobs/dxf_line_reader.h"
#include "machine/machine_state.h"
#include "machine/prepared_step.h"
#include "port/LPTIO.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/gauges.h"
#include "vcl/graphics.h"
#include "vcl/grids.h"
#include "vcl/mask.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"

using vcl::TObject;

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(vcl::TComponent* owner);
  ~TForm1() override;

  // --- frame --------------------------------------------------------------------------------
  vcl::TPageControl* PageControl1;
  static constexpr int kManualPage = 0;  // index of T_ruchnoe: STOP and keys act there
  vcl::TTabSheet* T_ruchnoe;             // 0 "Ручное "
  vcl::TTabSheet* off_dv_end;            // 1 "По программе"
  vcl::TTabSheet* TabSheet1;             // 2 "Настройка"
  vcl::TButton* b_stop2;
  vcl::TStatusBar* StatusBar1;
  vcl::TOpenDialog* OpenFile;
  vcl::TTimer* Timer1;  // port monitor
  vcl::TTimer* Timer4;  // position display

  // --- manual page ----------------------------------------------------------------------------
  vcl::TGauge* Gauge1;
  vcl::TLabel* Label8;
  vcl::TTrackBar* TrackBar1;  // jog speed
  vcl::TLabel* Label46;
  vcl::TLabel* Label9;
  vcl::TLabel* Label2;
  vcl::TTrackBar* TrackBar2;  // jog distance
  vcl::TLabel* Label5;
  vcl::TLabel* Label10;
  vcl::TGroupBox* GroupBox3;  // "Перейти в точку"
  vcl::TLabel* Label7;
  vcl::TLabel* Label47;
  vcl::TLabel* Label48;
  vcl::TEdit* Edit9;
  vcl::TEdit* Edit10;
  vcl::TEdit* Edit11;
  vcl::TBitBtn* BitBtn1;
  vcl::TGroupBox* GroupBox4;  // "Принять новые значения"
  vcl::TLabel* Label49;
  vcl::TLabel* Label50;
  vcl::TLabel* Label51;
  vcl::TEdit* Edit12;
  vcl::TEdit* Edit13;
  vcl::TEdit* Edit14;
  vcl::TButton* Button8;
  vcl::TButton* Button2;  // "ДОМОЙ"
  vcl::TBitBtn* B_up;
  vcl::TBitBtn* B_left;
  vcl::TButton* B_stop;
  vcl::TBitBtn* B_right;
  vcl::TBitBtn* B_down;
  vcl::TBitBtn* B_z_up;
  vcl::TLabel* Label4;
  vcl::TBitBtn* B_z_down;
  vcl::TCheckBox* off_dv_ru;
  vcl::TLabel* Label27;
  vcl::TLabel* Label20;
  vcl::TButton* Button5;
  vcl::TButton* Button6;
  vcl::TButton* Button7;
  vcl::TLabel* Label44;

  // --- job page -------------------------------------------------------------------------------
  vcl::TLabel* Label3;
  vcl::TComboBox* Programs;                   // program kind: the item indexes below
  static constexpr int kDrawingProgram = 0;   // "Рисование"
  static constexpr int kDrillingProgram = 1;  // "сверление"
  vcl::TLabel* Label54;
  vcl::TLabel* Label11;
  vcl::TEdit* e_sped;
  vcl::TEdit* e_sped2;
  vcl::TLabel* Label21;
  vcl::TLabel* Label15;
  vcl::TEdit* e_sped_dow;
  vcl::TEdit* e_sped_up;
  vcl::TLabel* Label25;
  vcl::TLabel* Label13;
  vcl::TEdit* e_pero;
  vcl::TLabel* Label22;
  vcl::TLabel* Label17;
  vcl::TEdit* e_glubs;
  vcl::TLabel* Label26;
  vcl::TLabel* Label18;
  vcl::TSpeedButton* SpeedButton1;  // load "rez.ini"
  vcl::TSpeedButton* SpeedButton2;  // save "rez.ini"
  vcl::TPageControl* PageControl2;  // file kind
  vcl::TTabSheet* TabSheet3;        // 0 "AutoCAD DXF"
  vcl::TTabSheet* TabSheet4;        // 1 "Gerber RS274-GBR"
  vcl::TCheckBox* CheckBox10;       // spindle on now
  vcl::TCheckBox* CheckBox11;       // automatic spindle
  vcl::TCheckBox* CB_vozvrat;       // return to 0,0 after a job
  vcl::TCheckBox* off_drv;          // motors off after a job
  vcl::TLabel* Label24;
  vcl::TButton* B_drill;  // "Сверлить"
  vcl::TButton* B_risov;  // "Рисовать"
  // page "AutoCAD DXF"
  vcl::TEdit* name_files;  // DXF file name
  vcl::TSpeedButton* change_name;
  vcl::TGroupBox* GroupBox5;  // "просмотр"
  vcl::TButton* Call_V_render;
  vcl::TCheckBox* CB_holost;  // idle moves in the preview
  vcl::TCheckBox* CB_3d_dxf;
  vcl::TButton* B_optim;
  vcl::TLabel* Label12;
  vcl::TLabel* Label19;
  vcl::TMaskEdit* MaskEdit1;  // decimal places of the DXF job values
  // page "Gerber RS274-GBR"
  vcl::TEdit* Edit15;  // Gerber or Excellon file name
  vcl::TBitBtn* BitBtn2;
  vcl::TStringGrid* StringGrid1;  // aperture list
  vcl::TLabel* Label16;
  vcl::TMaskEdit* d_mark;      // flash marker diameter, tenths of a mm
  vcl::TCheckBox* CheckBox15;  // stop at an aperture change
  vcl::TCheckBox* CheckBox14;  // idle moves in the preview
  vcl::TButton* Button10;      // "Просмотр"
  vcl::TCheckBox* CheckBox17;  // Excellon divisor 1000

  // --- settings page --------------------------------------------------------------------------
  vcl::TComboBox* ComboBox1;  // port choice
  vcl::TLabel* Label1;        // "Установленные  порты"
  vcl::TLabel* Label41;
  vcl::TLabel* Label28;
  vcl::TEdit* Edit1;
  vcl::TEdit* Edit2;
  vcl::TEdit* Edit3;
  vcl::TLabel* Label45;
  vcl::TEdit* Edit6;
  vcl::TEdit* Edit7;
  vcl::TEdit* Edit8;
  vcl::TLabel* Label14;
  vcl::TEdit* ly_x;
  vcl::TEdit* ly_y;
  vcl::TEdit* ly_z;
  vcl::TCheckBox* CheckBox20;  // Step/Dir controller
  vcl::TCheckBox* CheckBox18;  // limit-switch tests
  vcl::TCheckBox* CheckBox12;  // full step
  vcl::TCheckBox* CheckBox19;  // table-size watch
  vcl::TCheckBox* CheckBox16;  // motors off around moves
  vcl::TButton* Button9;       // "Применить/сохранить"
  vcl::TCheckBox* CheckBox9;   // "Виртуальный стол"
  // port test
  vcl::TGroupBox* GroupBox1;
  vcl::TCheckBox* CheckBox1;
  vcl::TCheckBox* CheckBox2;
  vcl::TCheckBox* CheckBox3;
  vcl::TCheckBox* CheckBox4;
  vcl::TCheckBox* CheckBox5;
  vcl::TCheckBox* CheckBox6;
  vcl::TCheckBox* CheckBox7;
  vcl::TCheckBox* CheckBox8;
  vcl::TLabel* Label35;
  vcl::TButton* Button4;
  // port monitor
  vcl::TGroupBox* GroupBox6;
  vcl::TGauge* Gauge2;
  vcl::TGauge* Gauge3;
  vcl::TGauge* Gauge4;
  vcl::TGauge* Gauge5;
  vcl::TGauge* Gauge6;
  vcl::TGauge* Gauge7;
  vcl::TGauge* Gauge8;
  vcl::TGauge* Gauge9;
  vcl::TLabel* Label42;
  vcl::TLabel* Label23;
  vcl::TLabel* Label58;
  vcl::TSpinEdit* SpinEdit1;

  // --- state ----------------------------------------------------------------------------------
  std::unique_ptr<TLptPortConnection> FPort;  // created in FormCreate, destroyed in FormDestroy
  MachineState state;
  std::unique_ptr<vcl::TBitmap> table_bitmap;  // the table picture, created at start-up

  // --- start-up and window life (app/) --------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, vcl::TCloseAction& Action);
  void FormDestroy(TObject* Sender);

  // --- settings and job modes (app/) ----------------------------------------------------------
  void load_settings();
  void save_settings();
  void Button9Click(TObject* Sender);
  void mashtab_stola();
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void get_rejim();

  // --- job tab, DXF jobs and drilling (jobs/) -------------------------------------------------
  void ProgramsChange(TObject* Sender);
  void change_nameClick(TObject* Sender);
  void B_risovClick(TObject* Sender);
  void B_drillClick(TObject* Sender);
  void risunok();
  void risunok_3d();
  void go_drill();
  void B_optimClick(TObject* Sender);

  // --- Gerber and Excellon: apertures, interpreter, jobs (jobs/) ------------------------------
  void get_app();
  void out_str(std::string_view line);
  void operand(std::string_view letters, double value);
  void video_gbr();
  void risunok_gbr();

  // --- file preview (views/) ------------------------------------------------------------------
  void video_dxf();
  void Call_V_renderClick(TObject* Sender);
  void CB_holostClick(TObject* Sender);
  void CB_holostKeyDown(TObject* Sender, std::uint16_t& Key);
  void Button10Click(TObject* Sender);
  void CheckBox14Click(TObject* Sender);

  // --- port wiring (machine/) -----------------------------------------------------------------
  std::uint8_t current_lpt();
  bool data_bit0();
  bool data_bit1();
  bool data_bit2();
  bool data_bit3();
  bool data_bit4();
  bool data_bit5();
  bool data_bit6();
  bool data_bit7();
  bool limit_x_ok();
  bool limit_y_ok();
  bool limit_z_ok();
  bool limit_max_ok();
  void CheckBox10Click(TObject* Sender);
  void CheckBox11Click(TObject* Sender);
  void CheckBox12Click(TObject* Sender);

  // --- stepping, moves, stop and pause (machine/) ---------------------------------------------
  void lpt_out(int axis, std::int32_t steps, double speed);
  void tormoz(int axis, double speed);
  void motors_off();
  void move_to_xy(double x, double y, double speed);
  void move_to_xyz(double x, double y, double z, double speed);
  void down_up(double z, double speed);
  void B_stopClick(TObject* Sender);
  void b_stop2Click(TObject* Sender);
  void go_stop(const std::string& text);

  // --- manual control and keyboard jog (machine/) ---------------------------------------------
  double speed_ru();
  std::int32_t mmtostep(int axis);
  void B_leftClick(TObject* Sender);
  void B_rightClick(TObject* Sender);
  void B_upClick(TObject* Sender);
  void B_downClick(TObject* Sender);
  void B_z_upClick(TObject* Sender);
  void B_z_downClick(TObject* Sender);
  void Button5Click(TObject* Sender);
  void Button6Click(TObject* Sender);
  void Button7Click(TObject* Sender);
  void Button8Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void TrackBar1Change(TObject* Sender);
  void TrackBar2Change(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);

  // --- working-table view, status bar, port test and monitor (views/) -------------------------
  void vert_setka();
  void set_zoom_mapping(vcl::TCanvas* canvas, std::int32_t zoom);
  void zoom_pict();
  void CheckBox9Click(TObject* Sender);
  void Timer4Timer(TObject* Sender);
  void view_xyz();
  void StatusBar1DrawPanel(vcl::TStatusBar* StatusBar, vcl::TStatusPanel* Panel,
                           const vcl::TRect& Rect);
  void Button4Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void SpinEdit1Change(TObject* Sender);

 private:
  // Components of each page, with their design values and handlers.
  void create_frame();
  void create_manual_page();
  void create_job_page();
  void create_dxf_page();
  void create_gerber_page();
  void create_settings_page();
  void create_port_tools();
  // Arrow pictures of the six jog buttons.
  void set_arrow_glyphs();

  // --- stepping, moves, stop and pause: private members -------------------------------------
  // The parts of one motor step, shared by lpt_out and the keyboard jog; each caller puts them
  // in its own order around the step delay, and prepares them while the delay waits.
  // Latched phase mode: `index` + delta, wrapped into 1..8 (below 1 it becomes 7 in full step,
  // read from CheckBox12 now, else 8).
  std::int32_t advanced_phase(std::int32_t index, std::int32_t delta);
  // The port, and with CheckBox18 checked the switch ahead: the axis's home switch when `motion`
  // (any value with the sign of the coordinate change) is negative, the max switch when it is
  // positive, none when it is 0.
  void prepare_switch(PreparedStep& step, int axis, double motion);
  // The data-register bytes of one step: the pattern of phase `index` + strobe, or the Step/Dir
  // pulse of `dir` (+1 sets the direction bit); both add spindle_bits.
  void prepare_phase_step(PreparedStep& step, int axis, std::int32_t index);
  void prepare_step_dir_step(PreparedStep& step, int axis, int dir);
  // Whether the switch ahead, when tested, holds the step. Reads the status register.
  bool switch_holds(const PreparedStep& step);
  // The step's writes, each its own request; then phase_index and last_motor_pattern.
  void write_step(int axis, const PreparedStep& step);
  // Ticks of one step period; 0 for 0 steps per mm or speed 0, where no period exists.
  std::int64_t step_period_ticks(int axis, double speed) const;
  // tormoz in its two phases, for a caller that prepares its step between them, so that only
  // the step's own reads and writes remain after the deadline: the dispatches of the delay, up
  // to where only the wait is left; then the bare wait to the deadline.
  struct StepDelay {
    std::int64_t now = 0;       // counter ticks
    std::int64_t deadline = 0;  // counter ticks
    std::int64_t period = 0;    // counter ticks of one step period
  };
  StepDelay dispatch_step_delay(int axis, double speed);
  void finish_step_delay(StepDelay& delay);
  // Position of the axis += dir / steps_per_mm[axis].
  void count_step(int axis, int dir);
  // A move without a step period (steps_per_mm[axis] or speed 0) is refused: true after telling
  // the operator.
  bool refuse_move_without_period(int axis, double speed);

  // --- job tab: private members ---------------------------------------------------------------
  // Runs a start sequence as a job (refused while one runs), then its end: stop flag cleared,
  // motors off with off_drv, the job finished. An error ends it the same way before it goes on.
  void run_start_sequence(const std::function<void()>& sequence);
  void end_job();
  // With CB_vozvrat: pen up, then X and Y to 0 at the rapid feed.
  void return_to_origin();
  // Opens the file of name_files; a missing one is told, gets the focus, and answers false.
  bool open_job_file(std::ifstream& file);
  // Whether the file that an edit names exists; a missing one is told and the edit gets the
  // focus.
  bool job_file_exists(vcl::TEdit& name_edit);
  // The Gerber and Excellon interpreter's view of this window (jobs/gerber_jobs.cpp).
  class GerberHost;
  // Reads the file that Edit15 names with `read`; a missing one is told and Edit15 gets the
  // focus. The file is closed also when `read` raises an error.
  void read_gerber_file(const std::function<void(dxf::LineReader& lines)>& read);
  // The tool to the idle height at the Z rapid speed; to Z 0 at the Z working speed.
  void pen_up();
  void pen_down();
  // Pen up and a rapid move to (x, y), unless the tool is within the start tolerance of it.
  void pen_to_start(double x, double y);

  // --- manual control and keyboard jog: private members -------------------------------------
  // One jog button: mmtostep(axis) steps at the jog speed, the coordinate moving the way of
  // `coordinate_sign` (+1 or -1); then, when `home_free` is given, a beep if that home switch
  // reads closed; then stop_flag cleared and the motors off with off_dv_ru.
  void jog(int axis, int coordinate_sign, bool (TForm1::*home_free)());
  // Chunks of 1000 steps toward negative coordinates until `home_free` reads the home switch
  // closed (read between chunks only) or stop_flag is set.
  void home_axis(int axis, bool (TForm1::*home_free)());
  // The steps of one key, `dir` the sign of the steps; false when a limit switch held a step.
  bool key_jog_steps(int axis, int dir);
  // Latched phase mode, the phase index after one key step: in full step an even index becomes
  // 1 as the step's whole advance, an odd one adds 2 * dir.
  std::int32_t key_jog_phase(int axis, int dir);
  // The keyboard jog's automatic spindle rule, by program kind, from the position before the
  // step.
  void key_jog_spindle(int axis);
  bool key_jog_running = false;  // a key's jog runs: further keys are dropped until it ends

  // --- port wiring: private members -----------------------------------------------------------
  // The port code that ComboBox1's text chose, as of the count of its text changes.
  struct PortChoice {
    std::uint64_t text_changes = UINT64_MAX;  // none looked up yet
    std::uint8_t code = 0;
  } port_choice_;

  // --- working-table view, status bar, port tools: private members --------------------------
  // Pixel of `table_bitmap` for a machine point in mm.
  vcl::TPoint table_pixel(double x_mm, double y_mm) const;
  // Point of Rab_stol->Image1 for a machine point in mm at the zoom factor (zoom / 100).
  vcl::TPoint image_point(double x_mm, double y_mm, double zoom_factor) const;
  // The display tick's two parts: the status bar's coordinates and switch flags; the table
  // window's visibility, the trace segment and the table-size check.
  void show_status_texts();
  void show_table_position();
  // One trace segment from the pens' positions to the current position, on the picture and on
  // the window's image.
  void draw_trace_segment(double zoom_factor);
};

extern TForm1* Form1;

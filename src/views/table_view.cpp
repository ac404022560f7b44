// The table picture and the working-table window.
#include "app/Unit1.h"
#include "views/Unit5.h"

void TForm1::vert_setka() {}
void TForm1::set_zoom_mapping(vcl::TCanvas*, std::int32_t) {}
void TForm1::zoom_pict() {}
void TForm1::CheckBox9Click(TObject*) {}

void TRab_stol::TrackBar1Change(TObject*) {}
void TRab_stol::Button2Click(TObject*) {}
void TRab_stol::FormClose(TObject*, vcl::TCloseAction&) {}
void TRab_stol::FormCanResize(TObject*, int&, int&, bool& Resize) { Resize = true; }

/*
 * Creates the four windows, runs the message loop and, once it ends, destroys the windows and sets
 * their global pointers to null.
 */
#include "app/program.h"

#include "app/Unit1.h"
#include "views/Unit5.h"
#include "views/stopyn.h"
#include "views/video.h"

void create_program() {
  vcl::Application->Initialize();
  vcl::Application->SetTitle("ZEL-cnc 7.3");
  vcl::Application->SetHelpFile("zel-cnc.hlp");
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(F_stop);
  vcl::Application->CreateForm(Form2);
  vcl::Application->CreateForm(Rab_stol);
}

void destroy_program() {
  vcl::Application->DestroyForms();
  // Cleared only after DestroyForms, so the globals keep their values while the windows are
  // destroyed.
  Form1 = nullptr;
  F_stop = nullptr;
  Form2 = nullptr;
  Rab_stol = nullptr;
}

void run_program() {
  create_program();
  vcl::Application->Run();
  destroy_program();
}

// The main program.
#pragma once

// The start of the program: the application object with its title and help file, then the four
// windows in their order; the first becomes the main window.
void create_program();

// The end of the program: the windows are destroyed (the main window's FormDestroy runs) and
// the window references cleared.
void destroy_program();

// The whole main program: create_program, the message loop until the application is asked to
// end, then the windows are destroyed.
void run_program();

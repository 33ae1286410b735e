// The launcher's answers file: a script that stands in for the user of a headless session. Each
// line is one step, taken in order as the session reaches it:
//   box "TEXT" BUTTON       answers the next message box, whose text must start with TEXT
//   dialog ID               waits until the dialog of template ID is the one waiting for input
//   text ID "TEXT"          puts TEXT into control ID of that dialog
//   check ID 0|1            clears or checks button ID of that dialog
//   press ID                presses button ID of that dialog
//   press ID when C "TEXT"  presses it, while the program works too, once control C of the
//                           dialog shows a text starting with TEXT
//   media X: DIR            puts the host directory DIR behind drive X: (run as soon as reached)
//   close MODULE            asks the top-level windows of MODULE's task to close, one that
//                           started after the step before was taken
// Blank lines and lines starting with # are skipped; ${NAME} takes the environment's value.
#pragma once

#include <string>

// Reads the script; false with *error set when a line cannot be read.
bool answers_load(const char* path, std::string* error);
// Hooks the script into the session (message boxes and the moments every task waits) and takes
// its first steps that need no event.
void answers_start(void);
// After the run: 0 when every step was taken, else 4 with the reason written to standard error
// (an unexpected message box ends the run at once).
int answers_finish(void);
// Writes each message box, WinExec and DDE command of the session to standard output.
void answers_log_events(void);

// The forms-host stand-in: what the product's forms host gave the visual controls, for BVHOST.EXE
// and the run time's tests. It installs its service table (bvhost.h) in a task's host word, makes
// controls (each with a data block, a model, property values by position, a window, a name and a
// scripted message handler) and keeps the host-wide state: run mode, interface version, twips,
// host strings with a live count, pictures and colour translation. It also makes the controls the
// run time serves: a data control over n records, a data-bound list and a 3-D text box.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <bvctl.h>

// ---- the host ----
// Installs the service table in the current task's host word and resets the host: run mode
// BVMODE_RUN, version BVHOST_VERSION_200, every service offered, no strings or pictures.
void fh_install(void);
// Takes the table out of the host word: every service then fails.
void fh_uninstall(void);
void fh_set_run_mode(WORD mode);
// BVHOST_VERSION_OLD makes the table the old dispatcher (first word BVHOST_OLDENTRY).
void fh_set_version(WORD version);
// Offers or withdraws one service (its slot null).
void fh_offer(int service, bool offered);
// The host's form window (a hidden popup, made on first use): the parent of headless controls.
HWND fh_form_window(void);
// Twips in a pixel: 15, as at 96 dots an inch.
#define FH_TWIPS_PER_PIXEL 15

// Host strings: made by the host or by the run time (services 20, 21, 79), counted while alive.
HLSTR fh_string_new(const std::string& text);
std::string fh_string_text(HLSTR str);
void fh_string_free(HLSTR str);
int fh_live_strings(void);

// Pictures: the host keeps the record; answers its handle (1 and up).
HPIC fh_picture_add(const BVPIC& pic);
void fh_pictures_clear(void);

// ---- models ----
// An entry of a model's property or event list: a standard one by index, or an own one by name.
typedef struct tagFHENTRY {
    int std; // standard index, or -1 for an own entry
    const char* name;
} FHENTRY;
// Builds a model segment: a global block with the class name and the lists laid out as bvhost.h
// says (the caller frees the block, after the controls that use it).
HGLOBAL fh_model_new(const char* class_name, const std::vector<FHENTRY>& props,
                     const std::vector<FHENTRY>& events);

// ---- controls ----
// Answers a control message (service 14); the default answers 0.
typedef std::function<LONG_PTR(HCTL ctl, WORD msg, WORD wParam, LPARAM lParam)> FHHANDLER;
// Makes a control named name with a zero-filled data block of data_size bytes, the model (its
// property values start at 0, one per entry of the property list) and a window: hwnd when given,
// else a headless child of the host's form window (or a hidden popup).
HCTL fh_control_new(const char* name, HGLOBAL model, UINT data_size, HWND hwnd = 0);
void fh_control_free(HCTL ctl);
void fh_control_set_handler(HCTL ctl, FHHANDLER handler);
void* fh_control_data(HCTL ctl);
HWND fh_control_window(HCTL ctl);
LONG_PTR fh_control_prop(HCTL ctl, WORD position);
// Every message service 14 gave the control, as "msg wParam lParam" (lParam in decimal unless it
// points at a data request, then its action).
std::vector<std::string>& fh_control_log(HCTL ctl);

// ---- the data control and the data-bound list ----
// A data control over records 1 to count; its cursor starts before the first (BOF).
HCTL fh_data_control_new(LONG count);
// The record the cursor stands on (0 before the first, count + 1 after the last).
LONG fh_data_cursor(HCTL data);
// A list control bound to data, with a real LISTBOX child of parent at the rectangle; the rows
// show "Record n". row_height is what it answers for the metrics request (0: it leaves the
// request unanswered).
HCTL fh_list_control_new(HCTL data, HWND parent, const RECT& rc, int row_height);
HWND fh_list_box(HCTL list);
// The record numbers of the loaded rows, top row first.
std::vector<LONG> fh_list_rows(HCTL list);
// The last record the list was told is current (1198), -1 when none.
LONG fh_list_current(HCTL list);
// Makes the list answer -1 to every request for a first visible row (a list that cannot show
// the rows asked for).
void fh_list_refuse_top(HCTL list, bool refuse);

// ---- the 3-D text box ----
// A text control: a child window of parent at rc, keyboard and mouse editing through the run
// time's text exports, painted with GTXTDRAWBUTN. Its data block is a BVTEXTDATA.
HCTL fh_text_control_new(HWND parent, const RECT& rc, HFONT font);
BVTEXTDATA* fh_text_data(HCTL text);
void fh_text_set(HCTL text, const char* s);

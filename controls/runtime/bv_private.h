// What the files of BORUN500 share: the way to the forms host (its table in the task's host
// word, each service in its typed form, failing when the host offers none), the library's
// instance, and the routines one family takes from another.
#pragma once

#include <borun500.h>

// ---- the library ----
HINSTANCE bv_instance(void);
// Kills the shared system timer when it runs (the library's exit).
void bv_timer_exit(void);

// ---- the forms host ----
// The host's table, nullptr when the task has none (every service then fails).
const BVHOSTRTNS* bv_host(void);
// Service n in its typed form, nullptr when there is no host or it does not offer the service.
template <class P> P bv_service(int n) {
    const BVHOSTRTNS* t = bv_host();
    return t && n > 0 && n < BVHS_COUNT ? (P)t->rtn[n] : nullptr;
}
// The host interface version: BVHOST_VERSION_OLD for the old dispatcher or a host that answers
// none, else service 47's answer.
WORD bv_host_version(void);
// BVMODE_DESIGN or BVMODE_RUN; 0 without a host.
WORD bv_run_mode(void);
LPVOID bv_ctl_data(HCTL ctl);
HWND bv_ctl_window(HCTL ctl);
LONG_PTR bv_send(HCTL ctl, WORD msg, WORD wParam, LPARAM lParam);
// Twips and pixels by the host's services (0 without them).
SHORT bv_twips_to_pixels(bool vertical, LONG twips);
LONG bv_pixels_to_twips(bool vertical, SHORT pixels);
// The picture record of a host picture by the service of the host's version; false on failure.
bool bv_picture(HPIC pic, BVPIC* out);

// ---- the control model ----
// A model segment as the run time reads it: every read is bounded by the global block the model
// lies in.
typedef struct tagBVMODELSEG {
    const BYTE* base; // the segment's first byte
    DWORD size;       // its size
} BVMODELSEG;
// The segment of a model pointer; false when it lies in no global block.
bool bv_model_segment(const BYTE* model, BVMODELSEG* seg);
// The word at a near offset, false past the segment.
bool bv_model_word(const BVMODELSEG& seg, DWORD at, WORD* out);
// Copies the zero-terminated string at a near offset (cut to size - 1 characters); "" when it
// leaves the segment unterminated.
void bv_model_string(const BVMODELSEG& seg, DWORD at, LPSTR out, int size);
// The entry at a position of the list at the model offset (BVMODEL_PROPLIST, BVMODEL_EVENTLIST);
// false at the list's end or past the segment.
bool bv_model_entry(const BVMODELSEG& seg, WORD list, WORD position, WORD* entry);
// The name of a list entry: a standard property's or event's name, or the own record's name.
void bv_model_entry_name(const BVMODELSEG& seg, WORD list, WORD entry, LPSTR out, int size);
// The longest name the run time reads from a model.
#define BV_NAMEMAX 256

// ---- control drawing, for the text engine and the printing family ----
// The brush the parent (or the window itself) gives for WM_CTLCOLOR, COLOR_WINDOW's when none.
HBRUSH bv_ctlcolor_brush(HWND hwnd, HDC hdc, bool from_self);

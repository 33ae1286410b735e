// What the files of the COMMDLG family share: the error CommDlgExtendedError answers, the
// printers of WIN.INI with the DEVMODE and DEVNAMES blocks that describe them, and the small
// helpers of their dialog procedures.
#pragma once

#include <map>
#include <string>
#include <vector>
#include <w16/commdlg.h>
#include <w16/kernel.h>
#include <w16/dialogs.h>
#include <w16/user.h>

// Sets the error of the last common dialog (0 after success or Cancel).
void cd_set_error(DWORD code);

// A printer as WIN.INI names it: [devices] NAME=DRIVER,PORT[,PORT...].
struct CdPrinter {
    std::string device, driver, port;
};
// The printers of WIN.INI [devices], in the order written.
std::vector<CdPrinter> cd_printers();
// The default printer of WIN.INI [windows] device=; false when none is set up.
bool cd_default_printer(CdPrinter* out);
// The DEVMODE a printer starts with.
void cd_initial_devmode(const CdPrinter& p, DEVMODE* dm);
// "NAME on PORT".
std::string cd_printer_text(const CdPrinter& p);

// Reads the three names of a DEVNAMES block, each bounded by the block's size; false for a block
// too small or a name running past its end.
bool cd_read_devnames(HGLOBAL h, CdPrinter* out, WORD* flags);
// Writes a DEVNAMES block for the printer into *h, made or grown as needed; false when memory
// runs out.
bool cd_write_devnames(HGLOBAL* h, const CdPrinter& p, WORD flags);
// Reads a DEVMODE block (false when it is smaller than a DEVMODE) and writes one.
bool cd_read_devmode(HGLOBAL h, DEVMODE* dm);
bool cd_write_devmode(HGLOBAL* h, const DEVMODE& dm);

// The printer and DEVMODE a PRINTDLG starts from: the one its DEVNAMES names (checked against
// WIN.INI) with its DEVMODE when that is for the same device, else the default printer. Answers 0
// or the PDERR_ code.
DWORD cd_start_printer(const PRINTDLG* pd, CdPrinter* p, DEVMODE* dm);

// Shows or hides a control of the dialog (one a caller's template lacks is passed over).
void cd_show(HWND dlg, int id, bool show);
void cd_enable(HWND dlg, int id, bool enable);
// Sends HELPMSGSTRING to the owner, as Help in every common dialog does.
void cd_help(HWND dlg, HWND owner);

// What a Print or Print Setup dialog works on: the caller's PRINTDLG and the printer chosen so
// far. Each dialog window has its own, so two dialogs open at once (two tasks, or Print Setup
// over Print) never share one.
struct CdPrint {
    PRINTDLG* pd = nullptr;
    CdPrinter printer;
    DEVMODE dm{};
    bool is_default = false; // chosen as "the default printer"
    bool filling = false;    // the dialog is filling its controls
};
// Writes the chosen printer into the PRINTDLG's hDevMode and hDevNames, so that a hook sees the
// choice while the dialog runs; false when memory runs out.
bool cd_print_sync(CdPrint* st);
// Runs the Print Setup dialog over the state (the caller's setup template and hook when the
// PRINTDLG enables them): IDOK with the choice written into st, IDCANCEL, or -1 when the
// template is missing.
int cd_run_setup(HWND owner, CdPrint* st);

// What a common dialog adds to the procedure all of them share: filling the controls, the
// dialog's own commands, and the caller's hook with the structure it is handed.
typedef UINT (*CdHook)(HWND hdlg, UINT msg, WPARAM wp, LPARAM lp);
template <class S> struct CdProcs {
    void (*init)(HWND dlg, S* s);
    void (*command)(HWND dlg, S* s, UINT id, UINT code);
    CdHook (*hook)(const S* s);   // null when the caller enabled none
    LPARAM (*caller)(const S* s); // the structure the hook's WM_INITDIALOG gets
};

// The procedure of every common dialog: the state of each dialog window comes with its
// WM_INITDIALOG; the caller's hook sees that message after the controls are filled, and every
// later message first, a non-zero answer keeping it from the dialog.
template <class S>
BOOL cd_dialog_proc(std::map<HWND, S*>& states, const CdProcs<S>& p, HWND dlg, UINT msg, WPARAM wp,
                    LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        S* s = (S*)lp;
        states[dlg] = s;
        p.init(dlg, s);
        CdHook hook = p.hook(s);
        return hook ? (BOOL)hook(dlg, msg, wp, p.caller(s)) : TRUE;
    }
    auto it = states.find(dlg);
    if (it == states.end()) return FALSE;
    S* s = it->second;
    if (msg == WM_DESTROY) states.erase(it);
    CdHook hook = p.hook(s);
    if (hook && hook(dlg, msg, wp, lp)) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    p.command(dlg, s, (UINT)wp, HIWORD(lp));
    return TRUE;
}

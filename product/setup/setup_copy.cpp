// Copying and expansion: the copy loop over the distribution's list, the archives handled apart
// (optional tools, the removal program, the run-time library), the decompressor's entry points
// and its progress reports turned into Meter positions, and byte copies that write beside their
// target and put the copy in place only when it is whole.
#include <cstring>
#include <w16/dos.h>
#include "setup_private.h"

namespace {

// Removes one waiting message, through the install dialog's keyboard handling first.
void pump_one(HWND dlg) {
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) return;
    if (dlg && IsDialogMessage(dlg, &m)) return;
    TranslateMessage(&m);
    DispatchMessage(&m);
}

BOOL ends_with(LPCSTR text, LPCSTR tail) {
    int n = lstrlen(text), m = lstrlen(tail);
    return n >= m && lstrcmpi(text + n - m, tail) == 0;
}

void status(UINT id) {
    char text[128];
    if (LoadString(g_setup.inst, id, text, sizeof text))
        SetDlgItemText(g_setup.install_dlg, IDC_STATUS, text);
}

void load_special_list(HWND dlg) {
    g_setup.special_list = CreateWindow(
        "LISTBOX", "", WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS,
        0, 0, 10, 10, dlg, (HMENU)IDC_SPECIAL_LIST, g_setup.inst, nullptr);
    for (UINT i = 0; i < IDS_SPECIAL_COUNT; ++i) {
        char name[16];
        if (LoadString(g_setup.inst, IDS_SPECIAL_FIRST + i, name, sizeof name))
            SendMessage(g_setup.special_list, LB_ADDSTRING, 0, (LPARAM)name);
    }
}

void free_special_list() {
    if (g_setup.special_list) DestroyWindow(g_setup.special_list);
    g_setup.special_list = 0;
}

BOOL is_special(LPCSTR name) {
    return g_setup.special_list &&
           SendMessage(g_setup.special_list, LB_FINDSTRING, (WPARAM)-1, (LPARAM)name) >= 0;
}

// Gatrix runs from WIN.INI [windows] run when Program Manager is the shell: the line (read whole)
// is lower-cased and gets the entry once.
void add_gatrix_run_entry() {
    char shell[128];
    GetPrivateProfileString("boot", "shell", "", shell, sizeof shell, "SYSTEM.INI");
    AnsiUpper(shell);
    if (!strstr(shell, "PROGMAN")) return;
    HGLOBAL block;
    LPSTR line = look_profile_text("windows", "run", &block);
    if (!line) return;
    AnsiLower(line);
    if (!strstr(line, "pmgatrix.exe")) {
        char entry[SETUP_PATH];
        setup_join(entry, g_setup.install_path, "pmgatrix.exe");
        HGLOBAL longer = GlobalAlloc(GHND, (DWORD)lstrlen(line) + (DWORD)lstrlen(entry) + 2);
        if (longer) {
            LPSTR text = (LPSTR)GlobalLock(longer);
            lstrcpy(text, line);
            lstrcat(text, " ");
            lstrcat(text, entry);
            WriteProfileString("windows", "run", text);
            GlobalUnlock(longer);
            GlobalFree(longer);
        }
    }
    look_free_text(block);
}

// The run-time library of the main program: expanded into the Windows directory when there is
// none; an unused copy elsewhere is replaced only by a newer one, so the archive is expanded into
// a work directory first and its library compared.
void install_runtime() {
    OFSTRUCT of;
    char windows[SETUP_PATH];
    GetWindowsDirectory(windows, sizeof windows);
    if (OpenFile("VBRUN300.DLL", &of, OF_EXIST) == HFILE_ERROR) {
        setup_unzip("BASRUN.ZIP", windows);
        return;
    }
    HINSTANCE h = LoadLibrary("VBRUN300.DLL");
    if (h <= 32) return;
    char found[SETUP_PATH];
    GetModuleFileName(h, found, sizeof found);
    FreeLibrary(h);
    if (GetModuleHandle("VBRUN300.DLL")) return;
    char work[SETUP_PATH], fresh[SETUP_PATH];
    setup_join(work, g_setup.install_path, "$BASRUN");
    DosMkDir(work);
    setup_unzip("BASRUN.ZIP", work);
    setup_join(fresh, work, "VBRUN300.DLL");
    unsigned long long have = 0, offered = 0;
    if (setup_file_version(fresh, &offered) &&
        (!setup_file_version(found, &have) || offered > have))
        setup_copy_file_checked(fresh, found);
    DosDelete(fresh);
    DosRmDir(work);
}

// The actions of the archives handled apart, by name; those without one are not installed.
void install_special(LPCSTR name) {
    char target[SETUP_PATH];
    if (!lstrcmpi(name, "QUELVAR.ZIP") && g_setup.quelvar) {
        g_setup.archive_counter = 0;
        status(IDS_INST_QUELVAR);
        setup_unzip("Quelvar.zip", g_setup.install_path);
    } else if (!lstrcmpi(name, "PANELIX.ZIP") && g_setup.cpl) {
        g_setup.archive_counter = 0;
        status(IDS_INST_CPL);
        setup_unzip("Panelix.zip", g_setup.install_path);
        setup_join(target, g_setup.install_path, "ORVCPL.CPL");
        WritePrivateProfileString("MMCPL", "Orvanel", target, "CONTROL.INI");
        setup_record_mmcpl();
    } else if (!lstrcmpi(name, "REMORV.ZIP")) {
        GetWindowsDirectory(target, sizeof target);
        setup_unzip("REMORV.ZIP", target);
    } else if (!lstrcmpi(name, "GATRIX.ZIP") && g_setup.gatrix) {
        g_setup.restart = TRUE;
        g_setup.archive_counter = 0;
        status(IDS_INST_GATRIX);
        add_gatrix_run_entry();
        setup_unzip("Gatrix.zip", g_setup.install_path);
    } else if (!lstrcmpi(name, "GLIMRA.ZIP") && g_setup.viewers) {
        g_setup.archive_counter = 0;
        status(IDS_INST_VIEWERS);
        setup_unzip("Glimra.zip", g_setup.install_path);
    } else if (!lstrcmpi(name, "BASRUN.ZIP")) {
        install_runtime();
    }
}

// One entry of the distribution's list: only archives (a name holding "zip") are expanded.
void install_entry(HWND dlg, HWND list, int index) {
    char text[SETUP_PATH];
    if (SendMessage(list, LB_GETTEXT, (WPARAM)index, (LPARAM)text) < 0) return;
    if (!strstr(text, "zip")) return;
    AnsiUpper(text);
    ++g_setup.billboard_counter;
    if (g_setup.billboard_counter == 1 || g_setup.billboard_counter == 6) {
        // Only the billboard changes: its place is painted anew.
        RECT r;
        if (look_bitmap_rect(
                g_setup.main, g_setup.inst,
                g_setup.billboard_counter < 6 ? BMP_BILLBOARD_EARLY : BMP_BILLBOARD_LATE, 2, 1, &r))
            InvalidateRect(g_setup.main, &r, TRUE);
        UpdateWindow(g_setup.main);
    }
    InvalidateRect(dlg, nullptr, TRUE);
    UpdateWindow(dlg);
    status(IDS_COPYING);
    if (is_special(text)) {
        install_special(text);
        return;
    }
    if (setup_unzip(text, nullptr) == 108) {
        char msg[256];
        LoadString(g_setup.inst, IDS_NO_MEMORY, msg, sizeof msg);
        setup_box(0, msg, MB_ICONEXCLAMATION);
    }
}

// Copies src to dst by way of a work file beside dst (its name's last letter a '$'): every write
// is checked, lengths compared when asked, the source's date and time kept, and dst replaced only
// when the copy is whole.
BOOL copy_bytes(LPCSTR src, LPCSTR dst, BOOL compare) {
    char work[SETUP_PATH];
    lstrcpyn(work, dst, sizeof work);
    int n = lstrlen(work);
    if (n == 0) return FALSE;
    work[n - 1] = work[n - 1] == '$' ? '~' : '$';
    HFILE in = _lopen(src, READ);
    if (in == HFILE_ERROR) return FALSE;
    HFILE out = _lcreat(work, 0);
    if (out == HFILE_ERROR) {
        _lclose(in);
        return FALSE;
    }
    static BYTE buf[4096];
    BOOL ok = TRUE;
    LONG copied = 0;
    for (;;) {
        UINT got = _lread(in, buf, sizeof buf);
        if (got == (UINT)HFILE_ERROR) {
            ok = FALSE;
            break;
        }
        if (got == 0) break;
        if (_lwrite(out, buf, got) != got) {
            ok = FALSE;
            break;
        }
        copied += (LONG)got;
    }
    WORD date, time;
    if (ok && DosGetFileTime(in, &date, &time) == 0) DosSetFileTime(out, date, time);
    if (ok && compare) ok = _llseek(in, 0, 2) == copied && _llseek(out, 0, 2) == copied;
    _lclose(in);
    _lclose(out);
    UINT attr;
    if (ok && DosGetFileAttr(dst, &attr) == 0 && DosDelete(dst) != 0) ok = FALSE;
    if (ok && DosRename(work, dst) != 0) ok = FALSE;
    if (!ok) DosDelete(work);
    return ok;
}

} // namespace

int setup_copy_all(int count, HWND dlg) {
    g_setup.copy_state = -1;
    load_special_list(dlg);
    for (int i = 0; i < count; ++i) {
        install_entry(dlg, g_setup.source_list, i);
        pump_one(dlg);
        if (g_setup.copy_state == 0) {
            if (setup_message(dlg, IDS_CANCEL_ASK, MB_ICONQUESTION | MB_YESNO) == IDYES) {
                free_special_list();
                return -1;
            }
            g_setup.copy_state = -1;
        }
    }
    free_special_list();
    return 0;
}

SHORT setup_unzip(LPCSTR archive, LPCSTR target) {
    if (!g_setup.zip_open) return -1;
    if (!target) target = g_setup.install_path;
    WORD h = 0;
    g_setup.zip_open(archive, 1, &h);
    g_setup.zip_count(h, &g_setup.archive_entries);
    SHORT r = g_setup.unzip(&h, target, "*.*", 0, 0, "-o -d");
    if (r < 0) {
        char format[64], text[96];
        LoadString(g_setup.inst, IDS_UNZIP_ERROR, format, sizeof format);
        wsprintf(text, format, (int)r);
        setup_box(0, text, MB_ICONEXCLAMATION);
    }
    if ((r < 0 || r == 108) && ends_with(archive, ".ZIP")) g_setup.zip_failed = TRUE;
    g_setup.zip_close(&h);
    return r;
}

// The library is copied from the distribution first; when that copy fails the library is not
// loaded, whatever copy lies in the installation directory already.
HINSTANCE setup_load_decompressor(void) {
    if (!setup_copy_to_install_dir("PAKORA.DLL", "\\PAKORA.DLL")) return 0;
    char path[SETUP_PATH];
    setup_join(path, g_setup.install_path, "PAKORA.DLL");
    HINSTANCE h = LoadLibrary(path);
    if (h <= 32) return 0;
    g_setup.zip_open = (ZIPOPENPROC)GetProcAddress(h, "ET4ZIPOPEN");
    g_setup.zip_count = (ZIPCOUNTPROC)GetProcAddress(h, "ET4ZIPCOUNT");
    g_setup.unzip = (UNZIPPROC)GetProcAddress(h, "ET4UNZIP");
    g_setup.zip_close = (ZIPCLOSEPROC)GetProcAddress(h, "ET4ZIPCLOSE");
    auto set_print = (SETCPRINTPROC)GetProcAddress(h, "ET4SETCPRINT");
    auto hook = (CPRINTHOOKPROC)GetProcAddress(h, "ET4CPRINTHOOK");
    if (!g_setup.zip_open || !g_setup.zip_count || !g_setup.unzip || !g_setup.zip_close ||
        !set_print || !hook) {
        g_setup.zip_open = nullptr;
        FreeLibrary(h);
        return 0;
    }
    set_print(1);
    hook(CPRINTROUTINE);
    g_setup.decompressor = h;
    return h;
}

void setup_free_decompressor(void) {
    if (g_setup.decompressor >= 32) FreeLibrary(g_setup.decompressor);
    g_setup.decompressor = 0;
    g_setup.zip_open = nullptr;
}

// Progress in units of 10,000 bytes; a new name starts a file, and every name is recorded as
// written by this run.
W16EXPORT int CPRINTROUTINE(CPRINTRECORD record) {
    const BYTE* b = record.bytes;
    if ((b[532] | b[533] << 8) != 2) return 1;
    char name[257];
    memcpy(name, b + 255, 256);
    name[256] = 0;
    DWORD size = (DWORD)b[512] | (DWORD)b[513] << 8 | (DWORD)b[514] << 16 | (DWORD)b[515] << 24;
    DWORD written = (DWORD)b[516] | (DWORD)b[517] << 8 | (DWORD)b[518] << 16 | (DWORD)b[519] << 24;
    HWND dlg = g_setup.install_dlg;
    HWND meter = GetDlgItem(dlg, IDC_METER);
    char current[SETUP_PATH] = "";
    GetDlgItemText(dlg, IDC_PATH, current, sizeof current);
    DWORD range = g_setup.total_bytes / 10000;
    BOOL last = g_setup.archive_counter == g_setup.file_count;
    if (lstrcmpi(name, current) != 0) {
        g_setup.base_bytes = g_setup.done_bytes;
        DWORD pos = g_setup.base_bytes / 10000;
        if (pos > range || last) pos = range;
        SendMessage(meter, MTM_SETRANGE, 0, (LPARAM)range);
        SendMessage(meter, MTM_SETPOS, 0, (LPARAM)pos);
        g_setup.done_bytes += size;
        ++g_setup.archive_counter;
        if (g_setup.archive_counter > g_setup.archive_entries)
            g_setup.archive_counter = g_setup.archive_entries;
        SetDlgItemText(dlg, IDC_PATH, name);
        InvalidateRect(GetDlgItem(dlg, IDC_PATH), nullptr, TRUE);
        UpdateWindow(GetDlgItem(dlg, IDC_PATH));
        setup_record_file(name);
        if (g_setup.archive_counter == g_setup.file_count) {
            SendMessage(meter, MTM_SETRANGE, 0, 100);
            SendMessage(meter, MTM_SETPOS, 0, 100);
        }
    } else {
        DWORD pos = (g_setup.base_bytes + written) / 10000;
        if (pos > range || last) pos = range;
        SendMessage(meter, MTM_SETRANGE, 0, (LPARAM)range);
        SendMessage(meter, MTM_SETPOS, 0, (LPARAM)pos);
    }
    pump_one(dlg);
    return 1;
}

int setup_copy_to_install_dir(LPCSTR source, LPCSTR target) {
    char src[SETUP_PATH], dst[SETUP_PATH];
    lstrcpyn(src, g_setup.setup_dir, sizeof src);
    lstrcat(src, source);
    lstrcpyn(dst, g_setup.install_path, sizeof dst);
    lstrcat(dst, target);
    if (!copy_bytes(src, dst, FALSE)) return 0;
    setup_record_file(dst);
    return 1;
}

// A source name without a directory is taken from the setup directory.
int setup_copy_file_checked(LPCSTR source, LPCSTR target) {
    char src[SETUP_PATH];
    if (strchr(source, '\\') || strchr(source, ':')) {
        lstrcpyn(src, source, sizeof src);
    } else {
        lstrcpyn(src, g_setup.setup_dir, sizeof src);
        lstrcat(src, source);
    }
    return copy_bytes(src, target, TRUE) ? 1 : 0;
}

// Files and directories: the removal list of the product's own file names, pattern deletions, and
// the removal of archives, backups, reports and data. Pattern deletions and directory removals
// happen only inside the installation directory that the path check verified (and only when it
// is neither a drive's root nor the Windows or system directory), plus the product's own data
// files in the Windows directory; a directory ORVANEL.INI names elsewhere is left alone.
#include <cstring>
#include <w16/dos.h>
#include "rem_private.h"

namespace {

// The full DOS path of a name without its trailing '\', upper case; FALSE for a name that is not
// a full path of its own (no drive and root).
BOOL full_dir(LPCSTR name, char* out) {
    if (!name || !name[0] || name[1] != ':' || name[2] != '\\') return FALSE;
    OFSTRUCT of;
    if (OpenFile(name, &of, OF_PARSE) == HFILE_ERROR) return FALSE;
    lstrcpyn(out, of.szPathName, REM_PATH);
    AnsiUpper(out);
    int n = lstrlen(out);
    if (n > 3 && out[n - 1] == '\\') out[n - 1] = 0;
    return TRUE;
}

// The installation directory (verified by the path check) in full, without its '\', upper case.
void install_full(char* out) {
    OFSTRUCT of;
    out[0] = 0;
    if (!g_rem.install_dir[0] || OpenFile(g_rem.install_dir, &of, OF_PARSE) == HFILE_ERROR) return;
    lstrcpyn(out, of.szPathName, REM_PATH);
    AnsiUpper(out);
    int n = lstrlen(out);
    if (n > 3 && out[n - 1] == '\\') out[n - 1] = 0;
}

// Whether dir lies in (or is) parent; both full, upper case, without a trailing '\'.
BOOL below(LPCSTR dir, LPCSTR parent) {
    int n = lstrlen(parent);
    return n > 0 && !strncmp(dir, parent, (size_t)n) && (dir[n] == 0 || dir[n] == '\\');
}

// Whether pattern deletions may happen in the installation directory at all: not a root, not the
// Windows or system directory, nor a directory that holds them.
BOOL install_dir_usable() {
    char install[REM_PATH], windows[REM_PATH], system[REM_PATH];
    install_full(install);
    if (lstrlen(install) <= 3) return FALSE;
    GetWindowsDirectory(windows, sizeof windows);
    GetSystemDirectory(system, sizeof system);
    AnsiUpper(windows);
    AnsiUpper(system);
    return !below(windows, install) && !below(system, install) && !below(install, windows);
}

// The text after the last ';', or all of it.
LPCSTR after_semicolon(LPCSTR text) {
    const char* semi = strrchr(text, ';');
    return semi ? semi + 1 : text;
}

// Makes dir current (its drive too); FALSE when it cannot be made current.
BOOL make_current(LPCSTR dir) {
    char letter = dir[0];
    AnsiUpperBuff(&letter, 1);
    if (letter < 'A' || letter > 'Z' || DosSetCurDir(dir) != 0) return FALSE;
    return DosSetDrive(letter - 'A') == 0 && DosGetDrive() == letter - 'A';
}

// A directory ORVANEL.INI names: its patterns deleted and, when asked, the directory removed, if
// it is a full path inside the installation directory that can be made current.
void clear_directory(LPCSTR value, const char* const* patterns, int count, BOOL remove) {
    char dir[REM_PATH];
    if (!full_dir(value, dir) || !rem_inside_install(dir) || !make_current(dir)) return;
    for (int i = 0; i < count; ++i) rem_delete_by_pattern(patterns[i]);
    if (!remove) return;
    DosSetCurDir("..");
    DosRmDir(dir);
}

} // namespace

BOOL rem_inside_install(LPCSTR dir) {
    char install[REM_PATH];
    install_full(install);
    return install_dir_usable() && below(dir, install);
}

void rem_delete_by_pattern(LPCSTR pattern) {
    DOSFINDDATA f;
    for (int rc = DosFindFirst(pattern, DOSATTR_HIDDEN | DOSATTR_ARCHIVE, &f); rc == 0;
         rc = DosFindNext(&f))
        if (!(f.attrib & DOSATTR_DIRECTORY)) DosDelete(f.name);
}

void rem_load_removal_list(HWND dlg) {
    char self[REM_PATH];
    GetModuleFileName(g_rem.inst, self, sizeof self);
    AnsiUpperBuff(self, 1);
    if (self[0] >= 'A' && self[0] <= 'Z' && DosGetDrive() != self[0] - 'A')
        DosSetDrive(self[0] - 'A');
    char dir[129];
    GetDlgItemText(dlg, IDC_PATH, dir, sizeof dir);
    int n = lstrlen(dir);
    if (n > 0 && dir[n - 1] == '\\') dir[n - 1] = 0;
    char letter = dir[0];
    AnsiUpperBuff(&letter, 1);
    if (dir[1] == ':' && letter >= 'A' && letter <= 'Z') DosSetDrive(letter - 'A');
    DosSetCurDir(dir[0] ? dir : "\\");
    g_rem.list = CreateWindow("ListBox", "", WS_CHILD | LBS_HASSTRINGS, 1, 1, 300, 300, g_rem.main,
                              0, g_rem.inst, nullptr);
    for (UINT id = IDS_LIST_FIRST; id <= IDS_LIST_LAST; ++id) {
        char name[16];
        if (LoadString(g_rem.inst, id, name, sizeof name))
            SendMessage(g_rem.list, LB_ADDSTRING, 0, (LPARAM)name);
    }
}

void rem_free_removal_list(void) {
    if (g_rem.list) DestroyWindow(g_rem.list);
    g_rem.list = 0;
}

void rem_delete_listed(void) {
    int count = (int)SendMessage(g_rem.list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char name[16], path[REM_PATH + 16];
        SendMessage(g_rem.list, LB_GETTEXT, (WPARAM)i, (LPARAM)name);
        lstrcpy(path, g_rem.install_dir);
        lstrcat(path, name);
        DosDelete(path);
    }
}

void rem_delete_configuration(void) {
    char value[REM_PATH], path[REM_PATH], full[REM_PATH];
    const char ini[] = "ORVANEL.INI";
    // The report file, by a name relative to the installation directory (current now).
    GetPrivateProfileString("Options", "Report", "REPORT", value, sizeof value, ini);
    OFSTRUCT of;
    lstrcpyn(path, after_semicolon(value), sizeof path);
    if (path[0] && OpenFile(path, &of, OF_PARSE) != HFILE_ERROR) {
        lstrcpyn(full, of.szPathName, sizeof full);
        AnsiUpper(full);
        char* slash = strrchr(full, '\\');
        if (slash) *slash = 0;
        if (rem_inside_install(full)) DosDelete(of.szPathName);
    }
    static const char* const k_archive[] = {"*.oar", "*.otr", "*.ico"};
    GetPrivateProfileString("Archive", "ArcPath", "C:\\ORV3\\ARCHIVE", value, sizeof value, ini);
    clear_directory(value, k_archive, 3, TRUE);
    static const char* const k_backup[] = {"*.odl", "*.owc", "*.off", "*.olc", "*.oor", "*.ico"};
    GetPrivateProfileString("Options", "Backup", "C:\\ORV3\\BACKUP", value, sizeof value, ini);
    lstrcpyn(path, after_semicolon(value), sizeof path);
    clear_directory(path, k_backup, 6, TRUE);
    static const char* const k_data[] = {"*.dtb", "*.dat", "*.txt", "*.rul", "*.caf", "*.cat"};
    GetPrivateProfileString("Options", "InstallPath", "C:\\ORV3\\", value, sizeof value, ini);
    clear_directory(value, k_data, 6, FALSE);
    if (make_current(g_rem.windows_dir)) {
        rem_delete_by_pattern("orv3*.dtb");
        rem_delete_by_pattern("orv3*.dat");
    }
    wsprintf(path, "%s\\ORVANEL.INI", g_rem.windows_dir);
    DosDelete(path);
}

void rem_remove_install_dir(void) {
    char dir[REM_PATH];
    lstrcpy(dir, g_rem.install_dir);
    int n = lstrlen(dir);
    if (n > 3 && dir[n - 1] == '\\') dir[n - 1] = 0;
    if (!make_current(dir)) return;
    DosSetCurDir("..");
    DosRmDir(dir);
}

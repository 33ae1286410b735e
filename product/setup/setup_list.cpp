// The distribution's side: the list of its files (a walk of the directory tree from the current
// directory, every file as its relative path in lower case), SETUP.INI's numbers, the disk-2
// probe, and the install path recorded in ORVANEL.INI.
#include <cstdlib>
#include <cstring>
#include <w16/dos.h>
#include "setup_private.h"

namespace {

// The deepest distribution tree walked; deeper levels are left out.
const int k_max_depth = 16;

// Makes the drive of SETUP.EXE current and sets the setup directory with its trailing '\'.
void take_setup_dir() {
    char self[SETUP_PATH];
    GetModuleFileName(g_setup.inst, self, sizeof self);
    AnsiUpper(self);
    if (DosGetDrive() != self[0] - 'A') DosSetDrive(self[0] - 'A');
    char* slash = strrchr(self, '\\');
    if (slash) slash[1] = 0;
    lstrcpyn(g_setup.setup_dir, self, sizeof g_setup.setup_dir);
}

// A directory entry that is exactly a directory and neither "." nor "..".
BOOL is_subdir(const DOSFINDDATA& f) {
    return f.attrib == DOSATTR_DIRECTORY && lstrcmp(f.name, ".") != 0 && lstrcmp(f.name, "..") != 0;
}

BOOL first_subdir(DOSFINDDATA* f) {
    for (int rc = DosFindFirst("*.*", DOSATTR_DIRECTORY, f); rc == 0; rc = DosFindNext(f))
        if (is_subdir(*f)) return TRUE;
    return FALSE;
}

BOOL next_subdir(DOSFINDDATA* f) {
    while (DosFindNext(f) == 0)
        if (is_subdir(*f)) return TRUE;
    return FALSE;
}

// Adds the files of the current directory; answers the list's count afterwards (0 when the list
// is full).
int list_files(HWND list) {
    LRESULT r = SendMessage(list, LB_DIR, DDL_ARCHIVE, (LPARAM) "*.*");
    if (r == LB_ERRSPACE) return 0;
    return (int)SendMessage(list, LB_GETCOUNT, 0, 0);
}

// Lists the files of the subdirectory just entered and writes each new entry as relative path,
// '\', name.
int list_subdir_files(HWND list, const char* rel, int previous) {
    int count = list_files(list);
    for (int i = previous; i < count; ++i) {
        char file[SETUP_PATH], entry[SETUP_PATH];
        SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)file);
        wsprintf(entry, "%s\\%s", rel, file);
        SendMessage(list, LB_DELETESTRING, (WPARAM)i, 0);
        SendMessage(list, LB_INSERTSTRING, (WPARAM)i, (LPARAM)entry);
    }
    return count > previous ? count : previous;
}

// Lists every file below the current directory, depth first, and ends where it started.
void walk_source_tree(HWND list) {
    static DOSFINDDATA stack[k_max_depth + 1];
    char rel[SETUP_PATH] = "";
    int depth = 0;
    int previous = list_files(list);
    BOOL resume = FALSE;
    for (;;) {
        BOOL found = resume ? next_subdir(&stack[depth]) : first_subdir(&stack[depth]);
        resume = FALSE;
        if (found) {
            char name[13];
            lstrcpyn(name, stack[depth].name, sizeof name);
            if (depth >= k_max_depth || lstrlen(rel) + 14 >= SETUP_PATH - 16 ||
                DosSetCurDir(name) != 0) {
                resume = TRUE;
                continue;
            }
            ++depth;
            if (depth > 1) lstrcat(rel, "\\");
            lstrcat(rel, name);
            previous = list_subdir_files(list, rel, previous);
            continue;
        }
        if (depth == 0) break;
        --depth;
        char* cut = strrchr(rel, '\\');
        if (cut)
            *cut = 0;
        else
            rel[0] = 0;
        DosSetCurDir("..");
        resume = TRUE;
    }
}

} // namespace

void setup_list_source_files(void) {
    take_setup_dir();
    if (!g_setup.source_list)
        g_setup.source_list = CreateWindow("ListBox", "", WS_CHILD | LBS_HASSTRINGS, 1, 1, 300, 300,
                                           g_setup.main, 0, g_setup.inst, nullptr);
    walk_source_tree(g_setup.source_list);
}

void setup_ini_path(void) {
    take_setup_dir();
    setup_join(g_setup.setup_ini, g_setup.setup_dir, "SETUP.INI");
}

// The number after an entry's last ';' counts; text that is no decimal number counts 0, and the
// total stops at the largest 32-bit value.
BOOL setup_read_file_list(LPCSTR name, int mode, WORD* count, DWORD* bytes) {
    *count = 0;
    *bytes = 0;
    char want[SETUP_PATH];
    lstrcpyn(want, name ? name : "", sizeof want);
    AnsiUpper(want);
    BOOL any = FALSE;
    unsigned long long total = 0;
    for (int i = 1; i < 10000; ++i) {
        char key[16], entry[256];
        wsprintf(key, "File%d", i);
        GetPrivateProfileString("Files", key, "", entry, sizeof entry, g_setup.setup_ini);
        if (!entry[0]) break;
        any = TRUE;
        if (mode == 1) {
            AnsiUpper(entry);
            if (!strstr(entry, want)) continue;
        }
        const char* semi = strrchr(entry, ';');
        if (!semi) continue;
        unsigned long long n = 0;
        for (const char* p = semi + 1; *p >= '0' && *p <= '9' && n < 0xFFFFFFFFULL; ++p)
            n = n * 10 + (unsigned)(*p - '0');
        total += n;
        if (*count < 0xFFFF) ++*count;
    }
    *bytes = total > 0xFFFFFFFFULL ? 0xFFFFFFFF : (DWORD)total;
    return any;
}

BOOL setup_probe_disk2(void) {
    OFSTRUCT of;
    return OpenFile("DISK2", &of, OF_EXIST) != HFILE_ERROR;
}

void setup_write_install_path(LPSTR path) {
    int n = lstrlen(path);
    if (n > 0 && path[n - 1] == '\\') path[n - 1] = 0;
    char windows[SETUP_PATH], ini[SETUP_PATH];
    GetWindowsDirectory(windows, sizeof windows);
    setup_join(ini, windows, "ORVANEL.INI");
    WritePrivateProfileString("Options", "InstallPath", path, ini);
}

// What a run of SETUP wrote, and its undo: every file the decompressor reported and every byte
// copy, the directory levels the install dialog made, and the Control Panel entry. The undo
// (a cancel during the copy, a refused disk 2, a decompressor that cannot be loaded) deletes
// exactly those files, then removes the levels, innermost first, when they are empty; a
// directory that was there before keeps whatever else it holds. The sound events and WIN.INI's
// run line are kept here too.
#include <cstring>
#include <w16/dos.h>
#include "setup_private.h"

namespace {

const int k_max_levels = 32;

struct Record {
    HGLOBAL files = 0; // full DOS paths, each NUL-terminated, upper case
    DWORD used = 0;
    char levels[k_max_levels][SETUP_PATH];
    int level_count = 0;
    BOOL mmcpl = FALSE;
};

Record g_record;

// The full DOS path of a name (against the current drive and directory), upper case.
void full_path(LPCSTR path, char* out, int size) {
    OFSTRUCT of;
    if (OpenFile(path, &of, OF_PARSE) == HFILE_ERROR || !of.szPathName[0])
        lstrcpyn(out, path, size);
    else
        lstrcpyn(out, of.szPathName, size);
    AnsiUpper(out);
}

BOOL recorded(LPCSTR full, const char* files, DWORD used) {
    for (DWORD at = 0; at < used; at += (DWORD)lstrlen(files + at) + 1)
        if (!lstrcmp(files + at, full)) return TRUE;
    return FALSE;
}

} // namespace

void setup_record_reset(void) {
    if (g_record.files) GlobalFree(g_record.files);
    g_record = Record{};
}

void setup_record_file(LPCSTR path) {
    char full[SETUP_PATH];
    full_path(path, full, sizeof full);
    DWORD need = (DWORD)lstrlen(full) + 1;
    if (!g_record.files) g_record.files = GlobalAlloc(GHND, 4096);
    if (!g_record.files) return;
    if (recorded(full, (const char*)GlobalLock(g_record.files), g_record.used)) {
        GlobalUnlock(g_record.files);
        return;
    }
    GlobalUnlock(g_record.files);
    DWORD size = GlobalSize(g_record.files);
    if (g_record.used + need > size) {
        HGLOBAL bigger = GlobalReAlloc(g_record.files, size * 2 + need, GMEM_MOVEABLE);
        if (!bigger) return;
        g_record.files = bigger;
    }
    char* files = (char*)GlobalLock(g_record.files);
    memcpy(files + g_record.used, full, need);
    g_record.used += need;
    GlobalUnlock(g_record.files);
}

void setup_record_level(LPCSTR path) {
    if (g_record.level_count >= k_max_levels) return;
    full_path(path, g_record.levels[g_record.level_count], SETUP_PATH);
    ++g_record.level_count;
}

int setup_level_count(void) {
    return g_record.level_count;
}

// Removes the levels from first on, innermost first, when they are empty, and forgets them.
void setup_forget_levels_from(int first) {
    for (int i = g_record.level_count; i-- > first;) {
        char root[4] = {g_record.levels[i][0], ':', '\\', 0};
        DosSetCurDir(root);
        DosRmDir(g_record.levels[i]);
    }
    if (first < g_record.level_count) g_record.level_count = first < 0 ? 0 : first;
}

void setup_record_mmcpl(void) {
    g_record.mmcpl = TRUE;
}

void setup_undo(void) {
    setup_remove_run_entry(g_setup.install_path);
    setup_free_decompressor();
    if (g_record.files) {
        const char* files = (const char*)GlobalLock(g_record.files);
        for (DWORD at = 0; at < g_record.used; at += (DWORD)lstrlen(files + at) + 1)
            DosDelete(files + at);
        GlobalUnlock(g_record.files);
    }
    setup_forget_levels_from(0);
    if (g_record.mmcpl) WritePrivateProfileString("MMCPL", "Orvanel", nullptr, "CONTROL.INI");
    setup_record_reset();
}

// Entries of the run line are separated by blanks; the one that begins with the install path and
// a '\' goes, with the blank before it (or after it, for the first).
void setup_remove_run_entry(LPCSTR install_path) {
    if (!install_path || !install_path[0]) return;
    char prefix[SETUP_PATH];
    setup_join(prefix, install_path, "");
    AnsiUpper(prefix);
    int plen = lstrlen(prefix);
    HGLOBAL block;
    LPSTR line = look_profile_text("windows", "run", &block);
    if (!line) return;
    BOOL changed = FALSE;
    for (char* p = line; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        char* end = p;
        while (*end && *end != ' ') ++end;
        char save = *end;
        *end = 0;
        char upper[SETUP_PATH];
        lstrcpyn(upper, p, sizeof upper);
        AnsiUpper(upper);
        *end = save;
        if (lstrlen(upper) > plen && !strncmp(upper, prefix, (size_t)plen)) {
            char* from = p > line ? p - 1 : p;
            char* to = p > line ? end : (*end ? end + 1 : end);
            memmove(from, to, strlen(to) + 1);
            p = from;
            changed = TRUE;
            continue;
        }
        p = end;
    }
    if (changed) WriteProfileString("windows", "run", line);
    look_free_text(block);
}

void setup_sound_events(void) {
    static const char* const k_keys[6] = {"OrvEnd",   "OrvKill", "OrvFind",
                                          "OrvStomp", "OrvDone", "OrvStart"};
    for (int i = 0; i < 6; ++i) {
        char value[64];
        LoadString(g_setup.inst, IDS_SOUND_FIRST + (UINT)i, value, sizeof value);
        WriteProfileString("sounds", k_keys[i], value);
    }
}

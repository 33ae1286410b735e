// Storage files in the user directory: the directory is found afresh for every open or create,
// from KVX.INI's USERDIR, else the library's own directory, else the Windows directory, and the
// file's name is a localization string.
#include "ut_private.h"

namespace {

constexpr int k_name_size = 40;
constexpr int k_dir_size = 255;
constexpr int k_path_size = 320;
constexpr WORD k_str_ini = 110, k_str_section = 111, k_str_key = 112;
const char k_test_file[] = "KVXTEST.TMP";

// Adds a trailing backslash when the directory has none and there is room for it.
void end_with_backslash(LPSTR dir, int size) {
    int n = lstrlen(dir);
    if (n > 0 && dir[n - 1] != '\\' && n + 1 < size) {
        dir[n] = '\\';
        dir[n + 1] = 0;
    }
}

// True when a test file can be created in the directory (it is deleted again).
bool writable(LPCSTR dir) {
    char path[k_path_size];
    if (lstrlen(dir) + (int)sizeof k_test_file > (int)sizeof path) return false;
    lstrcpy(path, dir);
    lstrcat(path, k_test_file);
    OFSTRUCT of;
    HFILE h = OpenFile(path, &of, OF_CREATE | OF_READWRITE);
    if (h == HFILE_ERROR) return false;
    _lclose(h);
    OpenFile(path, &of, OF_DELETE | OF_REOPEN);
    return true;
}

// The user directory, with a trailing backslash.
void user_dir(LPSTR out) {
    char lib[k_dir_size + 1];
    int n = GetModuleFileName(w16_self_instance(), lib, sizeof lib);
    int cut = 0;
    for (int i = 0; i < n; ++i)
        if (lib[i] == '\\' || lib[i] == ':') cut = i + 1;
    lib[cut] = 0;
    char ini[k_name_size], section[k_name_size], key[k_name_size];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, k_str_ini), ini, sizeof ini, 0);
    LOGETSTRING(LOSTRING(LOTABLE_OWN, k_str_section), section, sizeof section, 0);
    LOGETSTRING(LOSTRING(LOTABLE_OWN, k_str_key), key, sizeof key, 0);
    GetPrivateProfileString(section, key, lib, out, k_dir_size, ini);
    end_with_backslash(out, k_dir_size);
    if (writable(out)) return;
    lstrcpy(out, lib);
    if (writable(out)) return;
    GetWindowsDirectory(out, k_dir_size);
    end_with_backslash(out, k_dir_size);
}

// The full path of the storage file named by the string id.
void storage_path(LOSTRINGID name, LPSTR out) {
    user_dir(out);
    char file[k_name_size];
    LOGETSTRING(name, file, sizeof file, 0);
    lstrcat(out, file);
}

} // namespace

// Creates (or truncates) a storage file in the user directory, open for reading and writing.
W16EXPORT IOERR UTCREATESTORAGE(IOOBJ* out, LOSTRINGID name) {
    char path[k_path_size];
    storage_path(name, path);
    return IOCREATE(out, IOSPEC_ANSIPATH, path, IOFLAG_READ | IOFLAG_WRITE) == 0 ? 0 : -1;
}

// Opens a storage file of the user directory for reading and writing.
W16EXPORT IOERR UTOPENSTORAGE(IOOBJ* out, WORD table, WORD id) {
    char path[k_path_size];
    storage_path(LOSTRING(table, id), path);
    return IOOPEN(out, IOSPEC_ANSIPATH, path, IOFLAG_READ | IOFLAG_WRITE) == 0 ? 0 : -2;
}

// DOSCLEAN.EXE: the DOS program that finishes a removal while Windows is not running. It deletes
// what stayed in use under Windows (REMORV itself, its language library, the Gatrix program),
// removes the installation directory when it is empty, deletes the file-usage history at the
// root of C: and finally its own file. Argument 1 is the Windows directory, argument 2 the
// installation directory. No step stops it; the exit code is 0 when its own file was deleted,
// else 255.
#include <w16/dos.h>

namespace {

// The three path buffers of the program.
const int k_path = 256;

// Copies text into a path buffer, cut at the buffer's end.
void set_path(char* out, const char* text) {
    lstrcpyn(out, text, k_path);
}

// Appends text to a path buffer, cut at the buffer's end.
void add_path(char* out, const char* text) {
    int n = lstrlen(out);
    lstrcpyn(out + n, text, k_path - n);
}

// The directory followed by '\' unless it ends with one.
void with_backslash(char* out, const char* dir) {
    set_path(out, dir);
    int n = lstrlen(out);
    if (n == 0 || out[n - 1] != '\\') add_path(out, "\\");
}

} // namespace

// With fewer than two arguments nothing is done (REMORV always passes both).
extern "C" int DosMain(int argc, char** argv) {
    if (argc < 3) return 255;
    const char* windows = argv[1];
    const char* install = argv[2];
    char w[k_path], dir[k_path], file[k_path];
    DosSetCurDir(windows);
    with_backslash(w, windows);
    set_path(file, w);
    add_path(file, "remorv.exe");
    DosDelete(file);
    set_path(file, w);
    add_path(file, "orv3intl.dll");
    DosDelete(file);
    with_backslash(file, install);
    add_path(file, "PMGATRIX.EXE");
    DosDelete(file);
    set_path(dir, install);
    int n = lstrlen(dir);
    if (n > 0 && dir[n - 1] == '\\') dir[n - 1] = 0;
    DosRmDir(dir);
    DosSetFileAttr("c:\\kavtrail.log", DOSATTR_NORMAL);
    DosDelete("c:\\kavtrail.log");
    DosSetCurDir(windows);
    set_path(file, w);
    add_path(file, "dosclean.exe");
    return DosDelete(file) == 0 ? 0 : 255;
}

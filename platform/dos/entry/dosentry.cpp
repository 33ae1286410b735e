// The entry of a DOS program built with KIND dos: it maps the drives and current directories the
// ending Windows session handed over (or, run alone, the W16_ROOT and W16_DRIVE_x settings), runs
// the program's DosMain, and exits with the low byte of its result, as DOS keeps an exit code.
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>

int main(int argc, char** argv) {
    W16SESSIONOPTS opts{nullptr, 1};
    if (w16_session_begin(&opts) != 0) return 255;
    int rc = DosMain(argc, argv);
    w16_session_end();
    return rc & 0xFF;
}

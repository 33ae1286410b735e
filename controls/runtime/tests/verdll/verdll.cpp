// BVVER2.DLL: a module of file version 2.0.0.0 for the version tests. Its LibMain leaves the
// file C:\BVVER2.RAN behind, so a test sees whether reading its version ran its start-up code.
#include <cstdio>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/verinfo.h>

namespace {

int ver_libmain(HINSTANCE, WORD, WORD, LPSTR) {
    if (FILE* f = fopen((w16_drive_root('C') + "/BVVER2.RAN").c_str(), "w")) fclose(f);
    return 1;
}

} // namespace

W16_MODULE_DEF = {"BVVER2", nullptr, nullptr, nullptr, ver_libmain, nullptr, nullptr, 0};
W16_VERSION_RESOURCE(2, 0, 0, 0, "2.00", VFT_DLL);

// W16DEMO.EXE: a small program module that loads W16TEST.DLL by the Windows search order, calls
// an export by ordinal and one by name, and prints what it did.
#include <cstdio>
#include <w16/kernel.h>
#include <w16/module.h>

namespace {

typedef int (*ADDPROC)(int, int);
typedef int (*NAMEPROC)(LPSTR, int);

int demo_main(HINSTANCE self, HINSTANCE, LPSTR cmdline, int) {
    char path[128];
    GetModuleFileName(self, path, sizeof path);
    printf("W16DEMO: running as %s, command line \"%s\"\n", path, cmdline);
    HINSTANCE lib = LoadLibrary("W16TEST.DLL");
    if (lib <= 32) {
        printf("W16DEMO: LoadLibrary(\"W16TEST.DLL\") failed with %u\n", lib);
        return 1;
    }
    auto add = reinterpret_cast<ADDPROC>(GetProcAddress(lib, MAKEINTRESOURCE(1)));
    auto name = reinterpret_cast<NAMEPROC>(GetProcAddress(lib, "TestName"));
    if (!add || !name) {
        printf("W16DEMO: an export of W16TEST.DLL is missing\n");
        return 1;
    }
    char file[128];
    int len = name(file, sizeof file);
    printf("W16DEMO: loaded %s (instance 0x%04X, usage %d)\n", file, lib, GetModuleUsage(lib));
    printf("W16DEMO: ordinal 1 (TESTADD) says 2 + 3 = %d\n", add(2, 3));
    printf("W16DEMO: its string 1 has %d characters\n", len);
    FreeLibrary(lib);
    printf("W16DEMO: freed it; GetModuleHandle(\"W16TEST\") = 0x%04X\n",
           GetModuleHandle("W16TEST"));
    fflush(stdout);
    return 0;
}

} // namespace

W16_MODULE_DEF = {"W16DEMO", nullptr, nullptr, nullptr, nullptr, nullptr, demo_main, 0};

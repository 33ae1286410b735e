// W16TEST.DLL: a module that exists for the kernel tests and the demo. It exports by name and by
// ordinal, owns a string table and a local heap of its own, and logs LibMain and WEP to the host
// file named by W16TEST_LOG so that a test can see their order after the module is gone.
#include <cstdio>
#include <cstdlib>
#include <w16/kernel.h>
#include <w16/module.h>

namespace {

void log_event(const char* what, int value) {
    const char* path = getenv("W16TEST_LOG");
    if (!path) return;
    if (FILE* f = fopen(path, "a")) {
        fprintf(f, "%s %d\n", what, value);
        fclose(f);
    }
}

int test_libmain(HINSTANCE, WORD, WORD heap, LPSTR) {
    log_event("LibMain", heap);
    return getenv("W16TEST_REFUSE") ? 0 : 1;
}

int test_wep(int kind) {
    log_event("WEP", kind);
    return 1;
}

} // namespace

extern "C" {
W16EXPORT int TESTADD(int a, int b) {
    return a + b;
}

// Copies the module's file name and answers the length of its string 1.
W16EXPORT int TESTNAME(LPSTR out, int size) {
    char s[64];
    GetModuleFileName(w16_self_instance(), out, size);
    return LoadString(w16_self_instance(), 1, s, sizeof s);
}

W16EXPORT HLOCAL TESTLOCALALLOC(UINT size) {
    return LocalAlloc(LMEM_MOVEABLE, size);
}
W16EXPORT UINT TESTLOCALSIZE(HLOCAL h) {
    return LocalSize(h);
}
W16EXPORT HLOCAL TESTLOCALFREE(HLOCAL h) {
    return LocalFree(h);
}
// Exported by name only, and never in the ordinal table.
W16EXPORT int TESTUNLISTED(void) {
    return 42;
}
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {1, "TESTADD", W16_PROC(TESTADD)},
    {2, "TESTNAME", W16_PROC(TESTNAME)},
    {3, "TESTLOCALALLOC", W16_PROC(TESTLOCALALLOC)},
    {4, "TESTLOCALSIZE", W16_PROC(TESTLOCALSIZE)},
    {5, "TESTLOCALFREE", W16_PROC(TESTLOCALFREE)},
    {0, nullptr, nullptr},
};
const W16STRINGRES k_strings[] = {
    {1, "Test library"},
    {2, "Second string"},
    {0, nullptr},
};
} // namespace

W16_MODULE_DEF = {"W16TEST",    k_ordinals, k_strings, nullptr,
                  test_libmain, test_wep,   nullptr,   0x2000};

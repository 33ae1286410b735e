// A stand-in of CTL3DV2 for the tests of KV89LO: it counts registrations in host environment
// values, which outlive the module, so a test can see that the library was let go properly.
#include <cstdio>
#include <cstdlib>
#include <w16/w16.h>

namespace {
// Adds one to the host environment value name.
void bump(const char* name) {
    const char* v = getenv(name);
    char buf[16];
    snprintf(buf, sizeof buf, "%d", (v ? atoi(v) : 0) + 1);
    setenv(name, buf, 1);
}
} // namespace

W16EXPORT BOOL Ctl3dRegister(HINSTANCE) {
    bump("CTL3D_REGISTERED");
    return TRUE;
}
W16EXPORT BOOL Ctl3dUnregister(HINSTANCE) {
    bump("CTL3D_UNREGISTERED");
    return TRUE;
}
#ifndef CTL3D_PARTIAL
W16EXPORT BOOL Ctl3dSubclassDlgEx(HWND, DWORD) {
    return TRUE;
}
#endif

namespace {
const W16ORDINAL k_ordinals[] = {{0, nullptr, nullptr}};
}
W16_MODULE_DEF = {"CTL3DV2", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

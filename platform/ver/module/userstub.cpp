// USER.EXE: the stand-in of the system's USER module file in the system directory, which programs
// read only for its version (setup programs tell Windows 3.x from the 4.x shell by its product
// version). It carries the version of its compile definitions USER_MS_HI ... USER_PRODUCT, or
// none without USER_PRODUCT; run as a program it ends at once.
#include <w16/module.h>
#include <w16/ver.h>
#include <w16/impl/verinfo.h>

namespace {
int user_main(HINSTANCE, HINSTANCE, LPSTR, int) {
    return 0;
}
} // namespace

#ifdef USER_PRODUCT
W16_VERSION_RESOURCE(USER_MS_HI, USER_MS_LO, USER_LS_HI, USER_LS_LO, USER_PRODUCT, VFT_APP);
#endif

W16_MODULE_DEF = {"USER", nullptr, nullptr, nullptr, nullptr, nullptr, user_main, 0};

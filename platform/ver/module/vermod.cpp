// VER.DLL: the version library as a module of its own (module "VER"), exporting the three calls
// by their upper-case names over w16's VER family. One source serves every build of it: the
// version it carries comes from the compile definitions VER_MS_HI, VER_MS_LO, VER_LS_HI, VER_LS_LO
// and VER_PRODUCT.
#include <w16/module.h>
#include <w16/ver.h>
#include <w16/impl/verinfo.h>

W16EXPORT DWORD GETFILEVERSIONINFOSIZE(LPCSTR file, DWORD* handle) {
    return GetFileVersionInfoSize(file, handle);
}

W16EXPORT BOOL GETFILEVERSIONINFO(LPCSTR file, DWORD handle, DWORD len, void* data) {
    return GetFileVersionInfo(file, handle, len, data);
}

W16EXPORT BOOL VERQUERYVALUE(const void* block, LPCSTR path, void** value, UINT* len) {
    return VerQueryValue(block, path, value, len);
}

W16_VERSION_RESOURCE(VER_MS_HI, VER_MS_LO, VER_LS_HI, VER_LS_LO, VER_PRODUCT, VFT_DLL);

namespace {
const W16ORDINAL k_ordinals[] = {
    {6, "GETFILEVERSIONINFOSIZE", W16_PROC(GETFILEVERSIONINFOSIZE)},
    {7, "GETFILEVERSIONINFO", W16_PROC(GETFILEVERSIONINFO)},
    {11, "VERQUERYVALUE", W16_PROC(VERQUERYVALUE)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"VER", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

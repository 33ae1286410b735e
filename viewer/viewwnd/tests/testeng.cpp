// A display engine for the registry tests. Its answers follow its own file name, so one build
// copied under several names stands for several engines:
//   KD89MANY.DLL  12 type entries, entry i serving section type i of file class 1
//   KD89ZERO.DLL  a type count of 0, its one entry serving section type 9 of class 1
//   KD89<x>.DLL   one entry serving section type x - 'A' of class 1
// It counts its load and unload notes in a profile of the test session (TESTENG.INI).
#include <w16/w16.h>
#include <kvdeproto.h>

namespace {

// The file name part of this module's file.
void own_name(char* out, int size) {
    char path[160];
    int n = GetModuleFileName(w16_self_instance(), path, sizeof path);
    int cut = 0;
    for (int i = 0; i < n; ++i)
        if (path[i] == '\\' || path[i] == ':') cut = i + 1;
    lstrcpyn(out, path + cut, size);
}

// Adds one to a counter of the profile, keyed by this module's file name.
void count(LPCSTR section) {
    char name[20];
    own_name(name, sizeof name);
    UINT n = GetPrivateProfileInt(section, name, 0, "TESTENG.INI");
    char buf[12];
    wsprintf(buf, "%u", n + 1);
    WritePrivateProfileString(section, name, buf, "TESTENG.INI");
}

// The answer to one query for a type-entry index.
LONG_PTR query(WORD q, WORD index) {
    char name[20];
    own_name(name, sizeof name);
    bool many = lstrcmpi(name, "KD89MANY.DLL") == 0;
    bool zero = lstrcmpi(name, "KD89ZERO.DLL") == 0;
    WORD type = many ? index : zero ? 9 : (WORD)(name[4] - 'A');
    switch (q) {
    case DEINFO_LEVEL: return DE_PROTOCOL_LEVEL;
    case DEINFO_TYPECOUNT: return many ? 12 : zero ? 0 : 1;
    case DEINFO_TYPEKEY: return MAKELONG(type, VWCLASS_FILTER);
    case DEINFO_CAPS: return DECAPS_COPY;
    case DEINFO_7: return 100 + index;
    case DEINFO_KINDNAME: return MAKELONG(DEKIND_DOCUMENT, 1);
    default: return 0;
    }
}

} // namespace

W16EXPORT LONG_PTR DEPROC(WORD msg, WORD wparam, LPARAM, LPVOID block) {
    switch (msg) {
    case DEM_GETINFO: return query(wparam, block ? *(WORD*)block : 0);
    case DEM_ENGINELOADED: count("loaded"); return 0;
    case DEM_ENGINEUNLOADED: count("unloaded"); return 0;
    default: return 0;
    }
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"TESTENG", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

// Resources: the string tables and other resources a module declares as C++ tables in its module
// definition, found by LoadString and FindResource as Windows found them in the module file.
#include <cstring>
#include "kernel_private.h"

namespace {

bool same_id(LPCSTR a, LPCSTR b) {
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b))
        return IS_INTRESOURCE(a) && IS_INTRESOURCE(b) &&
               LOWORD((uintptr_t)a) == LOWORD((uintptr_t)b);
    // "#123" names the integer id 123, as in Windows.
    return w16_ansi_compare_nocase(a, b) == 0;
}

LPCSTR parse_id(LPCSTR s) {
    if (!IS_INTRESOURCE(s) && s[0] == '#') {
        unsigned v = 0;
        for (const char* p = s + 1; *p >= '0' && *p <= '9'; ++p) v = v * 10 + (unsigned)(*p - '0');
        return MAKEINTRESOURCE(v);
    }
    return s;
}

} // namespace

// Copies string id of the module's string table; answers its length, 0 when there is none.
W16EXPORT int LoadString(HINSTANCE h, UINT id, LPSTR out, int size) {
    const W16MODULEDEF* def = w16_module_def_of(h);
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!def || !def->strings) return 0;
    for (const W16STRINGRES* s = def->strings; s->text; ++s) {
        if (s->id != id) continue;
        int n = (int)strlen(s->text);
        if (n > size - 1) n = size - 1;
        memcpy(out, s->text, (size_t)n);
        out[n] = 0;
        return n;
    }
    return 0;
}

// The resource handle is its 1-based index in the module's resource table.
W16EXPORT HRSRC FindResource(HINSTANCE h, LPCSTR name, LPCSTR type) {
    const W16MODULEDEF* def = w16_module_def_of(h);
    if (!def || !def->resources || !name || !type) return 0;
    name = parse_id(name);
    type = parse_id(type);
    for (UINT i = 0; def->resources[i].type; ++i) {
        const W16RESOURCE& r = def->resources[i];
        if (same_id(r.type, type) && same_id(r.name, name)) return (HRSRC)(i + 1);
    }
    return 0;
}

W16EXPORT HGLOBAL LoadResource(HINSTANCE h, HRSRC r) {
    const W16MODULEDEF* def = w16_module_def_of(h);
    if (!def || !def->resources || !r) return 0;
    for (UINT i = 0; def->resources[i].type; ++i)
        if (i + 1 == r) return w16_global_borrow(def->resources[i].data, def->resources[i].size);
    return 0;
}

W16EXPORT LPVOID LockResource(HGLOBAL h) {
    return GlobalLock(h);
}

W16EXPORT BOOL FreeResource(HGLOBAL h) {
    return GlobalFree(h) != 0;
}

W16EXPORT DWORD SizeofResource(HINSTANCE h, HRSRC r) {
    const W16MODULEDEF* def = w16_module_def_of(h);
    if (!def || !def->resources || !r) return 0;
    for (UINT i = 0; def->resources[i].type; ++i)
        if (i + 1 == r) return def->resources[i].size;
    return 0;
}

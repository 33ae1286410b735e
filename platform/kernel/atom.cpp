// Atoms: the session's global atom table (shared by every task, as DDE needs it) and the local
// atom table (one for the session too); names compare without regard to case, integer atoms stand
// for themselves, and each string atom counts its references.
#include <map>
#include <vector>
#include "kernel_private.h"

namespace {

struct AtomEntry {
    std::string name;
    int refs = 0;
};

struct AtomTable {
    std::vector<AtomEntry> entries; // atom = 0xC000 + index; an empty name marks a free slot
};

AtomTable& global_table() {
    static auto* t = new AtomTable;
    return *t;
}

AtomTable& local_table() {
    static auto* t = new AtomTable;
    return *t;
}

// "#123" and integer resources name integer atoms.
bool integer_atom(LPCSTR name, ATOM* out) {
    if (IS_INTRESOURCE(name)) {
        *out = LOWORD((uintptr_t)name);
        return *out != 0 && *out < 0xC000;
    }
    if (name[0] != '#') return false;
    unsigned v = 0;
    const char* p = name + 1;
    if (!*p) return false;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9' || v > 0xFFFF) return false;
        v = v * 10 + (unsigned)(*p - '0');
    }
    *out = (ATOM)v;
    return v != 0 && v < 0xC000;
}

ATOM find(AtomTable& t, LPCSTR name) {
    ATOM a;
    if (!name) return 0;
    if (integer_atom(name, &a)) return a;
    for (size_t i = 0; i < t.entries.size(); ++i)
        if (t.entries[i].refs > 0 && w16_ansi_compare_nocase(t.entries[i].name.c_str(), name) == 0)
            return (ATOM)(0xC000 + i);
    return 0;
}

ATOM add(AtomTable& t, LPCSTR name) {
    ATOM a;
    if (!name) return 0;
    if (integer_atom(name, &a)) return a;
    if (!*name || lstrlen(name) > 255) return 0;
    a = find(t, name);
    if (a) {
        ++t.entries[a - 0xC000].refs;
        return a;
    }
    for (size_t i = 0; i < t.entries.size(); ++i)
        if (t.entries[i].refs == 0) {
            t.entries[i] = AtomEntry{name, 1};
            return (ATOM)(0xC000 + i);
        }
    if (t.entries.size() >= 0x3FFF) return 0;
    t.entries.push_back(AtomEntry{name, 1});
    return (ATOM)(0xC000 + t.entries.size() - 1);
}

ATOM remove(AtomTable& t, ATOM a) {
    if (a < 0xC000) return 0;
    size_t i = a - 0xC000u;
    if (i >= t.entries.size() || t.entries[i].refs == 0) return a;
    if (--t.entries[i].refs == 0) t.entries[i].name.clear();
    return 0;
}

UINT name_of(AtomTable& t, ATOM a, LPSTR out, int size) {
    if (!out || size <= 0) return 0;
    std::string n;
    if (a == 0) return 0;
    if (a < 0xC000) {
        n = "#" + std::to_string(a);
    } else {
        size_t i = a - 0xC000u;
        if (i >= t.entries.size() || t.entries[i].refs == 0) return 0;
        n = t.entries[i].name;
    }
    lstrcpyn(out, n.c_str(), size);
    return (UINT)lstrlen(out);
}

} // namespace

W16EXPORT ATOM GlobalAddAtom(LPCSTR name) {
    return add(global_table(), name);
}
W16EXPORT ATOM GlobalFindAtom(LPCSTR name) {
    return find(global_table(), name);
}
W16EXPORT ATOM GlobalDeleteAtom(ATOM atom) {
    return remove(global_table(), atom);
}
W16EXPORT UINT GlobalGetAtomName(ATOM atom, LPSTR out, int size) {
    return name_of(global_table(), atom, out, size);
}
// Local atoms: one table for the session here, where Windows had one per data segment.
W16EXPORT ATOM AddAtom(LPCSTR name) {
    return add(local_table(), name);
}
W16EXPORT ATOM FindAtom(LPCSTR name) {
    return find(local_table(), name);
}
W16EXPORT ATOM DeleteAtom(ATOM atom) {
    return remove(local_table(), atom);
}
W16EXPORT UINT GetAtomName(ATOM atom, LPSTR out, int size) {
    return name_of(local_table(), atom, out, size);
}
W16EXPORT BOOL InitAtomTable(int) {
    return TRUE;
}

// Lists: a growable array of fixed-size elements in one moveable, shareable global block, with
// element access by index. The block starts with the list header that list files also carry.
#include <kvbytes.h>
#include "ut_list.h"

namespace {

constexpr UINT k_list_flags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
// The largest block global memory hands out.
constexpr unsigned long long k_block_max = 0x00FF0000;

// Locks the list and reads its header; null when the handle is not a list.
BYTE* list_lock(LSLIST list, UTLISTHDR* h) {
    BYTE* p = list ? (BYTE*)GlobalLock(list) : nullptr;
    if (p) ut_list_get(p, h);
    return p;
}

} // namespace

void ut_list_get(const BYTE* p, UTLISTHDR* h) {
    h->name = kv_get32(p);
    h->count = kv_get32(p + 4);
    h->capacity = kv_get32(p + 8);
    h->dirty = kv_get16(p + 12);
    h->element_size = kv_get32(p + 14);
}

void ut_list_put(BYTE* p, const UTLISTHDR* h) {
    kv_put32(p, h->name);
    kv_put32(p + 4, h->count);
    kv_put32(p + 8, h->capacity);
    kv_put16(p + 12, h->dirty);
    kv_put32(p + 14, h->element_size);
}

DWORD ut_list_bytes(DWORD capacity, DWORD element_size) {
    unsigned long long n = UT_LIST_ELEMENTS + (unsigned long long)capacity * element_size;
    return n > k_block_max ? 0 : (DWORD)n;
}

// Makes an empty list with room for ten elements.
W16EXPORT LSERR LSCREATELIST(LOSTRINGID name, DWORD, DWORD element_size, LSLIST* out) {
    *out = 0;
    DWORD bytes = ut_list_bytes(UT_LIST_GROWTH, element_size);
    HGLOBAL h = bytes ? GlobalAlloc(k_list_flags, bytes) : 0;
    BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return LSERR_NOMEMORY;
    }
    UTLISTHDR hdr = {name, 0, UT_LIST_GROWTH, 0, element_size};
    ut_list_put(p, &hdr);
    GlobalUnlock(h);
    *out = h;
    return 0;
}

// Appends a copy of the element, growing the block by ten elements when it is full. When the
// block cannot grow the list is left as it was and the answer is LSERR_NOMEMORY.
W16EXPORT LSERR LSADDELEMENT(LSLIST* list, LPCVOID element) {
    UTLISTHDR h;
    BYTE* p = list_lock(*list, &h);
    if (!p) return LSERR_NOMEMORY;
    if (h.count >= h.capacity) {
        DWORD grown = h.capacity + UT_LIST_GROWTH;
        DWORD bytes = grown > h.capacity ? ut_list_bytes(grown, h.element_size) : 0;
        GlobalUnlock(*list);
        HGLOBAL n = bytes ? GlobalReAlloc(*list, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT) : 0;
        if (!n) return LSERR_NOMEMORY;
        *list = n;
        p = (BYTE*)GlobalLock(n);
        if (!p) return LSERR_NOMEMORY;
        h.capacity = grown;
    }
    hmemcpy(p + UT_LIST_ELEMENTS + (unsigned long long)h.count * h.element_size, element,
            h.element_size);
    ++h.count;
    h.dirty = 1;
    ut_list_put(p, &h);
    GlobalUnlock(*list);
    return 0;
}

// Empties the list; it keeps its room and counts as changed.
W16EXPORT LSERR LSCLEARLIST(LSLIST list) {
    UTLISTHDR h;
    BYTE* p = list_lock(list, &h);
    if (!p) return LSERR_NOMEMORY;
    h.count = 0;
    h.dirty = 1;
    ut_list_put(p, &h);
    GlobalUnlock(list);
    return 0;
}

W16EXPORT LSERR LSGETLISTCOUNT(LSLIST list, LPDWORD count) {
    UTLISTHDR h{};
    if (list_lock(list, &h)) GlobalUnlock(list);
    *count = h.count;
    return 0;
}

W16EXPORT LSERR LSGETLISTELEMENTSIZE(LSLIST list, LPDWORD size) {
    UTLISTHDR h{};
    if (list_lock(list, &h)) GlobalUnlock(list);
    *size = h.element_size;
    return 0;
}

// Copies element index out of the list.
W16EXPORT LSERR LSGETELEMENTBYINDEX(LSLIST list, DWORD index, LPVOID out) {
    UTLISTHDR h;
    BYTE* p = list_lock(list, &h);
    if (!p) return LSERR_RANGE;
    LSERR r = LSERR_RANGE;
    if (index < h.count) {
        hmemcpy(out, p + UT_LIST_ELEMENTS + (unsigned long long)index * h.element_size,
                h.element_size);
        r = 0;
    }
    GlobalUnlock(list);
    return r;
}

// Answers a pointer to element index inside the list, which stays locked until the matching
// LSUNLOCKELEMENTBYINDEX.
W16EXPORT LSERR LSLOCKELEMENTBYINDEX(LSLIST list, DWORD index, LPVOID* out) {
    UTLISTHDR h;
    *out = nullptr;
    BYTE* p = list_lock(list, &h);
    if (!p) return LSERR_RANGE;
    if (index >= h.count) {
        GlobalUnlock(list);
        return LSERR_RANGE;
    }
    *out = p + UT_LIST_ELEMENTS + (unsigned long long)index * h.element_size;
    return 0;
}

// Releases the lock taken by LSLOCKELEMENTBYINDEX for the same index.
W16EXPORT LSERR LSUNLOCKELEMENTBYINDEX(LSLIST list, DWORD index) {
    UTLISTHDR h;
    if (!list_lock(list, &h)) return LSERR_RANGE;
    GlobalUnlock(list);
    if (index >= h.count) return LSERR_RANGE;
    GlobalUnlock(list);
    return 0;
}

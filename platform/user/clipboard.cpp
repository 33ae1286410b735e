// The session's one clipboard: opening by a window, emptying (WM_DESTROYCLIPBOARD to the old
// owner, the old data freed), data by format with delayed rendering, registered formats as
// atoms, and a reading for the test API.
#include <vector>
#include "user_private.h"
#include <w16/gdi.h>
#include <w16/impl/testapi.h>

namespace {

struct ClipState {
    bool open = false;
    HWND open_by = 0;
    HWND owner = 0;
    std::vector<std::pair<UINT, HANDLE>> data; // in the order they were set
};

ClipState& cs() {
    static ClipState* s = new ClipState;
    return *s;
}

// Frees what the clipboard holds in a format: GDI objects, or a global block; a metafile picture's
// block takes its metafile with it, as Windows does.
void free_data(UINT format, HANDLE h) {
    if (!h) return;
    if ((format == CF_METAFILEPICT || format == CF_DSPMETAFILEPICT) &&
        GlobalSize(h) >= sizeof(METAFILEPICT)) {
        if (auto* mfp = (const METAFILEPICT*)GlobalLock(h)) {
            if (mfp->hMF) DeleteMetaFile(mfp->hMF);
            GlobalUnlock(h);
        }
    }
    if (format == CF_BITMAP || format == CF_PALETTE || format == CF_DSPBITMAP ||
        (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST)) {
        DeleteObject(h);
        return;
    }
    if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) return;
    GlobalFree(h);
}

std::pair<UINT, HANDLE>* find(UINT format) {
    for (auto& e : cs().data)
        if (e.first == format) return &e;
    return nullptr;
}

} // namespace

void user_clipboard_session_end() {
    for (auto& e : cs().data) free_data(e.first, e.second);
    cs() = ClipState{};
}

W16EXPORT BOOL OpenClipboard(HWND hwnd) {
    ClipState& s = cs();
    if (s.open) return FALSE;
    s.open = true;
    s.open_by = hwnd;
    return TRUE;
}

W16EXPORT BOOL CloseClipboard(void) {
    ClipState& s = cs();
    if (!s.open) return FALSE;
    s.open = false;
    s.open_by = 0;
    return TRUE;
}

// Frees the data and tells the old owner; the window that opened the clipboard owns it now.
W16EXPORT BOOL EmptyClipboard(void) {
    ClipState& s = cs();
    if (!s.open) return FALSE;
    if (s.owner && IsWindow(s.owner)) SendMessage(s.owner, WM_DESTROYCLIPBOARD, 0, 0);
    for (auto& e : s.data) free_data(e.first, e.second);
    s.data.clear();
    s.owner = s.open_by;
    return TRUE;
}

W16EXPORT HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipState& s = cs();
    if (!s.open || !format) return 0;
    if (auto* e = find(format)) {
        if (e->second != data) free_data(format, e->second);
        e->second = data;
    } else {
        s.data.push_back({format, data});
    }
    return data;
}

// The data of the format; delayed data is asked of the owner first.
W16EXPORT HANDLE GetClipboardData(UINT format) {
    ClipState& s = cs();
    if (!s.open) return 0;
    auto* e = find(format);
    if (!e) return 0;
    if (!e->second && s.owner && IsWindow(s.owner)) {
        SendMessage(s.owner, WM_RENDERFORMAT, format, 0);
        e = find(format);
    }
    return e ? e->second : 0;
}

W16EXPORT BOOL IsClipboardFormatAvailable(UINT format) {
    return find(format) != nullptr;
}

W16EXPORT int CountClipboardFormats(void) {
    return (int)cs().data.size();
}

W16EXPORT UINT EnumClipboardFormats(UINT format) {
    ClipState& s = cs();
    if (!s.open) return 0;
    if (!format) return s.data.empty() ? 0 : s.data.front().first;
    for (size_t i = 0; i + 1 < s.data.size(); ++i)
        if (s.data[i].first == format) return s.data[i + 1].first;
    return 0;
}

W16EXPORT UINT RegisterClipboardFormat(LPCSTR name) {
    return RegisterWindowMessage(name);
}

W16EXPORT int GetClipboardFormatName(UINT format, LPSTR out, int size) {
    if (format < 0xC000) return 0;
    return (int)GlobalGetAtomName((ATOM)format, out, size);
}

W16EXPORT HWND GetClipboardOwner(void) {
    return IsWindow(cs().owner) ? cs().owner : 0;
}

W16EXPORT HWND GetOpenClipboardWindow(void) {
    return cs().open ? cs().open_by : 0;
}

// The CF_TEXT the clipboard holds, "" when it holds none.
W16API std::string w16_test_clipboard_text(void) {
    auto* e = find(CF_TEXT);
    if (!e || !e->second) return "";
    const char* p = (const char*)GlobalLock(e->second);
    DWORD size = GlobalSize(e->second);
    std::string s;
    for (DWORD i = 0; p && i < size && p[i]; ++i) s += p[i];
    GlobalUnlock(e->second);
    return s;
}

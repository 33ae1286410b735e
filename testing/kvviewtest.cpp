// The view-window test fixture: the library directory and the host, the notes, and the input,
// picture, position and find helpers its tests share.
#include "kvviewtest.h"
#include <w16/impl/gdi_impl.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>
#include <kvview.h>
#include "w16test.h"

namespace fs = std::filesystem;

// Drives one view window for each test through a host that the whole suite shares. load copies the
// modules and loads the library once, SetUp and TearDown create and destroy the window around a
// test, and unload lets the library go at the end. In between, view opens a document, the input
// helpers post keys and clicks and pump messages, and the notes that come back are collected for
// last to search.
KvxHost ViewTest::host;

void ViewTest::load(const char* dir, std::initializer_list<const char*> bin,
                    std::initializer_list<const char*> test_bin) {
    fs::path d = fs::path(w16test_root()) / dir;
    fs::create_directories(d);
    for (const char* f : bin)
        fs::copy_file(w16test_bin(f), d / f, fs::copy_options::overwrite_existing);
    for (const char* f : test_bin)
        fs::copy_file(w16test_test_bin(f), d / f, fs::copy_options::overwrite_existing);
    std::string why;
    // A failed ASSERT only returns from load, so the caller goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(kvxhost_load(&host, w16_self_instance(), std::string("C:\\") + dir, &why)) << why;
}

void ViewTest::unload() {
    kvxhost_unload(&host);
}

void ViewTest::SetUp() {
    // Set before the window is created, so notes sent during creation are caught too. A note is
    // recorded before answer runs, so answer already finds it in notes.
    host.notify = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        notes.push_back({m, w, l});
        return answer ? answer(m, w, l) : 0;
    };
    ASSERT_TRUE(kvxhost_create(&host, width, height));
}

void ViewTest::TearDown() {
    kvxhost_destroy(&host);
    // The host outlives the fixture, and the callback holds this test's this pointer. It is
    // cleared after the window is destroyed, so notes sent on the way out still reach a live
    // fixture.
    host.notify = nullptr;
}

void ViewTest::view(const std::string& script, WORD type) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // host opens it. Binary mode keeps the script's bytes unchanged.
    std::ofstream(fs::path(w16test_root()) / "VIEWTEST.SCR", std::ios::binary) << script;
    bool open = false;
    ASSERT_EQ(kvxhost_view(&host, "C:\\VIEWTEST.SCR", type, &open), 0);
    ASSERT_TRUE(open);
    ASSERT_TRUE(kvxhost_read_ahead(&host, 600000));
    SetFocus(host.view);
    pump();
}

LRESULT ViewTest::set_option(WORD id, DWORD value) {
    // The record points at the parameter itself, which lives until SendMessage has returned.
    VWOPTIONREC o = {sizeof o, 0, VWOPTID(id), VWOPTREC_WINDOW, &value};
    return SendMessage(host.view, VWM_SETOPTION, 0, (LPARAM)&o);
}

HWND ViewTest::display() {
    return GetDlgItem(host.view, 4);
}

void ViewTest::pump() {
    kvxhost_pump();
}

void ViewTest::key(UINT vk, bool shift) {
    if (shift) w16_test_key(VK_SHIFT, TRUE);
    w16_test_press(vk);
    if (shift) w16_test_key(VK_SHIFT, FALSE);
    pump();
}

void ViewTest::mouse(UINT msg, int x, int y) {
    w16_test_mouse(msg, x, y);
    pump();
}

void ViewTest::double_click(int x, int y) {
    w16_test_advance(1000);
    // The clock is not advanced between the two clicks, so they can count as a pair.
    for (int i = 0; i < 2; ++i) {
        mouse(WM_LBUTTONDOWN, x, y);
        mouse(WM_LBUTTONUP, x, y);
    }
}

std::vector<uint32_t> ViewTest::pixels() {
    pump();
    // UpdateWindow paints at once whatever is still marked invalid, so the pixels read next are
    // current.
    UpdateWindow(display());
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    w16_test_window_pixels(display(), &px, &w, &h);
    return px;
}

std::vector<uint32_t> ViewTest::repainted() {
    // The whole window is invalidated and erased, so comparing this picture with an earlier
    // pixels() shows what partial drawing left wrong.
    InvalidateRect(display(), nullptr, TRUE);
    return pixels();
}

LRESULT ViewTest::query(DWORD kind, DWORD pos, DWORD* out) {
    VWQUERYPOS q = {sizeof q, 0, kind, pos, 0};
    LRESULT r = SendMessage(host.view, VWM_QUERYPOSITION, 0, (LPARAM)&q);
    if (out) *out = q.result;
    return r;
}

// The message's return value is dropped here; a test that must tell a failure from position 0
// calls query.
DWORD ViewTest::at(DWORD kind) {
    DWORD p = 0;
    query(kind, 0, &p);
    return p;
}

LRESULT ViewTest::select(DWORD start, DWORD end) {
    VWSELECTREC s = {sizeof s, 0, start, end};
    return SendMessage(host.view, VWM_SETSELECTION, 0, (LPARAM)&s);
}

LRESULT ViewTest::find(const std::string& text, WORD from_top, WORD direction, WORD mode) {
    VWFINDREC f;
    memset(&f, 0, sizeof f);
    f.size = sizeof f;
    memcpy(f.text, text.data(), text.size() < sizeof f.text ? text.size() : sizeof f.text);
    f.length = (WORD)text.size();
    f.case_mode = mode;
    f.from_top = from_top;
    f.direction = direction;
    return SendMessage(host.view, VWM_FIND, 0, (LPARAM)&f);
}

LPARAM ViewTest::last(UINT msg) {
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
        if (it->msg == msg) return it->lp;
    return -1;
}

int view_differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    // Each unequal pair adds one, then the surplus length is added: sizes 100 and 90 with 3
    // unequal pixels give 13.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n + (int)(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

VWPRINTREC view_print_request(const char* port) {
    VWPRINTREC r;
    // Fields not set below stay zero; lstrcpyn cuts a long name and still ends it with a null.
    memset(&r, 0, sizeof r);
    r.size = sizeof r;
    r.flags = VWPR_NAMES | VWPR_HEADER;
    lstrcpyn(r.device, "W16 Page Printer", sizeof r.device);
    lstrcpyn(r.driver, W16_PRINTER_DRIVER, sizeof r.driver);
    lstrcpyn(r.port, port, sizeof r.port);
    return r;
}

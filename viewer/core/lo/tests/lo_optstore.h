// A small option store for the tests of KV89LO's menus and dialogs: the view window's option
// routines over a map, word-sized options read and written as words, every write logged; and
// the dialog tests' parent window and user actions.
#pragma once

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <kvlocal.h>
#include <kvview.h>

namespace {

// The options by id; word-sized ones are stored in their low word, and every write is logged
// with the width it was written in.
std::map<WORD, DWORD> g_opts;
std::map<WORD, std::string> g_bytes; // options of more than four bytes (fonts, the job name)
std::vector<std::string> g_writes;

bool word_sized(WORD id) {
    return id == VWOPT_BMPDITHER || id == VWOPT_BMPDITHERAVAIL || id == VWOPT_SSGRIDLINES ||
           id == VWOPT_DBGRIDLINES || id == VWOPT_DRWFULLSCREEN || id == VWOPT_BMPFULLSCREEN ||
           id == VWOPT_HASSELECTION || id == VWOPT_DBCLIPNAMES || id == VWOPT_PRINTHEADER ||
           id == VWOPT_SSPRINTGRID || id == VWOPT_SSPRINTHEADINGS || id == VWOPT_DBPRINTGRID ||
           id == VWOPT_DBPRINTNAMES || id == VWOPT_BMPPRINTBORDER || id == VWOPT_DRWPRINTBORDER;
}

// The bytes of a wide option, 0 for a scalar one.
size_t wide_size(WORD id) {
    if (id == VWOPT_DISPLAYFONT || id == VWOPT_CLIPFONT || id == VWOPT_PRINTFONT ||
        id == VWOPT_HEADERFONT)
        return 46;
    if (id == VWOPT_JOBNAME) return 128;
    if (id == VWOPT_PRINTMARGINS) return 16;
    return 0;
}

LONG get_option(DWORD_PTR, DWORD id, DWORD, LPVOID value) {
    if (HIWORD(id) != VWOPT_CATEGORY) return 0;
    if (size_t n = wide_size(LOWORD(id))) {
        std::string b = g_bytes[LOWORD(id)];
        b.resize(n, '\0');
        memcpy(value, b.data(), n);
        return 1;
    }
    DWORD v = g_opts.count(LOWORD(id)) ? g_opts[LOWORD(id)] : 0;
    if (word_sized(LOWORD(id)))
        *(WORD*)value = (WORD)v;
    else
        *(DWORD*)value = v;
    return 1;
}

LONG set_option(DWORD_PTR, DWORD id, DWORD, LPVOID value) {
    if (HIWORD(id) != VWOPT_CATEGORY) return 0;
    if (size_t n = wide_size(LOWORD(id))) {
        g_bytes[LOWORD(id)] = std::string((const char*)value, n);
        g_writes.push_back(std::to_string(LOWORD(id)));
        return 1;
    }
    // A word-sized option is read as a word: a 32-bit write would leave its high half behind.
    DWORD v = word_sized(LOWORD(id)) ? *(WORD*)value : *(DWORD*)value;
    g_opts[LOWORD(id)] = v;
    g_writes.push_back(std::to_string(LOWORD(id)) + "=" + std::to_string(v));
    return 1;
}

// The VWN_HELP requests the dialogs' parent window received.
std::vector<LPARAM> g_helps;

LRESULT parent_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == VWN_HELP) g_helps.push_back(lp);
    return DefWindowProc(h, msg, wp, lp);
}

void press(HWND dlg, int id) {
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dlg, id), BN_CLICKED));
}

// A user's click on a box or radio button, through the control itself.
void click(HWND dlg, int id) {
    SendDlgItemMessage(dlg, id, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendDlgItemMessage(dlg, id, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

std::string text_of(HWND dlg, int id) {
    char t[200] = "";
    GetDlgItemText(dlg, id, t, sizeof t);
    return t;
}

// A test over the option store: the library started on it, the store and the help log empty,
// and a parent window for the dialogs. Each test file names its own parent class, so that the
// class's procedure is the file's and the helps land in its own log.
class LoStoreTest : public testing::Test {
  protected:
    explicit LoStoreTest(const char* parent_class) : parent_class_(parent_class) {}
    const char* parent_class_;
    HWND parent = 0;
    void SetUp() override {
        static const LOOPTIONCALLBACKS cb = {get_option, set_option};
        LOINIT(&cb);
        g_opts.clear();
        g_bytes.clear();
        g_writes.clear();
        g_helps.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = parent_class_;
        RegisterClass(&wc);
        parent = CreateWindow(parent_class_, "", WS_OVERLAPPED, 0, 0, 200, 100, 0, 0,
                              w16_self_instance(), nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent);
        LODEINIT();
    }
};

} // namespace

// Helpers of the view window unit tests: a user directory of the test's own on drive C:, host
// paths of files there, whole-file reads and writes, and the file and display information of a
// view window.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <w16/w16.h>
#include <w16/dos.h>
#include <kvview.h>
#include "w16test.h"

// Makes C:\<dir> the user directory through KVX.INI and empties it.
inline void vwtest_user_dir(const char* dir) {
    std::error_code ec;
    std::filesystem::remove_all(w16test_root() + "/" + dir, ec);
    std::filesystem::create_directories(w16test_root() + "/" + dir);
    std::string dos = std::string("C:\\") + dir;
    WritePrivateProfileString("KVXVIEWER89", "USERDIR", dos.c_str(), "KVX.INI");
}

inline std::string vwtest_host(const std::string& rel) {
    return w16test_root() + "/" + rel;
}

inline std::vector<BYTE> vwtest_read(const std::string& host) {
    std::ifstream f(host, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), {});
}

inline void vwtest_write(const std::string& host, const std::vector<BYTE>& bytes) {
    std::ofstream f(host, std::ios::binary | std::ios::trunc);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// Asks a view window for its file information in a cleared record of the full size.
inline LRESULT vwtest_file_info(HWND v, VWFILEINFO* fi) {
    *fi = {};
    fi->size = sizeof *fi;
    return SendMessage(v, VWM_GETFILEINFO, 0, (LPARAM)fi);
}

// Asks a view window for its display information in a cleared record of the full size.
inline LRESULT vwtest_display_info(HWND v, VWDISPLAYINFO* di) {
    *di = {};
    di->size = sizeof *di;
    return SendMessage(v, VWM_GETDISPLAYINFO, 0, (LPARAM)di);
}

// A visible top-level window of a class of the test's own, registered with proc, that view
// windows are made in; 0 when it cannot be made.
inline HWND vwtest_parent(LPCSTR cls, WNDPROC proc, int w, int h) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindow(cls, "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, 0, 0, w16_self_instance(),
                        nullptr);
}

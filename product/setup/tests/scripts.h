// The answers of the installer's tests and what they read back: an installation script by
// the options chosen, a file's version, a group's items.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include "setuprun.h"

namespace {

struct Choices {
    bool quelvar = true, viewers = true, gatrix = true, cpl = true;
};

// The answers of an installation into the path given, with the options' boxes set as chosen.
inline std::string install_script(const Choices& c, const std::string& path = "C:\\ORV3",
                                  bool restart_box = true) {
    std::string s = "dialog 137\n";
    s += std::string("check 1007 ") + (c.quelvar ? "1" : "0") + "\n";
    s += std::string("check 1011 ") + (c.viewers ? "1" : "0") + "\n";
    s += std::string("check 1010 ") + (c.gatrix ? "1" : "0") + "\n";
    s += std::string("check 1008 ") + (c.cpl ? "1" : "0") + "\n";
    s += "press 1\ndialog 99\ntext 203 \"" + path + "\"\npress 1\n";
    s += "box \"This directory does not exist\" Yes\n";
    s += "box \"Please insert disk 2\" OK\nmedia A: ${W16_DIST}/DISK2\n";
    s += "box \"Orvanel 3 has been installed successfully\" OK\n";
    s += "box \"The read me file will be loaded now\" OK\nclose WRITE\n";
    if (restart_box) s += "box \"Orvanel needs to restart Windows\" No\n";
    return s;
}

inline std::string ver_of(const std::string& host) {
    std::string dos = w16_host_to_dos(host);
    DWORD size = GetFileVersionInfoSize(dos.c_str(), nullptr);
    if (!size) return "";
    std::vector<uint8_t> block(size);
    void* p;
    UINT len;
    if (!GetFileVersionInfo(dos.c_str(), 0, size, block.data()) ||
        !VerQueryValue(block.data(), "\\", &p, &len))
        return "";
    VS_FIXEDFILEINFO fi;
    memcpy(&fi, p, sizeof fi);
    char text[40];
    wsprintf(text, "%u.%u.%u.%u", HIWORD(fi.dwFileVersionMS), LOWORD(fi.dwFileVersionMS),
             HIWORD(fi.dwFileVersionLS), LOWORD(fi.dwFileVersionLS));
    return text;
}

inline bool contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

// The item names of a group file.
inline std::vector<std::string> items(const SetupTree& t, const std::string& group) {
    std::vector<std::string> out;
    std::string file = t.root + "/WINDOWS/" + group;
    int n = atoi(setuprun_ini(file, "Group", "Items").c_str());
    for (int i = 1; i <= n; ++i)
        out.push_back(setuprun_ini(file, "Item" + std::to_string(i), "Name"));
    return out;
}

} // namespace

// BVSTRP.EXE: a program with a string table of its own, for the tests of INPUTSTRING and
// LOADLIST: it asks for string 501 and for the list from 500, and writes what it got to
// C:\BVSTR.TXT as "input|list item|list item ...".
#include <cstdio>
#include <string>
#include <borun500.h>
#include <w16/impl/kernel_impl.h>

namespace {

const W16STRINGRES k_strings[] = {
    {500, "first"}, {501, "second"}, {502, "third"}, {504, "after a gap"}, {0, nullptr}};

int strprog_main(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    std::string out = INPUTSTRING(501);
    out += "|";
    out += INPUTSTRING(999);
    HWND list = CreateWindow("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, 0, 0, inst, nullptr);
    SendMessage(list, LB_ADDSTRING, 0, (LPARAM) "old");
    LOADLIST(500, list);
    int n = (int)SendMessage(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char text[64];
        SendMessage(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        out += std::string("|") + text;
    }
    DestroyWindow(list);
    if (FILE* f = fopen((w16_drive_root('C') + "/BVSTR.TXT").c_str(), "w")) {
        fputs(out.c_str(), f);
        fclose(f);
    }
    return 0;
}

} // namespace

W16_MODULE_DEF = {"BVSTRP", nullptr, k_strings, nullptr, nullptr, nullptr, strprog_main, 0};

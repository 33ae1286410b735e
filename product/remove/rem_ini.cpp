// WIN.INI [windows] run and load without the product's programs. The line is read whole and
// upper-cased; an entry that names the program file (the file name itself, not one that ends in
// it) is cut from its drive letter, or from the start of the entry when it has none, to the end
// of the name; what follows moves up and the blanks around the cut stay.
#include <cstring>
#include "rem_private.h"

void rem_cut_in_text(LPSTR line, LPCSTR file) {
    AnsiUpper(line);
    char name[64];
    lstrcpyn(name, file, sizeof name);
    AnsiUpper(name);
    int n = lstrlen(name);
    for (char* hit = strstr(line, name); hit; hit = strstr(hit, name)) {
        char before = hit > line ? hit[-1] : ' ';
        char after = hit[n];
        if (!(before == '\\' || before == ':' || before == ' ' || before == ',') ||
            !(after == 0 || after == ' ' || after == ',')) {
            hit += n;
            continue;
        }
        char* start = hit;
        while (start > line && start[-1] != ' ' && start[-1] != ',') --start;
        char* colon = nullptr;
        for (char* p = start; p < hit; ++p)
            if (*p == ':') colon = p;
        if (colon && colon > start) start = colon - 1;
        memmove(start, hit + n, strlen(hit + n) + 1);
        hit = start;
    }
}

void rem_cut_entry(LPCSTR key, LPCSTR file) {
    HGLOBAL block;
    LPSTR line = look_profile_text("windows", key, &block);
    if (!line) return;
    rem_cut_in_text(line, file);
    WriteProfileString("windows", key, line);
    look_free_text(block);
}

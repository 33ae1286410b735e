// A small option store for the tests of KV89LO's menus and dialogs: the view window's option
// routines over a map, word-sized options read and written as words, every write logged.
#pragma once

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

} // namespace

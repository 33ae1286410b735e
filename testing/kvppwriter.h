// Test helper: the writer of PowerPoint 4 presentations from a drawing description. It lays the
// description out as the format's object directory and records (document, slide list, slides,
// object, frame and polygon arrays, text records with their runs, palette, colour schemes,
// rulers, fonts) in Intel or Mac byte order, as a plain file or as the "PP40" stream of a
// compound file. It tells where each entry lies so that tests can damage them.
#pragma once

#include <vector>
#include "kvdrawing.h"

struct KvPpOptions {
    bool mac = false;      // big-endian numbers, mirrored bit fields, Macintosh text
    int font_stride = 66;  // bytes from one font record of the font list to the next
};

// Where the writer put things: the directory ({length, offset} by index) and the indices of the
// entries tests damage.
struct KvPpLayout {
    std::vector<std::pair<DWORD, DWORD>> dir;
    DWORD dir_offset = 0;
    int document = 0, slide_list = 0, slide_table = 0, master_holder = 0, palette_info = 0,
        colour_table = 0, ruler_list = 0, scheme_list = 0, font_list = 0, font_names = 0;
    std::vector<int> slides;  // the PPSLIDE entry of each page, the master's last
    std::vector<int> objects; // the object array of each page, the master's last (-1: none)
    std::vector<int> texts;   // the text entry of each page, the master's last (-1: none)
    std::vector<int> polygons;
    // File offset of byte at of entry e.
    DWORD at(int e, DWORD at = 0) const { return dir[(size_t)e].second + at; }
};

std::vector<BYTE> kvpp_write(const KvDrawing& d, const KvPpOptions& opt = {},
                             KvPpLayout* layout = nullptr);
// The presentation as the "PP40" stream of a compound file of PowerPoint 4's class id.
std::vector<BYTE> kvpp_compound(const std::vector<BYTE>& stream);
// The class id a PowerPoint 4 compound file's root carries.
#define KVPP_CLSID "{00044851-0000-0000-C000-000000000046}"

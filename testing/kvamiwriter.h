// Test helper: the Ami Pro document writer. It writes the text sections the filter reads: the
// version header, style definitions ("[tag]" with "[fnt]", "[algn]", "[spc]", "[nfmt]"), frames
// with table definitions, the page layouts, "[edoc]" and the document text with its inline
// codes, an "[Embedded]" section and the 10-character trailer that locates it; and it turns the
// shared document description into such a file.
#pragma once

#include <string>
#include <utility>
#include <vector>
#include "kvrec.h"
#include "kvtextdoc.h"

// A style: font (size in tenths of half points, attribute flags), alignment code with indents
// x, y, z and a ruler of its own, spacing flags and values, number settings.
struct KvAmiStyle {
    std::string name = "BodyText";
    std::string font = "Times New Roman";
    int size = 240, attrs = 0;
    int align = 1, x = 0, y = 0, z = 0;
    std::vector<std::pair<int, int>> ruler; // {kind code, position}
    int spc_flags = 1, spacing = 240, before = 0, after = 0;
    int num_kind = 0, num_flags = 0;
    char currency = 0; // 0: no "[nfmt]"
};

// A cell of a table, its text (codes allowed) after its line.
struct KvAmiCell {
    int row = 0, col = 0;
    std::string text;
    int flags = 0, rspan = 1, cspan = 1, shade = 0, borders = 0;
};

// A frame: a table (rows > 0) or a picture linked to an embedded object (object > 0).
struct KvAmiFrame {
    int width = 2880, height = 1440, border = 15;
    int rows = 0, cols = 0, row_height = 300, col_width = 1440, gap = 100, row_flags = 0;
    std::vector<std::pair<int, int>> heights; // "[h]" {row, height}
    std::vector<std::vector<int>> widths;     // "[w]" {column, width, gap}
    std::vector<KvAmiCell> cells;
    int object = 0;
};

// A page layout of the "[lay]" section.
struct KvAmiLayout {
    std::string name = "Standard";
    int left = 1440, width = 10800;
    std::vector<std::pair<int, int>> tabs;
};

struct KvAmiFile {
    int version = 4;
    bool encrypted = false;
    std::vector<KvAmiStyle> styles = {KvAmiStyle{}};
    std::vector<KvAmiFrame> frames; // numbered from 1 in this order
    std::vector<KvAmiLayout> layouts = {KvAmiLayout{}};
    std::vector<int> objects; // numbers of the "[Embedded]" section's entries
    std::string text;         // the document text after "[edoc]", as the file holds it
};

// The file, with its parts named: "styles", "frames", "layouts", "edoc" (the text's start),
// "embedded" and "trailer" (the last 10 bytes).
KvRec kvami_file(const KvAmiFile& f);
// A run's text with "<", ">" and a leading "@" escaped as the format doubles them.
std::string kvami_escape(const std::string& s, bool para_start);
// The shared document as an Ami Pro file: runs with attribute codes, alignment codes, indents,
// font changes, tables as table frames (cell texts in their definitions); footnotes left out.
KvAmiFile kvami_document(const KvTextDoc& d);

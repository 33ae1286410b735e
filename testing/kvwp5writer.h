// Test helper: the writer of WordPerfect 5.1 files, from the layouts the WordPerfect 5 filter
// reads: the header, the prefix index with its packets (summary, font descriptors, the name pool,
// initial codes) and the document area of characters and function codes. The codes come as
// pieces for tests that build a document byte by byte, and the whole file from a document
// description. The file's parts are named in the record builder's layout for damage rows.
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"
#include "kvtextdoc.h"

// Function codes of the document area.
KvBytes kvwp5_text(const std::string& s); // characters; '\t' a tab, '\n' a hard return
KvBytes kvwp5_attr(int number, bool on);  // 0xC3 / 0xC4
KvBytes kvwp5_ext(int set, int number);   // 0xC0 extended character
KvBytes kvwp5_tab(int flags = 0);         // 0xC1
KvBytes kvwp5_indent();                   // 0xC2
// A variable-length function: code, subfunction, length, data, then the length, subfunction and
// code again as WordPerfect closes it.
KvBytes kvwp5_var(int code, int sub, const KvBytes& data);
KvBytes kvwp5_margins(int left, int right); // twips from the page's left edge
KvBytes kvwp5_tabset(const std::vector<int>& stops, int margin_left); // left stops, twips
KvBytes kvwp5_justify(int mode); // 0 left, 1 full, 2 centre, 3 right
KvBytes kvwp5_font(int half_points, int number, int attrs = 0);
KvBytes kvwp5_footnote(const KvBytes& body);
KvBytes kvwp5_table_def(const std::vector<int>& widths); // twips
KvBytes kvwp5_cell(int column);
KvBytes kvwp5_row(); // a row's start, before its first cell; single lines round its cells
KvBytes kvwp5_table_end();
KvBytes kvwp5_cat(std::initializer_list<KvBytes> parts);

// A graphic box: sub 0 a figure box, 3 a user box (1 table, 2 text boxes alike). Content 1 a
// graphic, 2 text; sizes in twips, scales in per cent; the graphic's index in the graphics packet.
struct KvWp5Box {
    int sub = 0;
    int content = 1;
    std::string name = "FIGURE 1";
    int x = 0, y = 0, width = 2880, height = 1440;
    int hscale = 100, vscale = 100;
    int graphic = 0;
};
KvBytes kvwp5_box(const KvWp5Box& b);
// The options code of a kind of box (0xD2 5 figure, 8 user boxes): the border styles, 4 bits a
// side (left, right, top, bottom from the low bits up).
KvBytes kvwp5_box_options(int sub, unsigned borders);
// A line: horizontal or vertical, at a place of the page, its length and thickness in twips and
// its shading in per cent.
KvBytes kvwp5_line(bool vertical, int x, int y, int length, int thickness, int shading);
// Columns: the definition (count, parallel or newspaper, each column's left and right offset in
// WordPerfect units), columns on, columns off.
KvBytes kvwp5_columns_def(int count, bool parallel, const std::vector<std::pair<int, int>>& cols);
KvBytes kvwp5_columns_on();
KvBytes kvwp5_columns_off();

// The prefix of a file: the packets the writer puts before the document area.
struct KvWp5Prefix {
    std::vector<std::string> fonts;   // descriptor and pool name of each font
    std::vector<std::string> summary; // the summary's fields in packet order, or none
    KvBytes initial;                  // initial codes, or none
    int first_size = 24;              // the first descriptor's size, half points
    bool encrypted = false;
    bool no_pool = false, no_descriptors = false; // leave out one of the two font packets
    std::vector<KvBytes> graphics;                // the graphics packet's graphics, or none
    // The box-name packet's records (name, data), or none.
    std::vector<std::pair<std::string, KvBytes>> box_names;
};

// A whole file: header, index block, packets, document area. Marks: "index", "next_block",
// "summary", "descriptors", "descriptors_len", "pool", "initial", "graphics" (its count word),
// "graphic_sizes", "box_names" (the packet), "box_name_count", "body". More than four packets
// take a second index block.
KvRec kvwp5_file(const KvWp5Prefix& prefix, const KvBytes& body);
// The file of a document description.
KvRec kvwp5_document(const KvTextDoc& d);
// The document area of a description.
KvBytes kvwp5_body(const KvTextDoc& d);

// Test helper: a writer of Word 6/7 documents. It lays out the document stream (the file
// information block, the text, character and paragraph formatted disk pages with their bin
// tables, the style sheet, the font table, the section table, the document properties, the
// associated strings and, for a complex file, the piece table with its property groups) and
// puts it into a compound file with an "ObjectPool" when asked. Named offsets tell where each
// structure lies, for damage rows.
#pragma once

#include <string>
#include <vector>
#include "kvcfbwriter.h"
#include "kvrec.h"
#include "kvtextdoc.h"

// A run of text under one character group of sprms.
struct KvW6Run {
    std::string text;
    KvBytes chpx;
};

// A paragraph: its runs (the last ending in 13, or in 7 for a cell or row end), its style and
// its paragraph sprms.
struct KvW6Para {
    std::vector<KvW6Run> runs;
    WORD istd = 0;
    KvBytes papx;
};

// A style: a paragraph style (kind 1) has both groups, a character style (kind 2) the character
// group only.
struct KvW6Style {
    std::string name;
    WORD kind = 1;
    WORD base = 4095;
    KvBytes papx, chpx;
    bool empty = false; // an empty slot
};

struct KvW6Doc {
    std::vector<KvW6Para> paras;
    std::vector<KvW6Style> styles = {{"Normal"}};
    std::vector<std::string> fonts = {"Times New Roman", "Symbol", "Arial"};
    // Next file, template, title, subject, keywords, comments, author, last revised by.
    std::vector<std::string> assoc;
    KvBytes sepx; // the one section's sprms
    SHORT default_tab = 720;
    WORD nfib = 101;
    bool encrypted = false;
    bool mac = false;
    // Pictures: each stored whole (descriptor and data) in front of the text.
    std::vector<KvBytes> pictures;
    // A complex file: the text split into this many pieces (0 none), stored in the file in
    // reverse order, and the property modifier of each (0 where not given).
    int pieces = 0;
    std::vector<WORD> prms;
    std::vector<KvBytes> groups; // property groups of the CLX
    // The stories after the main text, each entry's text ending in 13: footnotes, headers and
    // footers, annotations. Each story gets its table of entry positions; a complex file holds
    // the stories in one more piece.
    std::vector<std::string> footnotes, headers, annotations;
};

// The document stream. Named offsets: "fib", "text", "pictures", "chp_pages", "pap_pages",
// "stsh", "bte_chp", "bte_pap", "fonts", "sed", "sepx", "dop", "assoc", "clx", "plcpcd",
// "plc_ftn", "plc_hdd", "plc_atn" (the stories' tables of positions, where they exist).
KvRec kvw6_stream(const KvW6Doc& d);
// The stream in a compound file as "WordDocument", with the nodes given beside it.
KvBytes kvw6_compound(const KvBytes& stream, const std::vector<KvCfbNode>& beside = {});
// Where picture i lies in the stream.
DWORD kvw6_picture_at(const KvW6Doc& d, size_t i);
// A picture: the descriptor {total length, header length, mapping mode, extents, goal sizes,
// scales, crops} of a 58-byte header, then the data.
KvBytes kvw6_picture(WORD mm, SHORT goal_w, SHORT goal_h, SHORT scale_x, SHORT scale_y,
                     const KvBytes& data);

// Sprm groups.
KvBytes kvw6_sprm_b(BYTE code, BYTE v);
KvBytes kvw6_sprm_w(BYTE code, WORD v);
KvBytes kvw6_cat(std::initializer_list<KvBytes> parts);
// A row definition (sprm 190): the left edge, then each cell's right edge, and per cell its
// flags and four border words.
KvBytes kvw6_row(SHORT left, const std::vector<SHORT>& rights,
                 const std::vector<std::vector<WORD>>& cells = {});
// Tab stops added (sprm 15), descriptors kind | leader << 3.
KvBytes kvw6_tabs(const std::vector<SHORT>& pos, const std::vector<BYTE>& desc);

// The test kit's document in Word 6: fonts, summary strings, attributed runs, tabs, indents,
// alignment, tables (footnotes are left out).
KvW6Doc kvw6_document(const KvTextDoc& t);

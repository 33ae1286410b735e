// Test helper: a writer of Word for Windows 1 and 2 and Macintosh Word 4 and 5 documents. It lays
// out the file information block, the text (simple, or cut into pieces stored in reverse order
// with a piece-table area), the 512-byte character and paragraph property pages with their run
// tables, the style sheet, the font table, the summary strings, the section table and document
// properties (Word for Windows 2), in the family's byte order; a Macintosh document may sit
// behind a 128-byte header. Named offsets tell where each structure lies, for damage rows.
//
// Layouts the reader shares:
//   character record (run and style): byte count, then an image: 0 toggles, 1-2 font code,
//     3 size in half points, 4 colour, 5 underline, 6 position
//   paragraph run record: byte count, then the style code, then property modifiers
//   style sheet: word built-in count; names, character records and paragraph records, each a
//     table led by its byte count (counting itself) of {byte length, bytes} per style; word
//     style count; per style {byte 0, byte base style (222 none)}
//   Macintosh font entry: word 0, word font number, byte name length, name
//   Macintosh information block: as Mac Word writes it, the end of the text at 0x1C
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"
#include "kvtextdoc.h"

enum KvWordFamily { KVWORD_WIN1, KVWORD_WIN2, KVWORD_MAC4, KVWORD_MAC5 };

// A run of text under one character record image (empty: the style's properties). A paragraph
// ends in '\r' ("\r\n" is written for the Windows families) or, in a table, in 7.
struct KvWordRun {
    std::string text;
    KvBytes chp;
};

struct KvWordPara {
    std::vector<KvWordRun> runs;
    BYTE stc = 0;
    KvBytes sprms;
};

struct KvWordStyle {
    BYTE stc = 0;
    BYTE base = 222; // a style code, 222 none
    std::string name;
    KvBytes chp; // a character image
    KvBytes pap; // property modifiers
};

struct KvWordFont {
    std::string name;
    WORD number = 0; // Macintosh families
};

// A section of Word for Windows 2: the character position it ends at and its modifiers.
struct KvWordSection {
    DWORD cp_end = 0;
    KvBytes sprms;
};

struct KvWordDoc {
    KvWordFamily family = KVWORD_WIN2;
    bool mac_header = false; // a 128-byte header ahead of a Macintosh document
    std::vector<KvWordPara> paras;
    BYTE builtin = 0; // the style sheet's built-in count
    std::vector<KvWordStyle> styles = {{0, 222, "Normal", {}, {}}};
    std::vector<KvWordFont> fonts = {{"Times New Roman", 20}, {"Symbol", 23}, {"Arial", 21}};
    std::vector<std::string> summary; // the strings in file order
    std::vector<KvWordSection> sections;
    SHORT default_tab = 0; // Word for Windows 2; 0 writes no document properties
    bool encrypted = false;
    // A complex file: the text cut into this many pieces (0: simple), stored last piece first,
    // with the modifier word of each (0 where not given) and the property groups of the area.
    int pieces = 0;
    std::vector<WORD> prms;
    std::vector<KvBytes> groups;
    // Runs of the character table per property page (at most 101).
    int runs_per_page = 101;
};

bool kvword_mac(KvWordFamily f);
// The file. Named offsets: "fib", "text", "chp_pages", "pap_pages", "chp_table", "pap_table",
// "stsh", "stsh_bases", "fonts", "summary", "sections", "dop", "pieces", "plc" (the piece table's
// positions), "pcd" (its descriptors).
KvRec kvword_file(const KvWordDoc& d);

// Modifiers and images, in the family's byte order.
KvBytes kvword_sprm_b(BYTE code, BYTE v);
KvBytes kvword_sprm_w(KvWordFamily f, BYTE code, WORD v);
KvBytes kvword_cat(std::initializer_list<KvBytes> parts);
// A character image: toggles, then font, size, and optionally colour, underline, position.
KvBytes kvword_chp(KvWordFamily f, BYTE toggles, WORD font, BYTE size);
// Tab stops added (modifier 15): positions and kind bytes.
KvBytes kvword_tabs(KvWordFamily f, const std::vector<SHORT>& pos, const std::vector<BYTE>& kind);
// A row definition (modifier 152): the cell boundaries, left edge first.
KvBytes kvword_row(KvWordFamily f, const std::vector<SHORT>& bounds);

// The test kit's document in a family: fonts, summary strings, attributed runs, tabs, indents,
// alignment, tables.
KvWordDoc kvword_document(const KvTextDoc& t, KvWordFamily f);

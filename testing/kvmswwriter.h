// Test helper: the writer of Word for DOS (4, 5, 6) and Windows Write files and of Word style
// sheets, from the layouts the Word for DOS filter reads: the 128-byte header, the text from byte
// 128, the character and paragraph property pages with their runs and blocks, the summary page
// (Word) or the font table (Write). The file's parts are named in the record builder's layout.
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"
#include "kvtextdoc.h"

#define KVMSW_WORD4 0
#define KVMSW_WRITE 1
#define KVMSW_WORD5 2
#define KVMSW_WORD6 3

// A run of text with its character block (bytes after the count byte; empty: no properties).
struct KvMswRun {
    std::string text;
    std::vector<BYTE> chp;
};
// A paragraph: its runs (the last ending in "\r\n") and its paragraph block (empty: none).
struct KvMswPara {
    std::vector<KvMswRun> runs;
    std::vector<BYTE> pap;
};

struct KvMswFile {
    int variant = KVMSW_WORD5;
    std::vector<KvMswPara> paras;
    std::string sheet;                // the style-sheet name the header gives
    std::vector<std::string> summary; // title, author, keywords, comments (Word)
    std::vector<std::string> fonts;   // Write's own font table
    bool is_sheet = false;            // the text is 32-byte style entries, one a paragraph
    // Sections: the number of paragraphs each section but the last holds (the last runs to the
    // end of the text); none, no section table.
    std::vector<size_t> sections;
};

// Character and paragraph blocks: attributes KVA_, height in half points, a font number; a
// paragraph with alignment (0 left, 1 centre, 2 right, 3 justified), left indent and tab stops;
// a table cell of a row (position in the row, width, whether the paragraph ends the cell).
std::vector<BYTE> kvmsw_chp(unsigned attrs, int height, int font, bool hidden = false);
std::vector<BYTE> kvmsw_pap(int align, int left, const std::vector<int>& tabs = {});
std::vector<BYTE> kvmsw_cell_pap(int position, int width, bool ends_cell);
// A Write picture paragraph: the 40-byte picture head (kind at 0: 136 a metafile, 228 an
// object, the word at 6 then 1; width at 10 and height at 12 in twips; the data's size at 16 for
// an object; the head's size at 30 and the data's at 32; the scales at 36 and 38 per mille)
// and the data behind it, its paragraph block marking it a picture (byte 16 bit 4).
KvMswPara kvmsw_write_picture(int kind, int width, int height, int scale_x, int scale_y,
                              const std::vector<BYTE>& data);
// A Write document: a paragraph, a red square metafile picture of 1,440 twips shown at half its
// width, an OLE object, a picture of an unknown kind, and a paragraph after them.
KvMswFile kvmsw_write_pictures();

// The file. Marks: "eot", "text", "chp_pages", "pap_pages", "summary", "fonts", "end"; with
// sections "sep" (the section properties), "setb" (the section table's page), "setb_entry" (its
// first entry).
KvRec kvmsw_file(const KvMswFile& f);
// The runs and paragraphs of a document description (a table's cells one paragraph each).
KvMswFile kvmsw_document(const KvTextDoc& d, int variant);
// A style sheet of one style, code 30 (the style of unstyled paragraphs), whose character block
// gives the height and font.
KvRec kvmsw_style_sheet(int height, int font);

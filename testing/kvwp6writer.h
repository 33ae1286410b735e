// Test helper: the writer of WordPerfect 6.1 files, from the layouts the WordPerfect 6 filter
// reads: the header, the index area with its packets (font descriptors and their name pool, "U"
// fonts, the initial font, the extended summary) and the document area of characters and
// functions. The file's parts are named in the record builder's layout for damage rows.
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"
#include "kvtextdoc.h"

// Characters: ASCII, blanks as soft spaces (0x80); '\n' a hard return (0xCC); '\t' a tab
// (0xE0 0x11).
KvBytes kvwp6_text(const std::string& s);
KvBytes kvwp6_attr(int number, bool on); // 0xF2 / 0xF3
KvBytes kvwp6_ext(int set, int number);  // 0xF0
KvBytes kvwp6_undo(int sub);             // 0xF1: 0 starts, 1 ends a stretch
// A variable-length function: code, subfunction, size, flags, the prefix words, the data's size
// and the data, then the size and the code again.
KvBytes kvwp6_var(int code, int sub, const KvBytes& data, const std::vector<unsigned>& prefix = {},
                  int flags = 0);
KvBytes kvwp6_tabset(const std::vector<int>& stops); // absolute, twips from the page edge
KvBytes kvwp6_justify(int mode);                     // 0 left, 1 full, 2 centre, 3 right
KvBytes kvwp6_font(unsigned entry);                  // a font face by packet entry
KvBytes kvwp6_size(int half_points);
KvBytes kvwp6_cat(std::initializer_list<KvBytes> parts);
// Tables: the definition (position 0 left, 1 right, 2 centre, 4 at left twips from the page's
// edge; a column function per width), a row's first cell, a further cell (each with the columns
// and rows it spans), the table's end; and a whole table of text cells.
KvBytes kvwp6_table_def(int position, int left, const std::vector<int>& widths);
KvBytes kvwp6_row(int cols = 1, int rows = 1);
KvBytes kvwp6_cell(int cols = 1, int rows = 1);
KvBytes kvwp6_table_off();
KvBytes kvwp6_table(const std::vector<std::vector<std::string>>& rows,
                    const std::vector<int>& widths);

// The prefix of a file: descriptor fonts (packets 0x22 and 0x20), "U" fonts, summary values.
struct KvWp6Prefix {
    std::vector<std::string> fonts;
    std::vector<std::string> u_fonts;
    std::vector<std::pair<unsigned, std::string>> summary; // tag, value
};

// A whole file. Marks: "index", "index_count", "entries", "body". The packet entry of the first
// "U" font is kvwp6_u_entry(prefix).
KvRec kvwp6_file(const KvWp6Prefix& prefix, const KvBytes& body);
unsigned kvwp6_u_entry(const KvWp6Prefix& prefix);
// The file of a document description, its tables as tables of even columns.
KvRec kvwp6_document(const KvTextDoc& d);

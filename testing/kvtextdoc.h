// Test helper: one small word-processing document described once, for the fixture writers of
// the DOS and WordPerfect formats: fonts, summary fields, paragraphs of attributed runs (tabs
// as '\t') with their alignment, indent and tab stops, a footnote, and tables; and the text the
// file must show, as a reader of the format prints it.
#pragma once

#include <string>
#include <vector>

#define KVA_BOLD 1
#define KVA_ITALIC 2
#define KVA_UNDERLINE 4

// A run of characters under one set of attributes, in one font at one size (half points; 0
// keeps the size in force).
struct KvRun {
    std::string text;
    unsigned attrs = 0;
    int font = 0;
    int size = 0;
};

// A paragraph, or a table when cells are given.
struct KvPara {
    std::vector<KvRun> runs;
    int align = 0;           // 0 left, 1 centre, 2 right, 3 justified
    int indent = 0;          // left indent in twips
    std::vector<int> tabs;   // tab stops (twips from the margin) set before the paragraph
    std::string footnote;    // a footnote after the runs, its paragraphs split by '\n'
    std::vector<int> widths; // a table's column widths, twips
    std::vector<std::vector<std::string>> cells; // a table's rows of cell texts
};

struct KvTextDoc {
    std::vector<std::string> fonts = {"Times New Roman"};
    std::string title, subject, author, comments, keywords;
    int margin_left = 1440, margin_right = 1440; // twips
    std::vector<KvPara> paras;
};

// The sample document: fonts, attributes, tabs, an indent, centred text, a footnote, a table and
// summary fields.
KvTextDoc kvtextdoc_sample();
// A document of n paragraphs of mixed attributes and tab sets, tables among them, to fill many
// chunks.
KvTextDoc kvtextdoc_long(int n);
// The text of the body: runs of each paragraph, a line end after each; a table's cells each on a
// line; footnotes left out.
std::string kvtextdoc_text(const KvTextDoc& d);
// Text with every run of blanks (line ends and tabs included) made one space, trimmed.
std::string kvtextdoc_blanks(const std::string& s);

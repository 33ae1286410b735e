// The shared document description of the word-processing fixture writers: the sample document,
// the long one, and the text each must show.
#include "kvtextdoc.h"

// Builds the documents that the fixture writers turn into files, and the text a reader should get
// back from them. The two builders fill a KvTextDoc, one with a paragraph for each feature and one
// of a chosen length. kvtextdoc_text flattens such a description in paragraph order, and
// kvtextdoc_blanks reduces a text's spacing, so that a comparison need not depend on where lines
// wrap.
KvTextDoc kvtextdoc_sample() {
    KvTextDoc d;
    d.fonts = {"Times New Roman", "Arial", "Courier New"};
    d.title = "Sample letter";
    d.subject = "Fixtures";
    d.author = "A. Writer";
    d.comments = "Written by the test kit";
    d.keywords = "sample letter";
    d.paras.push_back({{{"Sample letter", KVA_BOLD, 1, 32}}, 1});
    // The 24 half points bring the size back from the heading's 32; the runs after it give no size
    // and stay at 24.
    d.paras.push_back({{{"Plain ", 0, 0, 24},
                        {"bold", KVA_BOLD},
                        {" and ", 0},
                        {"italic", KVA_ITALIC},
                        {" and ", 0},
                        {"underlined", KVA_UNDERLINE},
                        {" words.", 0}}});
    KvPara tabs{{{"Name\tCity\tTotal", 0}}};
    tabs.tabs = {2880, 5760};
    d.paras.push_back(tabs);
    // The text has tabs but the paragraph lists no stops, unlike the one before it.
    d.paras.push_back({{{"Item one\tLondon\t12", 0, 2}}});
    KvPara indented{{{"An indented paragraph that is long enough to wrap over more than one line "
                      "of the page when it is shown.",
                      0}}};
    indented.indent = 720;
    d.paras.push_back(indented);
    KvPara note{{{"A sentence with a footnote.", 0}}};
    note.footnote = "The note's first paragraph.\nIts second paragraph.";
    d.paras.push_back(note);
    KvPara table;
    table.widths = {2160, 2160, 2160};
    table.cells = {{"Fruit", "Colour", "Count"}, {"Apple", "Red", "3"}, {"Pear", "Green", "5"}};
    d.paras.push_back(table);
    d.paras.push_back({{{"Right aligned closing", KVA_ITALIC}}, 2});
    return d;
}

KvTextDoc kvtextdoc_long(int n) {
    KvTextDoc d;
    d.fonts = {"Times New Roman", "Arial"};
    for (int i = 0; i < n; ++i) {
        // The font index alternates between the two fonts declared above. The size goes through
        // 20, 24, 28 and 32 half points, so i = 6 gives 28.
        KvPara p{{{"Heading " + std::to_string(i), KVA_BOLD, i % 2, 20 + i % 4 * 4},
                  {"\tbody text of paragraph " + std::to_string(i) + " ", 0, 0, 24},
                  {"italic words", KVA_ITALIC},
                  {" and more words to wrap around the line of the page", 0}}};
        if (i % 9 == 0) p.tabs = {1440 + i % 3 * 360, 4320};
        // The periods 7, 5, 13 and 17 share no factor, so the features meet in changing
        // combinations. The first centred paragraph is 3, the first indented 2, the first with a
        // footnote 6.
        p.align = i % 7 == 3 ? 1 : 0;
        p.indent = i % 5 == 2 ? 720 : 0;
        if (i % 13 == 6) p.footnote = "Note " + std::to_string(i) + ".\nSecond line of the note.";
        d.paras.push_back(p);
        // A table is an extra entry after paragraph i, so paras can hold more than n entries: n =
        // 9 gives 10.
        if (i % 17 == 8) {
            KvPara t;
            t.widths = {1800, 2880};
            for (int r = 0; r < 4; ++r)
                t.cells.push_back({"R" + std::to_string(r) + "C0", "row " + std::to_string(r)});
            d.paras.push_back(t);
        }
    }
    return d;
}

std::string kvtextdoc_text(const KvTextDoc& d) {
    std::string out;
    for (const KvPara& p : d.paras) {
        // Cells alone decide that an entry is a table; its runs, if it had any, would not be
        // shown.
        if (!p.cells.empty()) {
            for (const auto& row : p.cells)
                for (const std::string& c : row) out += c + "\n";
            continue;
        }
        for (const KvRun& r : p.runs) out += r.text;
        out += "\n";
    }
    return out;
}

std::string kvtextdoc_blanks(const std::string& s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        // The space is written only when a further character follows, so blanks at the end vanish,
        // and the test for an empty result drops those at the start: " a \t b " becomes "a b".
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The RTF filter's fixture files: long documents of mixed paragraphs, tables and groups, the
// feature documents of the golden pictures, small documents of each kind of content, and damaged
// input.
#include "rtf_fixtures.h"

// Builds the RTF texts the tests feed to the filter, all in memory. The long, feature, content and
// damaged lists are each built on first call in a function-local static and handed out by
// reference, so callers share one copy and must not outguess its order. Many texts start from
// rtf_head, which leaves the outermost group open, and take rows from rtf_table. ks89rtf_fixtures
// flattens the four lists into byte vectors with a file id, while ks89rtf_crashers keeps its
// inputs apart and a caller wanting both joins them.
#define RTF_FILE_ID 1028

// The outer group stays open, so whoever appends to the head must add the closing brace. The space
// at the end finishes the \margr1440 control word; without it, text starting with a digit would
// run into the number. Being a function-local static, the string can be used while another source
// file's globals are still being set up, as k_head in rtf_doc_tests.cpp does.
const std::string& rtf_head() {
    static const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                                    "{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier New;}}"
                                    "{\\colortbl;\\red0\\green0\\blue0;}\\margl1440\\margr1440 ";
    return head;
}

// Each row is defined afresh by \trowd and then filled. Cell 1 of row 0 reads "R0C1", with only
// "R0" in bold, so each cell also has a change of attribute. No rows gives just "\pard ".
std::string rtf_table(int rows, int cols) {
    std::string t;
    for (int r = 0; r < rows; ++r) {
        t += "\\trowd\\trgaph108";
        // Counts from 1 because \cellx gives a cell's right edge: three columns end at 1800, 3600
        // and 5400 twips. The layout test relies on this step, which is 120 pixels at 96 to the
        // inch.
        for (int c = 1; c <= cols; ++c)
            t += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                 std::to_string(c * 1800);
        t += "\\pard\\intbl ";
        for (int c = 0; c < cols; ++c)
            t += "{\\b R" + std::to_string(r) + "}C" + std::to_string(c) + "\\cell ";
        t += "\\row ";
    }
    // The last \pard drops \intbl, so text the caller appends falls outside the table.
    return t + "\\pard ";
}

namespace {

// Paragraphs of mixed properties, long enough to fill several chunks.
std::string mixed(int paras) {
    std::string d = rtf_head();
    // The properties repeat with periods of 4, 3 and 5, so a given mix of indent, spacing and
    // centring comes back only after 60 paragraphs. Chunks therefore start under differing states.
    for (int i = 0; i < paras; ++i) {
        d += "\\pard\\li" + std::to_string((i % 4) * 360) + "\\sb" + std::to_string(i % 3 * 60) +
             (i % 5 == 0 ? "\\qc" : "") + "\\tx1440\\tqr\\tx5000 ";
        d += "{\\f1\\fs" + std::to_string(20 + i % 8 * 2) + " Heading " + std::to_string(i) +
             "}\\tab {\\i italic {\\b bold italic} text}\\tab end of line " + std::to_string(i) +
             " with some more words to wrap around the line\\par\r\n";
        // With 120 paragraphs a table follows paragraphs 5, 22, 39 and so on to 107, seven in all,
        // and a picture follows 7, 30, 53, 76 and 99. The picture's hex digits are broken by a
        // line end on purpose of the format, which allows it.
        if (i % 17 == 5) d += rtf_table(3, 3);
        if (i % 23 == 7) d += "{\\pict\\wmetafile8\\picw500\\pich300 0102030405\r\n0607}\\par ";
    }
    return d + "}";
}

} // namespace

const std::vector<RtfDoc>& rtf_long_documents() {
    static const std::vector<RtfDoc> docs = [] {
        std::string long_para = rtf_head() + "\\b ";
        // No \par comes before the loop ends, so all 1500 pieces belong to one paragraph, with
        // \line breaks inside it and bold in force throughout. A chunk starting in the middle has
        // to know both.
        for (int i = 0; i < 1500; ++i)
            long_para +=
                (i % 7 ? "word " : "{\\i group} ") + std::string(i % 11 == 0 ? "\\line " : "");
        long_para += "\\par end}";
        std::string tables = rtf_head();
        for (int i = 0; i < 12; ++i)
            tables += "Before table " + std::to_string(i) + "\\par " + rtf_table(6, 4);
        tables += "}";
        std::string deep = rtf_head();
        // The groups close before \par, so bold and italic are already undone at each paragraph
        // end.
        for (int i = 0; i < 400; ++i)
            deep += "{{{{{{{\\b\\i deep " + std::to_string(i) + "}}}}}}}\\par ";
        deep += "}";
        // Margins that change every few paragraphs, so that chunks start under different ones.
        std::string margins = rtf_head();
        for (int i = 0; i < 300; ++i) {
            // True at paragraphs 20, 60, 100 and so on to 260. At 20 the margins become 800 and
            // 1480 twips, at 260 they are 1760 and 1960, so no two changes set the same pair.
            if (i % 40 == 20)
                margins += "\\margl" + std::to_string(720 + i * 4) + "\\margr" +
                           std::to_string(1440 + i * 2) + " ";
            margins += "Paragraph " + std::to_string(i) + " under the margins in force\\par ";
        }
        margins += "}";
        // Rows defined many paragraphs before their cells, so that chunks start in between.
        std::string rows_apart = rtf_head();
        for (int i = 0; i < 5; ++i) {
            // The first cell edge goes from 1000 to 3000 twips over the five rows and stays below
            // the second at 4000, so the edges always rise.
            rows_apart += "\\trowd\\trgaph" + std::to_string(40 + i * 10) + "\\cellx" +
                          std::to_string(1000 + i * 500) + "\\cellx4000 ";
            for (int j = 0; j < 150; ++j)
                rows_apart +=
                    "Paragraph " + std::to_string(j) + " between a row and its cells\\par ";
            rows_apart += "\\intbl left\\cell right\\cell\\row\\pard ";
        }
        rows_apart += "}";
        // One endless table cell of paragraphs whose closing braces send paragraph properties
        // after each paragraph end: chunks continue one another with no cut between them.
        std::string endless_cell = rtf_head() + "\\trowd\\cellx1800\\intbl ";
        // Neither \cell nor \row follows, so the cell is still open when the document ends. Each
        // \par stands inside the group that set \li, and the closing brace then puts the outer
        // indent back.
        for (int i = 0; i < 600; ++i)
            endless_cell += "{\\li" + std::to_string(i % 5 * 100) + "{\\b\\i deep " +
                            std::to_string(i) + "}\\par}";
        endless_cell += "}";
        // A table cell of paragraphs whose closing braces send paragraph properties, ended by the
        // row: at these lengths a chunk fills up right after the row's end, whose count is the
        // paragraph end's before it.
        auto row_at_full_chunk = [](int paras) {
            // The paragraph counts passed below fit this exact text. Rewording the head or the
            // paragraphs moves the place where a chunk fills up, and the counts would have to be
            // found again.
            std::string d = "{\\rtf1\\ansi \\cellx1800\\intbl ";
            for (int i = 0; i < paras; ++i)
                d += "{\\li" + std::to_string(i % 5 * 100) + "{\\b\\i deep " + std::to_string(i) +
                     "}\\par}";
            return d + "\\row {\\li0 after}\\par}";
        };
        // The restart test requires at least two chunks in the first section built from each of
        // these, so a new entry must be long enough for that.
        return std::vector<RtfDoc>{
            {"row_at_full_chunk_63", row_at_full_chunk(63)},
            {"row_at_full_chunk_197", row_at_full_chunk(197)},
            {"endless_cell", endless_cell},
            {"rows_apart", rows_apart},
            {"margins", margins},
            {"mixed", mixed(120)},
            {"long_paragraph", long_para},
            {"tables", tables},
            {"deep_groups", deep},
        };
    }();
    return docs;
}

const std::vector<RtfDoc>& rtf_feature_documents() {
    const std::string& h = rtf_head();
    // Each name is also part of a picture's file name: "tabs" is compared with
    // golden/rtf_tabs.png. Renaming an entry or changing its text calls for a new golden picture.
    // In "tabs" the second paragraph has no \pard, so it keeps the stops set for the first.
    static const std::vector<RtfDoc> docs = {
        {"fonts", h + "{\\f0 Times} {\\f1 Arial} {\\f2 Courier} {\\f1\\fs36 Large}\\par"
                      "{\\b bold} {\\i italic} {\\b\\i both} {\\ul under} {\\strike struck}"
                      " x{\\up6 up}{\\dn6 dn}\\par}"},
        {"tabs", h + "\\f1\\fs20\\tx720\\tqc\\tx2160\\tqr\\tldot\\tx3600\\tqdec\\tx4560 L\\tab left"
                     "\\tab centre\\tab right\\tab 12.5\\par\\tab a\\tab bb\\tab ccc\\tab "
                     "1234.75\\par}"},
        {"table", h + "\\f1\\fs20\\trowd\\trgaph72\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb"
                      "\\brdrdb\\clbrdrr\\brdrs\\cellx1800\\clbrdrt\\brdrs\\clbrdrb\\brdrdb"
                      "\\clbrdrr\\brdrth\\cellx3600\\pard\\intbl {\\b Name}\\cell {\\b Size}"
                      "\\cell\\row\\trowd\\trgaph72\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr"
                      "\\brdrs\\cellx1800\\clbrdrb\\brdrs\\clbrdrr\\brdrth\\cellx3600\\pard"
                      "\\intbl LUMIVEX.RTF\\cell 3 KB\\cell\\row\\pard after\\par}"},
        {"indents", h + "\\f1\\fs18\\li720\\fi-360 hanging indent that wraps onto a second line "
                        "and a line of text\\par\\pard\\li1440\\ri720 indented both sides, "
                        "wrapping as well\\par\\pard\\qr right\\par\\pard\\qc centre\\par}"},
    };
    return docs;
}

const std::vector<RtfDoc>& rtf_content_documents() {
    // These carry their own short signature instead of rtf_head, so each holds little beyond the
    // content it is named for. In "content_skipped" the x is the only text outside a destination
    // group.
    static const std::vector<RtfDoc> docs = {
        {"content_fonts", "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss{\\*\\panose 0}"
                          "Arial;}}\\f1\\fs28 Heading\\par\\f0\\fs20 body\\par}"},
        {"content_attributes",
         "{\\rtf1\\ansi \\b bold\\b0 {\\i italic}\\ul u\\ulnone\\up6 s\\up0\\strike x"
         "\\plain\\'e9\\'ff\\{\\}\\\\\\~\\_\\-\\tab\\line\\page\\par}"},
        {"content_paragraphs",
         "{\\rtf1\\ansi \\li720\\ri360\\fi-360\\sb120\\sa60\\sl-300\\qj text\\par\\pard"
         "\\qc\\tx720\\tqr\\tldot\\tx2880 a\\tab b\\par}"},
        {"content_table",
         "{\\rtf1\\ansi \\trowd\\trgaph108\\trrh-400\\clbrdrt\\brdrs\\clmgf\\cellx1000"
         "\\clmrg\\clbrdrb\\brdrdb\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell"
         "\\row\\pard after\\par}"},
        {"content_last_cell_unclosed",
         "{\\rtf1\\ansi \\trowd\\cellx1440\\cellx2880\\pard\\intbl a\\cell b\\row\\pard c\\par}"},
        {"content_picture", "{\\rtf1\\ansi a{\\pict\\wmetafile8\\picw100\\pich50 0102\r\n03}b"
                            "{\\object\\objw10{\\*\\objdata 01}{\\result r}}\\par}"},
        {"content_picture_dib", "{\\rtf1\\ansi a{\\pict\\dibitmap0\\picscalex50\\piccropl10"
                                "\\picw2\\pich2\\picwgoal100\\pichgoal100\r\n2800000002000000020000"
                                "00010018000000000010000000130b0000130b0000\r\n"
                                "00000000000000000000ff0000ff00000000ff0000ff0000}b\\par}"},
        {"content_skipped", "{\\rtf1\\ansi{\\colortbl;\\red1;}{\\stylesheet{\\s0 N;}}{\\info"
                            "{\\title T}}{\\header H}{\\footnote F}{\\*\\gen G}x\\par}"},
    };
    return docs;
}

const std::vector<RtfDoc>& rtf_damaged_documents() {
    // The first huge parameters sit at or just past the ends of 16-bit ranges, such as -32768,
    // 65535 and 70000; the "cut" ones, at 99999999, fit 32 bits but not 16. The truncated texts
    // stop with their groups still open. The length 22 given for the noise is that of its literal
    // and must change with it.
    static const std::vector<RtfDoc> docs = {
        {"unbalanced", "{\\rtf1\\ansi }}}}{{{{x\\par}}}}}}}}"},
        {"unbalanced_deep", "{\\rtf1\\ansi {{{{{{{{\\b x}}}}}}}}}}}}}"},
        {"huge_parameters", "{\\rtf1\\ansi \\fs65535 big\\par\\fs32767\\li-32768\\fi32767 x\\par"
                            "\\trowd\\cellx-1\\cellx70000\\intbl a\\cell\\row\\sl-32768 y}"},
        {"huge_parameters_cut", "{\\rtf1\\ansi \\fs99999999\\li-99999999\\cellx99999999 x\\par}"},
        {"truncated_table", "{\\rtf1\\ansi \\trowd\\cellx100\\cellx200\\intbl a\\cell b"},
        {"truncated_picture", "{\\rtf1\\ansi \\trowd\\cellx100\\intbl a\\cell{\\pict 01"},
        {"bare_signature", "{\\rtf1\\ansi"},
        {"binary_noise",
         "{\\rtf1\\ansi " + std::string("\\\\\\'\\*{\\pict\\\x01\xff\x80{}\\tab", 22)},
    };
    return docs;
}

std::vector<KvFixture> ks89rtf_fixtures() {
    std::vector<KvFixture> out;
    // The lists have one type, so pointers to them can share a loop and no list is copied. Only
    // the bytes of each text go into a fixture, without a closing zero.
    for (auto* list : {&rtf_long_documents(), &rtf_feature_documents(), &rtf_content_documents(),
                       &rtf_damaged_documents()})
        for (const RtfDoc& d : *list)
            out.push_back({d.name, RTF_FILE_ID, std::vector<BYTE>(d.rtf.begin(), d.rtf.end())});
    return out;
}

// Inputs the fuzzer found, kept as bytes. margins_after_text: a margin set after the first
// paragraph was carried into the rebuild of the chunk that starts before it.
std::vector<KvFixture> ks89rtf_crashers() {
    // A byte array has no closing zero, unlike a string literal, so begin to end is exactly the
    // input, which stops right after a control word with no number.
    static const BYTE margins_after_text[] = {
        0x7b, 0x5c, 0x72, 0x74, 0x66, 0x5c, 0x7b, 0x5c, 0x70,
        0x61, 0x72, 0x5c, 0x6d, 0x61, 0x72, 0x67, 0x72, // {\rtf\{\par\margr
    };
    return {
        {"margins_after_text", RTF_FILE_ID,
         std::vector<BYTE>(std::begin(margins_after_text), std::end(margins_after_text))},
    };
}

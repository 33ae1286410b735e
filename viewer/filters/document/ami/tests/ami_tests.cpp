// KS89AMI through the trace sink and the chunker: opening (names, protection, damaged files),
// inline codes and style tags, rulers and layouts, frames, tables with merged cells and cell
// numbers, chunks rebuilt from their restart data, the text against the writer's description,
// and a golden picture of the sample letter.
#include <gtest/gtest.h>
#include <chdoc.h>
#include <kvgolden.h>
#include <sotrace.h>
#include <w16test.h>
#include <wpdoc.h>
#include "ami_fixtures.h"

namespace {

std::string ami_filter() {
    return chdoc_bin_path("KS89AMI.DLL");
}

SoFileTrace ami_trace(const std::vector<BYTE>& file, WORD id = AMI_PRO_ID) {
    return sotrace_file(ami_filter(), chdoc_fixture_io(file), id);
}

const KvFixture& fixture(const std::string& name) {
    static const std::vector<KvFixture> all = [] {
        std::vector<KvFixture> v = ks89ami_fixtures(), more = ami_chunk_fixtures();
        v.insert(v.end(), more.begin(), more.end());
        return v;
    }();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    static const KvFixture none{};
    ADD_FAILURE() << "no fixture " << name;
    return none;
}

// The calls after the page that every read begins with.
std::string calls(const std::vector<BYTE>& file) {
    return sotrace_compact(ami_trace(file).calls, SO_PUTMARGINS);
}

// A file whose document text is text, with the writer's default style and layout.
std::vector<BYTE> doc(const std::string& text) {
    KvAmiFile f;
    f.text = text;
    return kvami_file(f).data();
}

// The characters, tabs as tabs, a line end for each paragraph and cell end.
std::string ami_text(const std::vector<BYTE>& file) {
    std::string out;
    for (const SoCall& c : ami_trace(file).calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTCHAR) out += (char)c.num(0);
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_TAB) out += '\t';
        if (c.id == SO_PUTBREAK && (c.num(0) == SOBRK_PARA || c.num(0) == SOBRK_TABLECELL))
            out += '\n';
    }
    return out;
}

TEST(AmiOpen, NamesProtectionAndDamagedFiles) {
    const struct {
        WORD id;
        const char* name;
    } names[] = {{1057, "Ami Professional"},
                 {1056, "Ami"},
                 {1061, "Professional Write PLUS"},
                 {1999, "Ami Professional"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.id);
        SoFileTrace t = ami_trace(fixture("sample").bytes, n.id);
        EXPECT_EQ(t.open_result, VWERR_OK);
        EXPECT_STREQ(t.info.szName, n.name);
        EXPECT_EQ(t.info.wCharset, VWCHARSET_ANSI);
        EXPECT_EQ(t.info.wClass, VWCLASS_DOCUMENT);
    }
    const struct {
        const char* fixture;
        SHORT result;
    } opens[] = {{"encrypted", VWERR_PROTECTED},
                 {"picture_cut_in_frames", VWERR_FAIL},
                 {"picture_cut_in_layouts", VWERR_BADFORMAT},
                 {"picture_ami_trailer_past_end", VWERR_OK},
                 {"picture_trailer_at_text", VWERR_OK},
                 {"ami_huge_table", VWERR_OK}};
    for (const auto& o : opens) {
        SCOPED_TRACE(o.fixture);
        EXPECT_EQ(ami_trace(fixture(o.fixture).bytes).open_result, o.result);
    }
}

// Paragraphs, literals and inline codes, each as the calls it gives.
TEST(AmiCalls, CharactersAndCodes) {
    const struct {
        const char* name;
        const char* text;
        const char* want;
    } cases[] = {
        {"one_crlf_is_a_file_line", "one\r\ntwo\r\n\r\n",
         "one"
         "two{break 1 0}"},
        {"literals", "<< >> @@\r\n\r\n", "< > @@{break 1 0}"},
        {"at_sign_at_start", "@@x\r\n\r\n", "@x{break 1 0}"},
        {"centre_one_paragraph", "<+B>c\r\n\r\nd\r\n\r\n",
         "{paraalign 3}c{break 1 0}{paraalign 1}d{break 1 0}"},
        {"bold_on_off", "a<+!>b<-!>c\r\n\r\n", "a{charattr 2 1}b{charattr 2 0}c{break 1 0}"},
        {"attributes_off_at_end", "<+#><+)>u\r\n\r\n",
         "{charattr 4 1}{charattr 5 1}u{charattr 4 0}{charattr 5 0}{break 1 0}"},
        {"specials", "<*7><**></`><*a></a><\\a><\\\x7f><;><[>\r\n\r\n",
         "{specialcharx 3 1}{specialcharx 5 1}{specialcharx 6 1}A<161><225>{charx 255 1}>["
         "{break 1 0}"},
        {"date_and_page", "<:D><:P>\r\n\r\n", "{specialcharx 9 1}{specialcharx 8 1}{break 1 0}"},
        {"unknown_codes_skipped", "a<:N1<<x<+!>y>b<:>c<#z>d\r\n\r\n", "abcd{break 1 0}"},
        {"indents", "<:I100,20,300,40>x\r\n\r\n", "{paraindents 400 40 120}x{break 1 0}"},
        {"tab", "a\tb\r\n\r\n", "a{specialcharx 1 1}b{break 1 0}"},
        {"lone_angle_ends_text", "a\r\n\r\n>b\r\n\r\n", "a{break 1 0}{break 2 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = calls(doc(c.text));
        // The page's ruler and the style's come first; compare what follows them.
        size_t at = got.find("{endtabstops}");
        ASSERT_NE(at, std::string::npos) << got;
        at = got.find("{endtabstops}", at + 1);
        ASSERT_NE(at, std::string::npos) << got;
        std::string body = got.substr(at + 13);
        size_t end = body.find("{break 2 0}");
        if (std::string(c.want).find("{break 2 0}") == std::string::npos)
            body = body.substr(0, end);
        else
            body = body.substr(0, end + 11);
        EXPECT_EQ(body, c.want);
    }
}

// Style tags, the style's properties and ruler, fonts across paragraphs, capitals, a ruler
// code, a new page layout.
TEST(AmiCalls, StylesRulersFontsAndLayouts) {
    std::string got = calls(fixture("codes").bytes);
    const char* wants[] = {
        // Heading: bold, 18 points, justified, double spacing, its own ruler.
        // Heading: bold, 18 points, centred (code 4), double spacing, its own ruler: a centre
        // tab and a right one with dots.
        "{starttabstops}{tabstop [03 00 00 00 20 00 40 0B 00 00]}"
        "{tabstop [02 00 00 00 2E 00 80 16 00 00]}{endtabstops}"
        "{charattr 2 1}{charheight 36}{charfontbyname 4096 \"Times New Roman\"}{paraalign 3}"
        "{paraspacing 2 480 0 0}Title line{charattr 2 0}{break 1 0}",
        // Body text again: the style's differences back.
        "{charheight 24}{paraalign 1}{paraspacing 1 240 0 0}Plain",
        "Literals < > and a @ sign.{break 1 0}@at the start",
        // A single CR LF is a line of the file, not of the document.
        "A line of the filethat goes on.",
        // A font code lasts to its paragraph's end, as attributes do; one without a name
        // returns to the style's font.
        "{charheight 28}{charfontbyname 4096 \"Courier New\"}Courier from here{break 1 0}"
        "{charheight 24}{charfontbyname 4096 \"Times New Roman\"}still Courier{break 1 0}"
        "{charfontbyname 4096 \"Times New Roman\"}back to the style",
        "{charattr 9 1}capitals{charattr 9 0} then {charattr 11 1}up{charattr 11 0} "
        "{charattr 10 1}down{charattr 10 0}.",
        "{starttabstops}{tabstop [02 00 00 00 20 00 E0 10 00 00]}"
        "{tabstop [04 00 2E 00 20 00 50 19 00 00]}{endtabstops}Ruled{specialcharx 1 1}paragraph",
        // Quote: Arial, justified, indents from x, y, z.
        "{charfontbyname 4096 \"Arial\"}{paraindents 1080 360 360}{paraalign 4}Quoted text",
        "{margins 720 12000}{paraindents 0 0 0}{paraalign 1}{paraspacing 1 240 0 0}"
        "{starttabstops}{tabstop [04 00 2E 00 20 00 A0 05 00 00]}{endtabstops}"
        "{specialcharx 4 2}New page layout",
    };
    for (const char* w : wants) {
        std::string want = w;
        EXPECT_NE(got.find(want), std::string::npos) << "missing: " << want << "\nin: " << got;
    }
}

// A file without "BodyText": its body paragraphs return to the defaults after a heading, in a
// first build and in a chunk rebuilt alike.
TEST(AmiCalls, BodyWithoutBodyTextStyle) {
    std::string got = calls(fixture("no_body_style").bytes);
    EXPECT_NE(got.find("Heading line{charattr 2 0}{break 1 0}{charheight 24}{paraalign 1}"
                       "{paraspacing 1 240 0 0}Body after it"),
              std::string::npos)
        << got;
}

// The table: begun after the paragraph its anchor ends, rows of three cells with their formats,
// the merge, the empty cell, a cell of two paragraphs, numbers by the style's settings; then the
// text after the anchor.
TEST(AmiTables, CellsRowsAndNumbers) {
    std::string got = calls(fixture("table").bytes);
    const char* wants[] = {
        "Anchor here{break 1 0}{begintable}",
        "first{break 1 0}second{tablerowformat 0 500 3 50 1 3}",
        // The currency goes in front (flag 1), a negative in parentheses (flag 0x40).
        "($0.50){break 20 0}",
        "Merged over two{break 20 0}{break 20 0}",
        // An empty cell gives only its break.
        "Row 2 {charattr 2 1}name{charattr 2 0}{break 20 0}{break 20 0}$12%",
        // Kind 3 puts the currency in front of a number typed without one.
        "$12%{tablerowformat",
        "{break 20 0}{break 19 0}{endtable}{break 1 0}After the table{break 1 0}",
    };
    for (const char* w : wants)
        EXPECT_NE(got.find(w), std::string::npos) << "missing: " << w << "\nin: " << got;
    // Row 1's merged pair: the first cell merges right, the second left.
    SoFileTrace t = ami_trace(fixture("table").bytes);
    std::vector<std::vector<int>> rows;
    for (const SoCall& c : t.calls) {
        if (c.id == SO_PUTTABLEROWFORMAT) rows.emplace_back();
        if (c.id == SO_PUTTABLECELLINFO) {
            const std::string b = c.bytes(0);
            ASSERT_EQ(b.size(), (size_t)SOCELL_SIZE);
            rows.back().push_back((BYTE)b[SOCELL_FLAGS]);
            if (rows.size() == 1 && rows.back().size() == 1) {
                EXPECT_EQ(kv_get16((const BYTE*)b.data() + SOCELL_WIDTH), 2100);
                EXPECT_EQ(kv_get16((const BYTE*)b.data() + SOCELL_BORDERS), 20) << "one line";
            }
        }
    }
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], (std::vector<int>{SOCELLF_MERGERIGHT, SOCELLF_MERGELEFT, 0}));
    EXPECT_EQ(rows[0], (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(sotrace_nesting(t.calls), "");
}

// A table whose counts no file of this size can describe is not read: the anchor gives nothing.
TEST(AmiTables, HugeTableIsRefused) {
    std::string got = calls(fixture("ami_huge_table").bytes);
    EXPECT_EQ(got.find("{begintable}"), std::string::npos) << got;
    EXPECT_NE(got.find("Anchor hereAfter the table"), std::string::npos) << got;
}

// An anchor inside a cell of its own table is not followed: the table is read once.
TEST(AmiTables, AnchorInsideACellIsNotFollowed) {
    std::string got = calls(fixture("anchor_in_cell").bytes);
    EXPECT_EQ(got.find("{begintable}"), got.rfind("{begintable}")) << got;
    EXPECT_NE(got.find("outer  again{break 20 0}"), std::string::npos) << got;
    EXPECT_NE(got.find("{endtable}{break 1 0}After the table"), std::string::npos) << got;
}

// Every fixture read in chunks, each chunk rebuilt from its restart data, gives the same bytes.
TEST(AmiChunks, RestartCheckOverEveryFixture) {
    std::vector<KvFixture> all = ks89ami_fixtures(), more = ami_chunk_fixtures();
    all.insert(all.end(), more.begin(), more.end());
    for (const KvFixture& f : all) {
        SCOPED_TRACE(f.name);
        if (ami_trace(f.bytes, f.id).open_result != VWERR_OK) continue;
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(ami_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
        if (f.name == "long" || f.name == "table_long" || f.name == "fonts_long") {
            ASSERT_FALSE(r.built.empty());
            EXPECT_GE(r.built[0].size(), 3u) << "the fixture fills several chunks";
        }
    }
}

// Every break answered 1, so that each read ends at the first break it gives: the reads resume
// (a row break owed after a cell break, a table begun or ended on the next entry) and give the
// same calls, less the page each read starts with, as one read straight through.
TEST(AmiChunks, EveryBreakEndsTheRead) {
    for (const char* name : {"table", "codes", "fonts_long", "sample"}) {
        SCOPED_TRACE(name);
        const KvFixture& f = fixture(name);
        SoTrace t;
        ASSERT_TRUE(sotrace_open(t, ami_filter(), chdoc_fixture_io(f.bytes), f.id));
        t.on_break = [](WORD kind) { return (WORD)(kind == SOBRK_EOF ? 0 : 1); };
        sotrace_run(t);
        std::vector<SoCall> stopped = t.calls;
        sotrace_close(t);
        EXPECT_EQ(sotrace_nesting(stopped), "");
        auto text = [](const std::vector<SoCall>& calls) {
            std::string out;
            for (const SoCall& c : calls)
                if (c.mark == SOMARK_CALL &&
                    (c.id == SO_PUTCHAR || c.id == SO_BEGINTABLE || c.id == SO_ENDTABLE ||
                     c.id == SO_PUTBREAK || c.id == SO_PUTTABLEROWFORMAT))
                    out += std::string(sotrace_name(c.id)) + sotrace_args(c) + "\n";
            return out;
        };
        EXPECT_EQ(text(stopped), text(ami_trace(f.bytes, f.id).calls));
    }
}

// The text of the shared documents is the text the writer describes.
TEST(AmiText, SampleAndLongDocumentsReadAsWritten) {
    for (const KvTextDoc& d : {kvtextdoc_sample(), kvtextdoc_long(60)}) {
        std::vector<BYTE> file = kvami_file(kvami_document(d)).data();
        EXPECT_EQ(kvtextdoc_blanks(ami_text(file)), kvtextdoc_blanks(kvtextdoc_text(d)));
    }
    // A trailer that points outside the file, or into the text, changes nothing of the text.
    EXPECT_EQ(ami_text(fixture("picture_ami_trailer_past_end").bytes),
              ami_text(fixture("picture").bytes));
}

// A frame picture: the frame's size and its line as the borders.
TEST(AmiFrames, PictureFrame) {
    SoFileTrace t = ami_trace(fixture("picture").bytes, AMI_ID);
    int objects = 0;
    for (const SoCall& c : t.calls) {
        if (c.id != SO_PUTGRAPHICOBJECT) continue;
        ++objects;
        const std::string rec = c.bytes(0);
        const BYTE* b = (const BYTE*)rec.data();
        ASSERT_EQ(rec.size(), (size_t)SOOBJ_SIZE);
        EXPECT_EQ(kv_get32(b + SOOBJ_WIDTH), 2880u);
        EXPECT_EQ(kv_get32(b + SOOBJ_HEIGHT), 1440u);
        EXPECT_EQ(so_border_width(so_object_border(b, SOOBJSIDE_LEFT)), 15);
    }
    EXPECT_EQ(objects, 1);
}

// The code skipper is exported by name.
TEST(AmiOpen, BracketBoyIsExported) {
    SoTrace t;
    ASSERT_TRUE(
        sotrace_open(t, ami_filter(), chdoc_fixture_io(fixture("sample").bytes), AMI_PRO_ID));
    EXPECT_NE(GetProcAddress(t.lib, "BRACKETBOY"), nullptr);
    sotrace_close(t);
}

// The sample letter drawn by the engine, compared with its reviewed golden PNG.
TEST(AmiGolden, SampleLetterLooksAsReviewed) {
    const KvFixture& f = fixture("sample");
    ChDoc d = chdoc_open(ami_filter(), f.bytes, f.id);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_TRUE(
        wpdoc_engine_png(chdoc_bin_path("KD89WP.DLL"), d.hFile, 480, 360, "ami_sample.png"));
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/ami_sample.png",
                               "viewer/filters/document/ami/tests/golden/ami_sample.png"),
              "");
}

} // namespace

// KS89MSW through the trace sink and the chunker: opening, the font tables, the summary, text
// bytes and properties, tables, graphics imports, the style sheet beside the document (and only
// there), damaged input, the restart check, and the text libwps's wps2text reads.
#include <gtest/gtest.h>
#include <chdoc.h>
#include <kvgolden.h>
#include <kvhosttool.h>
#include <wpdoc.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sotrace.h>
#include <w16test.h>
#include "msw_fixtures.h"

namespace {

std::string msw_filter() {
    return chdoc_bin_path("KS89MSW.DLL");
}

typedef SoFileTrace MswTrace;

// A file (its companions beside it) read through to its end or its bail-out.
MswTrace msw_trace(const std::vector<BYTE>& file, WORD id,
                   const std::vector<KvFile>& companions = {}) {
    return sotrace_file(msw_filter(), chdoc_fixture_io(file, companions), id);
}

const KvFixture& fixture(const std::string& name) {
    static const std::vector<KvFixture> all = ks89msw_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    static const KvFixture none{};
    ADD_FAILURE() << "no fixture " << name;
    return none;
}

std::string calls(const KvFixture& f, WORD after = SO_PUTMARGINS) {
    return sotrace_compact(msw_trace(f.bytes, f.id, f.companions).calls, after);
}

// A Word 5 file of paragraphs, each of runs.
KvBytes word5(const std::vector<KvMswPara>& paras, const std::string& sheet = "") {
    KvMswFile f;
    f.paras = paras;
    f.sheet = sheet;
    return kvmsw_file(f).data();
}

TEST(MswOpen, NamesCharsetsAndProtection) {
    const struct {
        WORD id;
        const char* name;
        WORD charset;
    } cases[] = {{1000, "Microsoft Word 4", VWCHARSET_PC},
                 {1047, "Windows Write", VWCHARSET_ANSI},
                 {1001, "Microsoft Word 5.x", VWCHARSET_PC},
                 {1076, "Microsoft Word 6.x", VWCHARSET_PC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        MswTrace t = msw_trace(fixture("word4").bytes, c.id);
        EXPECT_EQ(t.open_result, 0);
        EXPECT_STREQ(t.info.szName, c.name);
        EXPECT_EQ(t.info.wCharset, c.charset);
    }
    KvBytes prot = fixture("word4").bytes;
    prot[12] = 1;
    EXPECT_EQ(msw_trace(prot, 1076).open_result, VWERR_PROTECTED);
    EXPECT_EQ(msw_trace(prot, 1001).open_result, 0) << "only Word 6 reads the protection word";
}

// The font tables: Word 4's is the DOS table whatever its header says, with entries 21-23
// empty; Write's is its own.
TEST(MswSection, FontTables) {
    auto entries = [](const KvFixture& f) {
        std::string out;
        for (const SoCall& c : msw_trace(f.bytes, f.id).calls)
            if (c.id == SO_PUTFONTTABLEENTRY)
                out += std::to_string(c.num(0)) + "/" + std::to_string(c.num(1)) + ":" +
                       c.bytes(2) + ";";
        return out;
    };
    std::string dos = entries(fixture("word4"));
    EXPECT_NE(dos.find("20/2:clasic;21/2:;22/2:;23/2:;24/2:roman;"), std::string::npos) << dos;
    EXPECT_NE(dos.find("0/4:courier;1/4:courier;"), std::string::npos);
    EXPECT_NE(dos.find("63/7:;"), std::string::npos);
    EXPECT_EQ(entries(fixture("write")), "0/2:Times New Roman;1/2:Arial;2/2:Courier New;");
}

// The summary goes out once, at the first read, for Word only.
TEST(MswSection, SummaryTagsOnlyForWord) {
    auto tags = [](const KvFixture& f) {
        int n = 0;
        for (const SoCall& c : msw_trace(f.bytes, f.id).calls)
            if (c.id == SO_BEGINTAG) ++n;
        return n;
    };
    EXPECT_EQ(tags(fixture("word4")), 4);
    EXPECT_EQ(tags(fixture("write")), 0);
    EXPECT_EQ(
        calls(fixture("word4"), 0).find("{begintag 1 4294967295 [04 00 00 00]}A. Writer{endtag"),
        calls(fixture("word4"), 0).find("{begintag"));
}

TEST(MswCalls, TextBytesAndCharacterRuns) {
    const struct {
        const char* name;
        KvBytes file;
        std::string want;
    } cases[] = {
        {"margins_and_state", word5({{{{"a\r\n", kvmsw_chp(0, 24, 0)}}, kvmsw_pap(0, 0)}}),
         "{starttabstops}{endtabstops}{paraindents 0 0 0}{paraspacing 3 240 0 0}{paraalign 1}"
         "{charheight 24}{charfontbyid 0}a{break 1 0}{break 2 0}"},
        {"bold_run_then_plain",
         word5({{{{"b", kvmsw_chp(KVA_BOLD, 24, 0)}, {"p\r\n", kvmsw_chp(0, 24, 0)}},
                 kvmsw_pap(1, 0)}}),
         "{starttabstops}{endtabstops}{paraindents 0 0 0}{paraspacing 3 240 0 0}{paraalign 3}"
         "{charattr 2 1}{charheight 24}{charfontbyid 0}b{charattr 2 0}p{break 1 0}{break 2 0}"},
        {"control_bytes",
         word5({{{{"\t\x0b\x0c\x1f\xc4\xff\x0d\r\n", kvmsw_chp(0, 24, 0)}}, kvmsw_pap(0, 0)}}),
         "{starttabstops}{endtabstops}{paraindents 0 0 0}{paraspacing 3 240 0 0}{paraalign 1}"
         "{charheight 24}{charfontbyid 0}{specialcharx 1 1}{specialcharx 5 1}{specialcharx 4 1}"
         "{specialcharx 3 1}{specialcharx 7 1}{specialcharx 6 1}{break 1 0}{break 2 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got = sotrace_compact(msw_trace(c.file, MSW_WORD5_ID).calls, SO_PUTMARGINS);
        EXPECT_EQ(got, c.want);
    }
    // Margins are 1440 and 10080 twips.
    EXPECT_NE(calls(fixture("word4"), 0).find("{margins 1440 10080}"), std::string::npos);
}

// Sections: every section gives the margins again where it starts, 1440 and 10080 twips whatever
// its properties say; an end of 0 or of -1 stands for the end of the text; a damaged table (ends
// that go back, past the text, a table page past the file, one cut) changes where margins come
// but never the text.
TEST(MswCalls, SectionsGiveTheMarginsAgain) {
    const std::string m = "{margins 1440 10080}";
    auto margins_text = [&](const KvFixture& f) {
        std::string out;
        for (const SoCall& c : msw_trace(f.bytes, f.id).calls) {
            if (c.id == SO_PUTMARGINS) out += "|";
            if (c.id == SO_PUTCHAR) out += (char)c.num(0);
            if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_PARA) out += " ";
        }
        return out;
    };
    // The first section ends after "two", the second after "three", or inside "four".
    EXPECT_EQ(margins_text(fixture("sections")), "|one two |three |four five ");
    EXPECT_EQ(margins_text(fixture("sections_inside_paragraph")), "|one two |three fo|ur five ");
    const struct {
        const char* name;
        const char* want;
    } cases[] = {
        {"sections_end_backwards", "|one two ||three four five "},
        {"sections_end_zero", "|one two three four five "},
        {"sections_end_minus_one", "|one two three four five "},
        {"sections_end_past_text", "|one two three four five "},
        {"sections_table_past_file", "|one two three four five "},
        {"sections_cut_in_table", "|one two |three four five "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(margins_text(fixture(c.name)), c.want);
    }
    std::string all = calls(fixture("sections"), 0);
    EXPECT_EQ(all.find(m), all.find("{margins"));
}

// A paragraph that ends a table cell gives break 20, and the row its format and cell records.
TEST(MswCalls, CellEndsAndRows) {
    std::string got = calls(fixture("word4"));
    size_t table = got.find("{begintable}");
    ASSERT_NE(table, std::string::npos);
    EXPECT_EQ(got.find("{begintable}Fruit{break 20 0}Colour{break 20 0}"), table);
    EXPECT_NE(got.find("Count{break 20 0}{tablerowformat 0 0 1 108 1 3}"), std::string::npos);
    EXPECT_NE(got.find("{break 19 0}{endtable}{paraalign 2}"), std::string::npos);
}

// Hidden text ".g.", a name, and two numbers in inches names a picture by file: 2.5 by 1 inch is
// 3600 by 1440 twips. A name longer than the buffer keeps its first characters.
TEST(MswCalls, GraphicsImport) {
    MswTrace t = msw_trace(fixture("graphics_import").bytes, MSW_WORD5_ID);
    const SoCall* obj = nullptr;
    for (const SoCall& c : t.calls)
        if (c.id == SO_PUTGRAPHICOBJECT) obj = &c;
    ASSERT_TRUE(obj);
    std::string rec = obj->bytes(0);
    ASSERT_EQ(rec.size(), (size_t)SOOBJ_SIZE);
    const BYTE* r = (const BYTE*)rec.data();
    EXPECT_EQ(kv_get32(r + SOOBJ_HEIGHT), 3600u);
    EXPECT_EQ(kv_get32(r + SOOBJ_WIDTH), 1440u);
    EXPECT_EQ(kv_get32(r + SOOBJ_DATAKIND), (DWORD)SOOBJD_FILENAME);
    EXPECT_STREQ((const char*)r + SOOBJ_LINKNAME, "chart.pic");
    // The hidden name is shown as hidden text; the text after it as it comes, the picture at
    // the paragraph's end.
    EXPECT_NE(sotrace_compact(t.calls).find(
                  "Before {charattr 15 1}.G.chart.pic;2.5;1{charattr 15 0} after{graphicobject"),
              std::string::npos)
        << sotrace_compact(t.calls, SO_PUTMARGINS);
    std::string long_name = ".g." + std::string(200, 'x') + ";1;1";
    KvBytes f = word5({{{{long_name, kvmsw_chp(0, 24, 0, true)}, {"\r\n", kvmsw_chp(0, 24, 0)}},
                        kvmsw_pap(0, 0)}});
    for (const SoCall& c : msw_trace(f, MSW_WORD5_ID).calls) {
        if (c.id != SO_PUTGRAPHICOBJECT) continue;
        EXPECT_EQ(strlen((const char*)c.bytes(0).data() + SOOBJ_LINKNAME), 65u);
    }
}

// Write picture paragraphs: a metafile (kind 136) as a picture whose bytes follow its head, an
// OLE object (kind 228) with its bytes in the second source record, each followed by a paragraph
// end in place of the paragraph's text; a picture of another kind gives nothing; the text around
// them reads on.
TEST(MswCalls, WritePictureParagraphs) {
    KvRec file = kvmsw_file(kvmsw_write_pictures());
    MswTrace t = msw_trace(file.data(), MSW_WRITE_ID);
    std::vector<std::string> recs;
    for (const SoCall& c : t.calls)
        if (c.id == SO_PUTGRAPHICOBJECT) recs.push_back(c.bytes(0));
    ASSERT_EQ(recs.size(), 2u) << sotrace_compact(t.calls, SO_PUTMARGINS);
    const BYTE* pic = (const BYTE*)recs[0].data();
    DWORD text = file.at("text");
    struct Field {
        int at, width;
        DWORD want;
    } fields[] = {
        {SOOBJ_KIND, 2, SOOBJK_PICTURE},   {SOOBJ_FILETYPE, 2, 5000},
        {SOOBJ_OWNHEIGHT, 4, 1440},        {SOOBJ_OWNWIDTH, 4, 1440},
        {SOOBJ_HEIGHT, 4, 1440},           {SOOBJ_WIDTH, 4, 720},
        {SOOBJ_DATAKIND, 4, SOOBJD_BYTES}, {SOOBJ_DATAOFFSET, 4, text + 8 + 40},
        {SOOBJ_BORDERS + 6, 2, SOBORDER_NONE},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.width == 2 ? kv_get16(pic + f.at) : kv_get32(pic + f.at), f.want) << f.at;
    EXPECT_GT(kv_get32(pic + SOOBJ_DATALENGTH), 40u);
    const BYTE* ole = (const BYTE*)recs[1].data();
    EXPECT_EQ(kv_get16(ole + SOOBJ_KIND), SOOBJK_OLE1);
    EXPECT_EQ(kv_get16(ole + SOOBJ_OLE), 1u);
    EXPECT_EQ(kv_get32(ole + SOOBJ_DATAKIND), 0u);
    EXPECT_EQ(kv_get32(ole + SOOBJ_SOURCE2), (DWORD)SOOBJD_BYTES);
    EXPECT_EQ(kv_get32(ole + SOOBJ_SOURCE2 + 520), 64u);
    std::string compact = sotrace_compact(t.calls, SO_PUTMARGINS);
    EXPECT_NE(compact.find("Before{break 1"), std::string::npos) << compact;
    EXPECT_NE(compact.find("After{break 1"), std::string::npos) << compact;
    EXPECT_EQ(compact.find("\x4F"), std::string::npos) << "no picture byte read as text";
}

// The style sheet the document names is opened beside it, by the last component of the name:
// a sheet at the full path the document gives is never read.
TEST(MswStyleSheet, OnlyBesideTheDocument) {
    KvBytes sheet = kvmsw_style_sheet(40, 8).data();
    std::vector<KvMswPara> paras = {{{{"styled\r\n", {}}}, {}}};
    auto height = [](const MswTrace& t) {
        for (const SoCall& c : t.calls)
            if (c.id == SO_PUTCHARHEIGHT) return (int)c.num(0);
        return 0;
    };
    // Beside the document under the name's last component.
    EXPECT_EQ(height(msw_trace(word5(paras, "C:\\STYLES\\NORMAL.STY"), MSW_WORD5_ID,
                               {{"NORMAL.STY", sheet}})),
              40);
    // At the full path only: a host file the document names by drive Z:.
    std::string dir = w16test_root() + "/elsewhere";
    system(("mkdir -p '" + dir + "'").c_str());
    {
        std::ofstream o(dir + "/OTHER.STY", std::ios::binary);
        o.write((const char*)sheet.data(), (std::streamsize)sheet.size());
    }
    std::string dos = "Z:" + dir + "/OTHER.STY";
    for (char& c : dos)
        if (c == '/') c = '\\';
    EXPECT_EQ(height(msw_trace(word5(paras, dos), MSW_WORD5_ID, {{"UNUSED.TXT", {'x'}}})), 24)
        << "the sheet at " << dos << " must not be read";
    // A damaged sheet leaves the styles without properties.
    EXPECT_EQ(height(msw_trace(fixture("style_sheet_truncated").bytes, MSW_WORD5_ID,
                               fixture("style_sheet_truncated").companions)),
              32);
}

// Damaged copies end with the end-of-file break, and their calls nest.
TEST(MswDamage, EveryFixtureEndsAndNests) {
    for (const KvFixture& f : ks89msw_fixtures()) {
        SCOPED_TRACE(f.name);
        MswTrace t = msw_trace(f.bytes, f.id, f.companions);
        ASSERT_FALSE(t.calls.empty());
        EXPECT_EQ(sotrace_line(t.calls.back()).find("_SOPUTBREAK 2"), 3u)
            << sotrace_line(t.calls.back());
        KvCaseResult r = sotrace_case(msw_filter(), f.bytes, f.id, f.companions);
        EXPECT_NE(r.end, KVCASE_FAULT) << r.what;
    }
}

TEST(MswChunks, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89msw_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(msw_filter(), f.bytes, f.id, f.companions); });
        EXPECT_TRUE(r.ok) << r.failure;
        if (f.name != "long" || r.built.empty()) continue;
        EXPECT_GE(r.built[0].size(), 3u) << "the fixture fills several chunks";
    }
}

// The characters of the text (tags and hidden text left out), tabs as tabs, a line end for each
// paragraph and cell end.
std::string msw_text(const KvFixture& f) {
    std::string out;
    int tags = 0;
    bool hidden = false;
    for (const SoCall& c : msw_trace(f.bytes, f.id, f.companions).calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_BEGINTAG) ++tags;
        if (c.id == SO_ENDTAG) --tags;
        if (c.id == SO_PUTCHARATTR && c.num(0) == SOATTR_HIDDEN) hidden = c.num(1) != 0;
        if (tags || hidden) continue;
        if (c.id == SO_PUTCHAR) out += (char)c.num(0);
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_TAB) out += '\t';
        if (c.id == SO_PUTBREAK && (c.num(0) == SOBRK_PARA || c.num(0) == SOBRK_TABLECELL))
            out += '\n';
    }
    return out;
}

// What a command prints for the fixture written as a file of the given name in a fresh
// directory (or the file it writes there), or "failed".
std::string run_on(const std::string& command, const KvFixture& f, const std::string& name,
                   const std::string& out_file = "") {
    return kvtool_run_on("oracle", command, f.bytes, name, out_file);
}

bool have(const char* tool) {
    return kvtool_have(tool);
}

// wps2text reads the Word for DOS and Write fixtures (one of three sections among them) as the
// filter does: the same text, blanks made one (its byte order mark dropped). A section that ends
// inside a paragraph wps2text shows that paragraph's text twice; the filter shows it once.
TEST(MswOracle, Wps2textReadsTheSameText) {
    if (!have("wps2text")) GTEST_SKIP() << "wps2text (libwps-tools) is not installed";
    for (const char* name : {"word4", "word5", "write", "long", "sections"}) {
        SCOPED_TRACE(name);
        const KvFixture& f = fixture(name);
        std::string theirs = run_on("wps2text", f, "DOC.DOC");
        ASSERT_NE(theirs, "failed");
        EXPECT_EQ(kvtextdoc_blanks(msw_text(f)), kvtextdoc_blanks(theirs));
    }
}

// LibreOffice converts the Write fixture to text with the same words.
TEST(MswOracle, SofficeReadsTheWriteFixture) {
    if (!have("soffice")) GTEST_SKIP() << "soffice (libreoffice-writer-nogui) is not installed";
    const KvFixture& f = fixture("write");
    std::string dir = w16test_root() + "/oracle";
    std::string theirs = run_on("soffice --headless -env:UserInstallation=file://" + dir +
                                    "/lo --convert-to txt:Text",
                                f, "LETTER.WRI", "LETTER.txt");
    ASSERT_NE(theirs, "failed");
    if (theirs.rfind("\xEF\xBB\xBF", 0) == 0) theirs = theirs.substr(3);
    EXPECT_EQ(kvtextdoc_blanks(msw_text(f)), kvtextdoc_blanks(theirs));
}

// The Write letter drawn by the engine, compared with its reviewed golden PNG.
TEST(MswGolden, WriteLetterLooksAsReviewed) {
    const KvFixture& f = fixture("write");
    ChDoc d = chdoc_open(msw_filter(), f.bytes, f.id);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_TRUE(wpdoc_engine_png(chdoc_bin_path("KD89WP.DLL"), d.hFile, 480, 360, "msw_write.png"));
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/msw_write.png",
                               "viewer/filters/document/msword/tests/golden/msw_write.png"),
              "");
}

// A chunk rebuilt from the start of a Word document (summary tags first) that continues inside a
// row longer than a chunk: the skip that rebuilds it counts every break after the tags as the
// first build did, so it comes back byte for byte.
TEST(MswChunks, SummaryThenARowLongerThanAChunk) {
    for (bool summary : {false, true}) {
        SCOPED_TRACE(summary ? "with summary" : "without summary");
        KvMswFile f;
        if (summary) f.summary = {"Title", "Author", "", ""};
        std::string cells;
        for (int c = 0; c < 80; ++c)
            cells +=
                "Heading " + std::to_string(c) + "\tbody text of a cell that fills the chunk\r\n";
        f.paras.push_back({{{cells, kvmsw_chp(0, 24, 0)}}, kvmsw_cell_pap(0, 500, true)});
        f.paras.push_back({{{"after\r\n", kvmsw_chp(0, 24, 0)}}, kvmsw_pap(0, 0)});
        KvBytes file = kvmsw_file(f).data();
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(msw_filter(), file, 1001); });
        EXPECT_TRUE(r.ok) << r.failure;
        ASSERT_FALSE(r.built.empty());
        EXPECT_GE(r.built[0].size(), 2u) << "the row continues into a second chunk";
    }
}

// A paragraph-property run that ends inside a paragraph (a damaged page): the paragraph keeps
// the properties it started with up to its end, so no row ends in its middle.
TEST(MswCalls, RunEndingInsideAParagraph) {
    const KvFixture& f = fixture("run_ends_inside_paragraph");
    std::string got = sotrace_compact(msw_trace(f.bytes, f.id).calls, SO_PUTMARGINS);
    EXPECT_NE(got.find("Heading{break 20 0}"), std::string::npos) << got;
}

} // namespace

// KS89WORK through the trace sink and the chunker: opening (names, character sets, the stream
// "MN0"), the font tables, the characters of each version and the code page 850 table, bullets,
// objects, damaged input, the restart check, and the engine's picture of the letter.
#include <gtest/gtest.h>
#include <sstream>
#include <chdoc.h>
#include <kvgolden.h>
#include <kvhosttool.h>
#include <sotrace.h>
#include <w16test.h>
#include <wpdoc.h>
#include <w16/cp850.h>
#include "wk_fixtures.h"

namespace {

std::string wk_filter() {
    return chdoc_bin_path("KS89WORK.DLL");
}

SoFileTrace wk_trace(const std::vector<BYTE>& file, WORD id) {
    return sotrace_file(wk_filter(), chdoc_fixture_io(file), id);
}

const KvFixture& fixture(const std::string& name) {
    static const std::vector<KvFixture> all = ks89work_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    static const KvFixture none{};
    ADD_FAILURE() << "no fixture " << name;
    return none;
}

// One paragraph of one run in a version, the calls after the margins.
std::string one_run(const std::string& text, int version, WORD id, unsigned bits = 0) {
    KvWorksFile f;
    f.version = version;
    f.paras.push_back({{{text, bits, 0, 24}}});
    return sotrace_compact(wk_trace(kvworks_stream(f).data(), id).calls, SO_PUTMARGINS);
}

// The text of a file as the view's text gives it: characters, tabs and paragraph ends.
std::string wk_text(const KvFixture& f) {
    std::string out;
    for (const SoCall& c : wk_trace(f.bytes, f.id).calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTCHAR) out += (char)c.num(0);
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == 1) out += '\t';
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_PARA) out += '\n';
    }
    return out;
}

TEST(WkOpen, NamesAndCharacterSets) {
    const struct {
        const char* fixture;
        WORD id;
        const char* name;
        WORD charset;
    } cases[] = {
        {"dos", 1048, "Microsoft Works 1.0", VWCHARSET_PC},
        {"dos", 1049, "Microsoft Works 2.0", VWCHARSET_PC},
        {"win1", 1068, "Microsoft Works (Windows)", VWCHARSET_ANSI},
        {"win3", 1093, "Microsoft Works (Windows) 3", VWCHARSET_ANSI},
        {"win3", 1105, "Microsoft Works (Windows) 3", VWCHARSET_ANSI},
        {"win4_compound", 1093, "Microsoft Works (Windows) 4", VWCHARSET_ANSI},
        {"win4_compound", 1105, "Microsoft Works (Windows) 4", VWCHARSET_ANSI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " as " + std::to_string(c.id));
        SoFileTrace t = wk_trace(fixture(c.fixture).bytes, c.id);
        EXPECT_EQ(t.open_result, VWERR_OK);
        EXPECT_EQ(t.info.wClass, VWCLASS_DOCUMENT);
        EXPECT_STREQ(t.info.szName, c.name);
        EXPECT_EQ(t.info.wCharset, c.charset);
    }
    EXPECT_EQ(wk_trace(fixture("mn0_missing").bytes, WK_WIN4_ID).open_result, VWERR_NOSTREAM);
}

TEST(WkSection, FontTables) {
    auto entries = [](const KvFixture& f) {
        std::string out;
        int n = 0;
        for (const SoCall& c : wk_trace(f.bytes, f.id).calls)
            if (c.id == SO_PUTFONTTABLEENTRY) {
                ++n;
                out += std::to_string(c.num(0)) + "/" + std::to_string(c.num(1)) + ":" +
                       c.bytes(2) + ";";
            }
        return std::make_pair(n, out);
    };
    auto dos = entries(fixture("dos"));
    EXPECT_EQ(dos.first, 64) << "the DOS font-name table";
    EXPECT_EQ(dos.second.rfind("0/4:courier;1/4:courier;", 0), 0u) << dos.second;
    // Pitch and family 0x12 is roman (2), 0x22 swiss (3) (the writer's choice past the first).
    EXPECT_EQ(entries(fixture("win3")).second, "0/2:Times New Roman;1/3:Arial;2/3:Courier New;");
    KvWorksFile f;
    f.fonts = {std::string(40, 'N'), "Script"};
    f.paras.push_back({{{"x\r\n"}}});
    KvBytes b = kvworks_stream(f).data();
    std::string got = entries({"long", WK_WIN3_ID, b}).second;
    EXPECT_EQ(got, "0/2:" + std::string(30, 'N') + ";1/3:Script;") << "30 name bytes are used";
}

// Control characters and the upper half, per version: DOS shows 196 and 202 as special
// characters, Works for Windows translates 15, 20, 21 and code page 850, version 2 knows 18 and
// 31 17, version 3's 15 emits nothing.
TEST(WkCalls, CharactersPerVersion) {
    const struct {
        const char* name;
        std::string text;
        int version;
        WORD id;
        unsigned bits;
        std::string want;
    } cases[] = {
        {"plain", "ab\r\n", KVWORKS_WIN3, 1093, 0,
         "{charheight 24}{charfontbyid 0}ab{break 1 0}{break 2 0}"},
        {"controls_plain", "\x01\x02\x07\x09\x0B\x0C\x11\r\n", KVWORKS_WIN3, 1093, 0,
         "{charheight 24}{charfontbyid 0}{charx 1 7}{charx 2 7}{charx 7 7}{specialcharx 1 1}"
         "{specialcharx 5 1}{specialcharx 4 1}-{break 1 0}{break 2 0}"},
        {"controls_special", "\x01\x02\x03\x04\x09\n", KVWORKS_WIN3, 1093, KVWORKS_SPECIAL,
         "{charheight 24}{charfontbyid 0} {specialcharx 8 1}{specialcharx 9 1}"
         "{specialcharx 10 1}<9>{break 1 0}{break 2 0}"},
        {"version2_18_and_31_17", "\x12\x1F\x11\x1Fx\n", KVWORKS_WIN3, 1093, 0,
         "{charheight 24}{charfontbyid 0}{specialcharx 6 1}{specialcharx 7 1}"
         "{specialcharx 3 1}x{break 1 0}{break 2 0}"},
        {"version1_18_and_31", "\x12\x1F\x11\n", KVWORKS_WIN1, 1068, 0,
         "{charheight 24}{charfontbyid 0}{specialcharx 3 1}-{break 1 0}{break 2 0}"},
        {"version1_translates", "\x0F\x14\x15\x80\x82\xFF\n", KVWORKS_WIN1, 1068, 0,
         "{charheight 24}{charfontbyid 0}<164><182><167><199><233><160>{break 1 0}{break 2 0}"},
        {"version2_keeps_bytes", "\x0F\x80\xC4\xCA\xFF\n", KVWORKS_WIN3, 1093, 0,
         "{charheight 24}{charfontbyid 0}<15><128><196><202>{charx 255 1}{break 1 0}"
         "{break 2 0}"},
        {"dos_196_202", "\xC4\xCA\xC3\n", KVWORKS_DOS, 1049, 0,
         "{charheight 24}{charfontbyid 0}{specialcharx 7 1}{specialcharx 6 1}<195>"
         "{break 1 0}{break 2 0}"},
        {"version3_15_emits_nothing", "a\x0F" "b\n", KVWORKS_WIN4, 1105, 0,
         "{charheight 24}{charfontbyid 0}ab{break 1 0}{break 2 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(one_run(c.text, c.version, c.id, c.bits), c.want);
    }
}

// Character properties are emitted where they change: bold on, height, font, bold off.
TEST(WkCalls, CharacterPropertiesChange) {
    KvWorksFile f;
    f.paras.push_back({{{"a", KVWORKS_BOLD | KVWORKS_ITALIC, 1, 20}, {"b", KVWORKS_ITALIC, 1, 20},
                        {"c\n", KVWORKS_UNDERLINE | KVWORKS_STRIKE, 0, 28}}});
    EXPECT_EQ(sotrace_compact(wk_trace(kvworks_stream(f).data(), WK_WIN3_ID).calls, SO_PUTMARGINS),
              "{charattr 2 1}{charattr 3 1}{charheight 20}{charfontbyid 1}a{charattr 2 0}b"
              "{charattr 3 0}{charattr 4 1}{charattr 12 1}{charheight 28}{charfontbyid 0}c"
              "{break 1 0}{break 2 0}");
}

TEST(WkCalls, MarginsFromTheHeaderOrTheVersion3Block) {
    for (int version : {KVWORKS_WIN3, KVWORKS_WIN4}) {
        SCOPED_TRACE(version);
        KvWorksFile f;
        f.version = version;
        f.left = 1000;
        f.right = 800;
        f.width = 12000;
        f.paras.push_back({{{"m\n"}}});
        std::vector<BYTE> b = kvworks_stream(f).data();
        if (version == KVWORKS_WIN4) {
            // The words at 104 say otherwise: the block is read.
            b[104] = 0;
            b[105] = 0;
        }
        std::string got =
            sotrace_compact(wk_trace(b, version == KVWORKS_WIN4 ? WK_WIN4_ID : WK_WIN3_ID).calls);
        EXPECT_NE(got.find("{margins 1000 11200}"), std::string::npos) << got;
    }
}

// Code page 850's upper half as Works for Windows shows it: each byte is what iconv gives for
// 850 to 1252 where 1252 has the character, and w16's OEM-to-ANSI look-alike where it has none.
TEST(WkCharset, Cp850TableMatchesIconv) {
    std::string text;
    for (int c = 0x80; c < 0x100; ++c) text += (char)c;
    KvWorksFile f;
    f.version = KVWORKS_WIN1;
    f.paras.push_back({{{text + "\n"}}});
    std::vector<int> shown;
    for (const SoCall& c : wk_trace(kvworks_stream(f).data(), WK_WIN1_ID).calls)
        if (c.id == SO_PUTCHAR || c.id == SO_PUTCHARX) shown.push_back((int)c.num(0));
    ASSERT_EQ(shown.size(), 128u);
    std::string dir = kvtool_dir("wkiconv");
    int exact = 0;
    for (int c = 0x80; c < 0x100; ++c) {
        SCOPED_TRACE(c);
        kvtool_write(dir + "/c", {(BYTE)c});
        std::string out;
        int rc = kvtool_run("iconv -f CP850 -t CP1252 " + kvtool_quote(dir + "/c") + " 2>/dev/null",
                            &out);
        if (rc == 0 && out.size() == 1) {
            ++exact;
            EXPECT_EQ(shown[c - 0x80], (int)(BYTE)out[0]);
        } else {
            EXPECT_EQ(shown[c - 0x80], (int)W16_OEM850_TO_ANSI[c - 0x80]);
        }
    }
    EXPECT_GE(exact, 90) << "iconv gives most of the upper half";
}

// A bulleted paragraph starts with character 149 and a tab, also when it opens a chunk.
TEST(WkBullets, BulletedParagraphsStartWithBulletAndTab) {
    std::string got = sotrace_compact(wk_trace(fixture("bullets").bytes, WK_WIN3_ID).calls);
    const std::string bullet = "{charx 149 1}{specialcharx 1 1}";
    EXPECT_EQ(got.find(bullet), got.find("Item 0") - bullet.size() - 0) << got.substr(0, 300);
    size_t at = got.find("Item 3 ");
    ASSERT_NE(at, std::string::npos);
    size_t before = got.rfind("{break 1 0}", at);
    EXPECT_EQ(got.substr(before, at - before).find(bullet), std::string::npos)
        << "item 3 has no bullet";
    EXPECT_EQ(got.find(bullet + "Item 4"), got.find("Item 4") - bullet.size());
    int bullets = 0;
    for (size_t p = got.find(bullet); p != std::string::npos; p = got.find(bullet, p + 1)) ++bullets;
    EXPECT_EQ(bullets, 300);
}

// A paragraph block's entries are walked by their ids' sizes to the bullet; an id of unknown size
// or a value cut by the block's end ends the walk. libwps's wps2raw makes the same paragraphs
// list items, centred and indented where the entries say so.
TEST(WkBullets, ParagraphBlockEntries) {
    const struct {
        const char* name;
        std::vector<BYTE> block;
        bool bullet;
        const char* theirs; // in wps2raw's paragraph, or ""
    } cases[] = {
        {"bullet_alone", {0, 0, 0, 0x0E, 1}, true, ""},
        {"after_alignment_and_indent", {0, 0, 0, 0x05, 1, 0x12, 0x00, 0x04, 0x0E, 1}, true,
         "fo:text-align: center"},
        {"bullet_0", {0, 0, 0, 0x0E, 0}, false, ""},
        {"after_id_0", {0, 0, 0, 0x00, 0x0E, 1}, false, ""},
        {"after_unknown_id", {0, 0, 0, 0x40, 1, 0x0E, 1}, false, ""},
        {"value_cut", {0, 0, 0, 0x12, 0x00}, false, ""},
        {"indent_then_bullet", {0, 0, 0, 0x11, 0x00, 0x04, 0x0E, 2}, true,
         "fo:margin-right: 0.7111in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvWorksFile f;
        f.paras.push_back({{{"first\r\n"}}, 0, {}});
        f.paras.push_back({{{"second\r\n"}}, 0, c.block});
        std::vector<BYTE> bytes = kvworks_stream(f).data();
        std::string got = sotrace_compact(wk_trace(bytes, WK_WIN3_ID).calls, SO_PUTMARGINS);
        EXPECT_EQ(got.find("{charx 149 1}{specialcharx 1 1}second") != std::string::npos, c.bullet)
            << got;
        if (!kvtool_have("wps2raw")) continue;
        std::string raw = kvtool_run_on("wkoracle", "wps2raw", bytes, "PARA.WPS");
        EXPECT_EQ(raw.find("openListElement(") != std::string::npos, c.bullet) << raw;
        if (*c.theirs) EXPECT_NE(raw.find(c.theirs), std::string::npos) << raw;
    }
}

TEST(WkObjects, ThreeKindsAndEntriesPastTheStream) {
    auto objects = [](const KvFixture& f) {
        std::vector<std::vector<BYTE>> out;
        for (const SoCall& c : wk_trace(f.bytes, f.id).calls)
            if (c.id == SO_PUTGRAPHICOBJECT) {
                std::string b = c.bytes(0);
                out.emplace_back(b.begin(), b.end());
            }
        return out;
    };
    for (const char* name : {"objects", "objects_compound"}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<BYTE>> o = objects(fixture(name));
        ASSERT_EQ(o.size(), 3u);
        for (const auto& rec : o) ASSERT_EQ(rec.size(), (size_t)SOOBJ_SIZE);
        EXPECT_EQ(kv_get32(o[0].data() + SOOBJ_KIND), (DWORD)SOOBJK_OLE1);
        EXPECT_EQ(kv_get32(o[0].data() + SOOBJ_DATALENGTH), 48u);
        EXPECT_EQ(kv_get32(o[1].data() + SOOBJ_KIND), (DWORD)SOOBJK_OLE2);
        EXPECT_STREQ((const char*)o[1].data() + SOOBJ_STREAMPATH, "MatOST\\MatadorObject7");
        EXPECT_EQ(kv_get32(o[2].data() + SOOBJ_KIND), (DWORD)SOOBJK_PICTURE);
        EXPECT_EQ(kv_get16(o[2].data() + SOOBJ_FILETYPE), 5000u) << "a metafile";
        EXPECT_EQ(kv_get32(o[2].data() + SOOBJ_DATAOFFSET),
                  kv_get32(o[0].data() + SOOBJ_DATAOFFSET) + 48 + 8 + 8);
        EXPECT_EQ(kv_get32(o[2].data() + SOOBJ_DATALENGTH), 18u);
        EXPECT_STREQ((const char*)o[2].data() + SOOBJ_STREAMPATH,
                     std::string(name) == "objects" ? "" : "MN0");
    }
    EXPECT_EQ(objects(fixture("objects_object_past_end")).size(), 2u);
    EXPECT_EQ(objects(fixture("objects_object_size_past_end")).size(), 2u);
}

TEST(WkDamage, DamagedFilesEndCleanly) {
    for (const KvFixture& f : ks89work_fixtures()) {
        SCOPED_TRACE(f.name);
        SoFileTrace t = wk_trace(f.bytes, f.id);
        if (t.open_result != 0) continue;
        bool eof = false;
        for (const SoCall& c : t.calls) eof |= c.id == SO_PUTBREAK && c.num(0) == SOBRK_EOF;
        EXPECT_TRUE(eof) << "the read reaches the end of the text";
        EXPECT_EQ(sotrace_nesting(t.calls), "");
    }
    std::string bold = sotrace_compact(wk_trace(fixture("win3_chp_pages_in_header").bytes,
                                                WK_WIN3_ID).calls, SO_PUTMARGINS);
    EXPECT_EQ(bold.rfind("{charattr 2 1}{charheight 30}{charfontbyid 0}Sample", 0), 0u) << bold;
    // The text ends where the file does.
    const KvBytes& cut = fixture("win3_cut_in_text").bytes;
    std::string want;
    for (size_t i = 256; i < cut.size(); ++i)
        if (cut[i] != '\r') want += cut[i] == '\n' ? '\n' : (char)cut[i];
    EXPECT_EQ(wk_text(fixture("win3_cut_in_text")), want);
}

TEST(WkChunks, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89work_fixtures()) {
        SCOPED_TRACE(f.name);
        if (wk_trace(f.bytes, f.id).open_result != 0) continue;
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(wk_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
        if (f.name == "bullets" && !r.built.empty()) {
            EXPECT_GE(r.built[0].size(), 3u) << "the bulleted list fills several chunks";
        }
    }
}

TEST(WkText, SampleLetterText) {
    std::string want = kvtextdoc_blanks(kvtextdoc_text(kvtextdoc_sample()));
    for (const char* name : {"dos", "win1", "win3", "win4_compound"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kvtextdoc_blanks(wk_text(fixture(name))), want);
    }
}

// As a user meets the files: kvxid names each version by its id, and kvxview --text shows the
// letter's text.
TEST(WkTools, KvxidNamesAndKvxviewShowsTheText) {
    KvTextDoc sample = kvtextdoc_sample();
    const struct {
        const char* file;
        std::vector<BYTE> bytes;
        WORD id;
    } cases[] = {
        {"LETTER2.WPS", kvworks_stream(kvworks_document(sample, KVWORKS_DOS)).data(), 1049},
        {"LETTERW.WPS", kvworks_stream(kvworks_document(sample, KVWORKS_WIN1)).data(), 1068},
        {"LETTER3.WPS", kvworks_compound(kvworks_document(sample, KVWORKS_WIN3)), 1093},
        {"LETTER4.WPS", kvworks_compound(kvworks_document(sample, KVWORKS_WIN4)), 1105},
    };
    std::string dir = kvtool_dir("wktools");
    std::string want = kvtextdoc_blanks(kvtextdoc_text(sample));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir + "/" + c.file;
        kvtool_write(path, c.bytes);
        std::string id, text;
        std::string env = "W16_ROOT=" + kvtool_quote(dir + "/root") + " ";
        ASSERT_EQ(kvtool_run(env + kvtool_quote(w16test_bin("kvxid")) + " " + kvtool_quote(path), &id),
                  0);
        EXPECT_NE(id.find("(" + std::to_string(c.id) + ")"), std::string::npos) << id;
        ASSERT_EQ(kvtool_run(env + kvtool_quote(w16test_bin("kvxview")) + " --text " +
                                 kvtool_quote(path),
                             &text),
                  0);
        EXPECT_EQ(kvtextdoc_blanks(text), want);
    }
}

// What kvxview --text shows of a file written under the given name.
std::string kvxview_text(const std::vector<BYTE>& bytes, const std::string& name) {
    return kvtool_kvxview(w16test_bin("kvxview"), "wkview", "--text", bytes, name);
}

// Text without its blanks, and without the bullet and tab that start each bulleted paragraph.
std::string unbulleted_words(const std::string& s) {
    std::string out;
    const std::string bullet = "\xE2\x80\xA2\t";
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, bullet.size(), bullet) == 0) {
            i += bullet.size() - 1;
            continue;
        }
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') out += s[i];
    }
    return out;
}

// libwps's wps2text reads every Works fixture with the text kvxview --text shows, blanks made
// one. Bulleted paragraphs are list items to it, printed without a line between them and
// without their bullets: those are held to the same characters, blanks and bullets aside.
TEST(WkOracle, Wps2textPrintsTheTextKvxviewShows) {
    if (!kvtool_have("wps2text")) GTEST_SKIP() << "wps2text (libwps-tools) is not installed";
    for (const char* name :
         {"dos", "win1", "win3", "win4_compound", "objects", "objects_compound", "bullets"}) {
        SCOPED_TRACE(name);
        const KvFixture& f = fixture(name);
        std::string theirs = kvtool_run_on("wkoracle", "wps2text", f.bytes, "DOC.WPS");
        std::string ours = kvxview_text(f.bytes, "DOC.WPS");
        ASSERT_NE(theirs, "failed");
        ASSERT_NE(ours, "failed");
        if (std::string(name) == "bullets") {
            EXPECT_EQ(unbulleted_words(ours), unbulleted_words(theirs));
            EXPECT_NE(ours, theirs) << "kvxview shows the bullets";
        } else {
            EXPECT_EQ(kvtextdoc_blanks(ours), kvtextdoc_blanks(theirs));
        }
    }
}

// Version 3's character 15 is nothing to libwps either: wps2text and kvxview --text show the
// letters around it and nothing between them.
TEST(WkOracle, Version3Character15ShowsNothing) {
    if (!kvtool_have("wps2text")) GTEST_SKIP() << "wps2text (libwps-tools) is not installed";
    KvWorksFile f;
    f.version = KVWORKS_WIN4;
    f.paras.push_back({{{"a\x0F" "b\r\n"}}});
    std::vector<BYTE> bytes = kvworks_compound(f);
    EXPECT_EQ(kvtextdoc_blanks(kvtool_run_on("wkoracle", "wps2text", bytes, "C15.WPS")), "ab");
    EXPECT_EQ(kvtextdoc_blanks(kvxview_text(bytes, "C15.WPS")), "ab");
}

// A DOS document's upper half is code page 850 to libwps and to kvxview alike.
TEST(WkOracle, DosUpperHalfIsCodePage850) {
    if (!kvtool_have("wps2text")) GTEST_SKIP() << "wps2text (libwps-tools) is not installed";
    KvWorksFile f;
    f.version = KVWORKS_DOS;
    f.paras.push_back({{{"caf\x82 \x9C \xE1 \xA5\r\n"}}});
    std::vector<BYTE> bytes = kvworks_stream(f).data();
    std::string want = "caf\xC3\xA9 \xC2\xA3 \xC3\x9F \xC3\x91";
    EXPECT_EQ(kvtextdoc_blanks(kvtool_run_on("wkoracle", "wps2text", bytes, "DOS.WPS")), want);
    EXPECT_EQ(kvtextdoc_blanks(kvxview_text(bytes, "DOS.WPS")), want);
}

// The attributes libwps's wps2raw gives each run of text: "b" bold, "i" italic, "u" underlined,
// "s" struck out, then the size in points and the font's name.
std::vector<std::string> wps2raw_runs(const std::string& raw) {
    std::vector<std::string> out;
    std::string span;
    std::istringstream in(raw);
    for (std::string line; std::getline(in, line);) {
        if (line.find("openSpan(") != std::string::npos) span = line;
        size_t at = line.find("insertText(text: ");
        if (at == std::string::npos) continue;
        std::string text = line.substr(at + 17, line.rfind(')') - at - 17);
        std::string a;
        if (span.find("font-weight: bold") != std::string::npos) a += "b";
        if (span.find("font-style: italic") != std::string::npos) a += "i";
        if (span.find("text-underline-type: single") != std::string::npos) a += "u";
        if (span.find("text-line-through-type: single") != std::string::npos) a += "s";
        size_t size = span.find("font-size: ");
        if (size != std::string::npos) a += " " + span.substr(size + 11, span.find('.', size) - size - 11);
        size_t font = span.find("style:font-name: ");
        if (font != std::string::npos)
            a += " " + span.substr(font + 17, span.find_first_of(",)", font) - font - 17);
        out.push_back(text + ":" + a);
    }
    return out;
}

// wps2raw shows bold, italic, underline and strike-out, the height and the font where the
// writer put them, in a Works for Windows file, the same as "MN0" of a compound file, and a DOS
// file (whose font ids name the DOS font table, which libwps does not share); and the bulleted
// paragraphs as list items.
TEST(WkOracle, Wps2rawShowsTheCharacterProperties) {
    if (!kvtool_have("wps2raw")) GTEST_SKIP() << "wps2raw (libwps-tools) is not installed";
    KvWorksFile f;
    f.fonts = {"Times New Roman", "Arial"};
    f.paras.push_back({{{"plain ", 0, 0, 24},
                        {"bold", KVWORKS_BOLD, 0, 24},
                        {" then ", 0, 1, 20},
                        {"italic", KVWORKS_ITALIC, 1, 20},
                        {" and ", 0, 0, 24},
                        {"under", KVWORKS_UNDERLINE, 0, 28},
                        {" or ", 0, 0, 24},
                        {"struck", KVWORKS_STRIKE, 0, 24},
                        {" and ", 0, 0, 24},
                        {"all\r\n", KVWORKS_BOLD | KVWORKS_ITALIC | KVWORKS_UNDERLINE, 1, 32}},
                       0});
    const std::vector<std::string> want = {"plain : 12 Times New Roman", "bold:b 12 Times New Roman",
                                           " then : 10 Arial",           "italic:i 10 Arial",
                                           " and : 12 Times New Roman",  "under:u 14 Times New Roman",
                                           " or : 12 Times New Roman",   "struck:s 12 Times New Roman",
                                           " and : 12 Times New Roman",  "all:biu 16 Arial"};
    auto attrs_only = [](std::vector<std::string> runs) {
        for (std::string& r : runs) r = r.substr(0, r.find(' ', r.find(':')));
        return runs;
    };
    for (int version : {KVWORKS_DOS, KVWORKS_WIN3, KVWORKS_WIN4}) {
        SCOPED_TRACE(version);
        f.version = version;
        std::vector<BYTE> bytes =
            version == KVWORKS_WIN4 ? kvworks_compound(f) : kvworks_stream(f).data();
        std::string raw = kvtool_run_on("wkoracle", "wps2raw", bytes, "RUNS.WPS");
        ASSERT_NE(raw, "failed");
        std::vector<std::string> runs = wps2raw_runs(raw);
        if (version == KVWORKS_DOS) EXPECT_EQ(attrs_only(runs), attrs_only(want));
        else EXPECT_EQ(runs, want);
    }
    std::string raw = kvtool_run_on("wkoracle", "wps2raw", fixture("bullets").bytes, "LIST.WPS");
    int items = 0;
    for (size_t p = raw.find("openListElement("); p != std::string::npos;
         p = raw.find("openListElement(", p + 1))
        ++items;
    EXPECT_EQ(items, 300) << "three paragraphs of four are bulleted";
}

// The letter drawn by the engine, compared with its reviewed golden PNG.
TEST(WkGolden, LetterLooksAsReviewed) {
    const KvFixture& f = fixture("win3");
    ChDoc d = chdoc_open(wk_filter(), f.bytes, f.id);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_TRUE(wpdoc_engine_png(chdoc_bin_path("KD89WP.DLL"), d.hFile, 480, 360, "wk_letter.png"));
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/wk_letter.png",
                               "viewer/filters/document/works/tests/golden/wk_letter.png"),
              "");
}

} // namespace

// KS89TEXT: its stream-output calls for each character set, line end, tab, form feed and UTF-16
// case (seen through the trace sink), the nesting of every fixture's calls, its information
// answers, and its chunks through the chunker, with the restart check over text that puts line
// ends at chunk boundaries.
#include <gtest/gtest.h>
#include <kvmemio.h>
#include "chdecode.h"
#include "chdoc.h"
#include "sotrace.h"
#include "tx_fixtures.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89TEXT.DLL");
}

IOOBJ bytes_io(const std::vector<BYTE>& b) {
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(b)), IOFLAG_READ);
    return io;
}

std::vector<BYTE> bytes(const std::string& s) {
    return std::vector<BYTE>(s.begin(), s.end());
}

// Calls compacted: characters as text, tabs, page breaks and line breaks in braces, breaks as {1}
// and {2}.
std::string compact(const std::vector<SoCall>& calls) {
    std::string out;
    for (const SoCall& c : calls) {
        if (c.mark != SOMARK_CALL) continue;
        long long a = c.num(0);
        if (c.id == SO_PUTCHAR)
            out += a >= 32 && a < 127 ? std::string(1, (char)a) : "<" + std::to_string(a) + ">";
        else if (c.id == SO_PUTSPECIALCHARX)
            out += "{sp" + std::to_string(a) + "}";
        else if (c.id == SO_PUTBREAK)
            out += "{" + std::to_string(a) + "}";
        else if (c.id != SO_PUTSECTIONTYPE)
            out += "?" + sotrace_line(c);
    }
    return out;
}

// The calls the filter makes for a file, compacted.
std::string calls(const std::vector<BYTE>& file, WORD id, WORD* charset = nullptr,
                  std::function<WORD(WORD)> on_break = nullptr) {
    IOOBJ io = bytes_io(file);
    SoTrace t;
    t.print_save = false;
    t.on_break = on_break;
    EXPECT_TRUE(sotrace_open(t, filter(), io, id));
    if (charset) *charset = t.info.wCharset;
    sotrace_run(t, 1000);
    std::string out = compact(t.calls);
    sotrace_close(t);
    io->Close(io);
    return out;
}

} // namespace

// Cases are named by their name in failures.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

namespace {

class TxCase : public testing::TestWithParam<TextCase> {};

TEST_P(TxCase, StreamOutputCalls) {
    const TextCase& c = GetParam();
    EXPECT_EQ(calls(bytes(c.file), c.id), c.want);
}

INSTANTIATE_TEST_SUITE_P(Files, TxCase, testing::ValuesIn(tx_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

// Every fixture's stream-output calls nest: what they open, they close.
TEST(TxTrace, EveryFixtureNests) {
    for (const KvFixture& f : ks89text_fixtures()) {
        SCOPED_TRACE(f.name);
        KvCaseResult r = sotrace_case(filter(), f.bytes, f.id);
        EXPECT_EQ(r.end, KVCASE_PICTURE) << "expected a trace that nests, got " << r.what;
    }
}

TEST(TxFilter, CharacterSets) {
    struct {
        std::string file;
        WORD id, charset;
    } rows[] = {{"x", 4000, VWCHARSET_PC},
                {"x", 4004, VWCHARSET_PC},
                {"x", 4002, VWCHARSET_ANSI},
                {"x", 4005, VWCHARSET_ANSI},
                {"x", 4003, VWCHARSET_ANSI},
                {"\xFF\xFEx", 4003, VWCHARSET_UNICODE},
                {"\xFE\xFFx", 1999, VWCHARSET_UNICODE},
                // A byte-order mark makes UTF-16 of every id, the unknown type's 4002 too.
                {"\xFF\xFEx", 4002, VWCHARSET_UNICODE},
                {"\xFE\xFFx", 4005, VWCHARSET_UNICODE},
                {"\xFF\xFEx", 4000, VWCHARSET_UNICODE},
                {"\xFF\xFEx", 4004, VWCHARSET_UNICODE}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.id);
        WORD cs = 0;
        calls(bytes(r.file), r.id, &cs);
        EXPECT_EQ(cs, r.charset) << "expected charset " << r.charset << ", got " << cs;
    }
}

// A UTF-16 file with its mark is read as UTF-16 under the id an unidentified file gets.
TEST(TxFilter, MarkedUtf16UnderTheUnknownTypesId) {
    EXPECT_EQ(calls(bytes(std::string("\xFF\xFEh\0i\0", 6)), 4002), "hi{2}");
}

TEST(TxFilter, LongLineSplitAfter2049) {
    std::string want = std::string(2049, 'k') + "{1}" + std::string(951, 'k') + "{2}";
    EXPECT_EQ(calls(bytes(std::string(3000, 'k')), 4005), want);
}

TEST(TxFilter, LineFeedAfterStopStillPairs) {
    // The break after CR says stop; the read that follows starts at the LF and drops it.
    int n = 0;
    auto stop_first = [&](WORD kind) -> WORD { return kind == SOBRK_PARA ? (n++ == 0) : 1; };
    EXPECT_EQ(calls(bytes("A\r\nB"), 4005, nullptr, stop_first), "A{1}B{2}");
}

TEST(TxFilter, WithoutRecordNoMarkIsLookedFor) {
    IOOBJ io = bytes_io(bytes("\xFF\xFEq"));
    SoTrace t;
    ASSERT_TRUE(sotrace_open(t, filter(), io, 4003, false));
    sotrace_run(t);
    int chars = 0;
    for (const SoCall& c : t.calls) chars += c.mark == SOMARK_CALL && c.id == SO_PUTCHAR;
    EXPECT_EQ(chars, 3) << "read as 8-bit text from its first byte";
    sotrace_close(t);
    io->Close(io);
}

// A read call takes at most a chunk's worth of input, whatever that input gives (NUL bytes, bytes
// the 7-bit loop drops, characters of one long line, UTF-16 codes), and the next call goes on
// where it stopped: the calls are those of one read straight through, the line still split after
// 2,049 characters.
TEST(TxFilter, ReadCallTakesAtMostAChunksWorthOfInput) {
    const std::string k2049(2049, 'k');
    const struct {
        const char* name;
        std::string file;
        WORD id;
        std::string calls;
    } rows[] = {
        {"nul_run", "a" + std::string(100000, '\0') + "b", 4005, "ab{2}"},
        {"dropped_high_bytes", "a" + std::string(30000, '\x80') + "b", 4002, "ab{2}"},
        {"long_line", std::string(5000, 'k'), 4005,
         k2049 + "{1}" + k2049 + "{1}" + std::string(902, 'k') + "{2}"},
        {"utf16_line", u16le(std::u16string(3000, u'w')), 4003,
         std::string(2049, 'w') + "{1}" + std::string(951, 'w') + "{2}"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        IOOBJ io = bytes_io(bytes(r.file));
        SoTrace t;
        t.print_save = false;
        ASSERT_TRUE(sotrace_open(t, filter(), io, r.id));
        sotrace_section(t);
        // The reader's position, the first dword of the save data.
        auto position = [&] {
            BYTE save[16] = {};
            t.r.StreamTell(t.local, t.proc);
            t.r.GetData(save, t.proc);
            return kv_get32(save);
        };
        DWORD at = position();
        int reads = 0;
        while (!t.ended && reads < 1000) {
            sotrace_read(t);
            ++reads;
            DWORD now = position();
            EXPECT_LE(now - at, (DWORD)VWREAD_INPUTMAX) << "read " << reads << " took " << now - at;
            at = now;
        }
        EXPECT_GE(reads, (int)(r.file.size() / VWREAD_INPUTMAX)) << "expected reads of 4 KB each";
        EXPECT_EQ(compact(t.calls), r.calls);
        sotrace_close(t);
        io->Close(io);
    }
}

TEST(TxFilter, InformationAnswers) {
    HINSTANCE h = LoadLibrary(filter().c_str());
    ASSERT_GE(h, 32);
    VWRTNS r{};
    auto get = (VWGETRTNSPROC)GetProcAddress(h, MAKEINTRESOURCE(VWORD_GETRTNS));
    ASSERT_NE(get, nullptr);
    r.DoSpecial = (VWDOSPECIALPROC)1;
    get(&r, 18);
    EXPECT_EQ(r.DoSpecial, (VWDOSPECIALPROC)1) << "a count of 18 leaves entry 18";
    get(&r, 19);
    EXPECT_NE(r.DoSpecial, (VWDOSPECIALPROC)1);
    EXPECT_EQ(r.GetSectionData, nullptr);
    VWHPROC p = r.AllocProc();
    ASSERT_NE(p, 0);
    WORD w = 0;
    struct {
        WORD type, value;
    } words[] = {{VWINFO_SAVESIZE, 6},      {VWINFO_IDCOUNT, 5},      {VWINFO_SPECLEVEL, 400},
                 {VWINFO_FILTERLEVEL, 440}, {VWINFO_USERSAVESIZE, 0}, {VWINFO_DYNAMICSIZE, 0}};
    for (auto& x : words) {
        SCOPED_TRACE(x.type);
        EXPECT_EQ(r.GetInfo(&w, x.type, p), 1);
        EXPECT_EQ(w, x.value);
    }
    WORD ids[6] = {0, 0, 0, 0, 0, 0xBEEF};
    r.GetInfo(ids, VWINFO_IDLIST, p);
    EXPECT_EQ(ids[0], 4000);
    EXPECT_EQ(ids[4], 4003);
    EXPECT_EQ(ids[5], 0xBEEF) << "exactly five ids are written";
    BYTE magic[4];
    r.GetInfo(magic, VWINFO_MAGIC, p);
    EXPECT_EQ(magic[0], 0x78);
    EXPECT_EQ(magic[3], 0x12);
    char text[16];
    r.GetInfo(text, VWINFO_BUILDDATE, p);
    EXPECT_STREQ(text, "Apr 27 1995");
    w = 77;
    EXPECT_EQ(r.GetInfo(&w, 13, p), 0);
    EXPECT_EQ(w, 77);
    r.FreeProc(p);
    FreeLibrary(h);
}

TEST(TxChunks, RestartCheck) {
    std::vector<BYTE> file = varied_text(400000);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), file, 4005); });
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_GT(r.built[0].size(), 60u);
}

// Every chunk of every section, as far as the file goes.
std::vector<std::vector<BYTE>> all_chunks(const std::vector<BYTE>& file, WORD id) {
    ChDoc d = chdoc_open(filter(), file, id);
    std::vector<std::vector<BYTE>> out;
    if (!d.chunker) return out;
    chdoc_read_all(d);
    for (WORD s = 0; s < chdoc_sections(d); ++s)
        for (WORD c = 0; c < chdoc_chunks(d, s); ++c) out.push_back(chdoc_chunk(d, s, c));
    chdoc_close(d);
    return out;
}

// Plain characters reach the chunker in runs, or one call each where KVX.INI's [KVXVIEWER89]
// CHARRUNS=0 says so: the chunks are the same byte for byte either way, and with one call a
// character the rebuilt chunks still equal their first build.
TEST(TxChunks, SameChunksWithAndWithoutCharacterRuns) {
    struct File {
        std::string name;
        std::vector<BYTE> bytes;
        WORD id;
    };
    std::vector<File> files;
    for (const KvFixture& f : ks89text_fixtures()) files.push_back({f.name, f.bytes, f.id});
    files.push_back({"varied 8-bit", varied_text(300000), 4005});
    files.push_back({"varied PC", varied_text(200000), 4004});
    files.push_back({"varied 7-bit", varied_text(200000), FIT_VIEWAS_ASCII});
    auto runs = [](const char* v) { WritePrivateProfileString("KVXVIEWER89", "CHARRUNS", v, "KVX.INI"); };
    for (const File& f : files) {
        runs(nullptr);
        std::vector<std::vector<BYTE>> with = all_chunks(f.bytes, f.id);
        runs("0");
        std::vector<std::vector<BYTE>> without = all_chunks(f.bytes, f.id);
        EXPECT_EQ(with.size(), without.size()) << f.name;
        EXPECT_TRUE(with == without) << f.name << ": the chunks differ with and without runs";
    }
    std::vector<BYTE> file = varied_text(400000);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), file, 4005); });
    runs(nullptr);
    ASSERT_TRUE(r.ok) << r.failure;
}

// The chunker's run routine finds the end of a run as it maps: every byte value at every place of
// a line's first three groups of sixteen gives the chunks that one call a character gives, in
// every kind of 8-bit and 7-bit text (character sets PC and ANSI, bounds 255 and 126).
TEST(TxChunks, EveryByteAtEveryPlaceOfARunGivesTheSameChunks) {
    auto runs = [](const char* v) { WritePrivateProfileString("KVXVIEWER89", "CHARRUNS", v, "KVX.INI"); };
    for (WORD id : {(WORD)FIT_VIEWAS_ASCII, (WORD)FIT_VIEWAS_ANSI, (WORD)FIT_VIEWAS_ASCII8,
                    (WORD)FIT_VIEWAS_ANSI8})
        for (int b = 0; b < 256; ++b) {
            std::vector<BYTE> file;
            for (int at = 0; at < 48; ++at) {
                std::string line(52, 'a');
                line[at] = (char)b;
                line[at + 1] = (char)(0x80 | at); // a second odd byte behind it
                line += "\r\n";
                file.insert(file.end(), line.begin(), line.end());
            }
            runs(nullptr);
            std::vector<std::vector<BYTE>> with = all_chunks(file, id);
            runs("0");
            std::vector<std::vector<BYTE>> without = all_chunks(file, id);
            if (with != without || with.empty()) {
                runs(nullptr);
                FAIL() << "type " << id << ", byte " << b << ": the chunks differ with and without runs";
            }
        }
    runs(nullptr);
}

TEST(TxChunks, Utf16LatinReachesWindowsCharacters) {
    std::vector<BYTE> file = bytes(u16le(u"caf\u00E9 \u00C5 \u20AC \u4E00"));
    ChDoc d = chdoc_open(filter(), file, 4003);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chdecode_text(chdoc_chunk(d, 0, 0)),
              "{tabs 20 empty}caf\\xE9 \\xC5 \\x80 {noansi}{eof}{end}");
    chdoc_close(d);
}

TEST(TxChunks, PcTextGoesThroughTheOemTable) {
    ChDoc d = chdoc_open(filter(), bytes("\x82\xC4"), 4004);
    chdoc_read_all(d);
    std::string t = chdecode_text(chdoc_chunk(d, 0, 0));
    EXPECT_EQ(t.substr(0, 19), "{tabs 20 empty}\\xE9") << t;
    chdoc_close(d);
}

// A long run of NUL bytes gives read calls that give nothing, one after another: the chunker
// calls again while the filter's reading moves on, and the text on both sides of the run is kept.
TEST(TxChunks, LongRunOfNulBytesIsReadAcrossCalls) {
    std::vector<BYTE> file = bytes("before\r\n" + std::string(3u << 20, '\0') + "after");
    ChDoc d = chdoc_open(filter(), file, 4005);
    ASSERT_TRUE(d.chunker);
    EXPECT_EQ(chdoc_read_all(d), 1);
    EXPECT_EQ(chdecode_text(chdoc_chunk(d, 0, 0)), "{tabs 20 empty}before{p}\nafter{eof}{end}");
    EXPECT_TRUE(chdoc_entry(d, 0, 0).bFlags & CHCE_COMPLETE);
    chdoc_close(d);
}

// A section stops at the most chunks it holds, never silently: the last chunk ends at a line
// end and equals its rebuild, the section is complete and marked cut with how far the file was
// read, and read-ahead ends there.
TEST(TxChunks, SectionCutAtTheMostChunks) {
    std::string line(77, 'w');
    line += "\r\n";
    std::vector<BYTE> file((size_t)CH_MAXCHUNKS * 4096 + (8u << 20));
    for (size_t at = 0; at < file.size(); at += line.size())
        memcpy(file.data() + at, line.data(), std::min(line.size(), file.size() - at));
    ChDoc d = chdoc_open(filter(), file, 4005);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), CH_MAXCHUNKS);
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    WORD flags = s->wFlags;
    DWORD cut_at = s->dwCutAt;
    _CHUNLOCKSECTIONINFO(d.hFile, 0);
    EXPECT_EQ(flags & (CHSF_CUT | CHSF_COMPLETE), CHSF_CUT | CHSF_COMPLETE);
    EXPECT_GT(cut_at, (DWORD)(CH_MAXCHUNKS - 1) * 3000);
    EXPECT_LT(cut_at, (DWORD)file.size());
    EXPECT_EQ(_CHREADAHEAD(d.hFile, nullptr, nullptr), 0);
    WORD last = (WORD)(CH_MAXCHUNKS - 1);
    std::vector<BYTE> built = chdoc_chunk(d, 0, last);
    ASSERT_GE(built.size(), 5u);
    EXPECT_EQ(built[built.size() - 5], 0xFF) << "the last chunk ends behind a line end";
    EXPECT_EQ(built[built.size() - 3], SOBRK_PARA);
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    EXPECT_EQ(chdoc_chunk(d, 0, last), built);
    chdoc_close(d);
}

TEST(TxChunks, TwentyMegabytes) {
    std::vector<BYTE> file = varied_text(20u << 20);
    ChDoc d = chdoc_open(filter(), file, 4005);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    WORD n = chdoc_chunks(d, 0);
    EXPECT_GT(n, 5000);
    std::vector<BYTE> last = chdoc_chunk(d, 0, (WORD)(n - 1));
    ASSERT_GE(last.size(), 5u);
    EXPECT_EQ(last[last.size() - 5], 0xFF);
    EXPECT_EQ(last[last.size() - 3], SOBRK_EOF);
    std::vector<BYTE> mid = chdoc_chunk(d, 0, (WORD)(n / 2));
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    EXPECT_EQ(chdoc_chunk(d, 0, (WORD)(n / 2)), mid);
    chdoc_close(d);
}

} // namespace

namespace {

// Two filters loaded at once keep their own shells: each routine table answers for its filter.
TEST(TxFilter, ShellsOfTwoFiltersStayApart) {
    HINSTANCE a = LoadLibrary(filter().c_str());
    HINSTANCE b = LoadLibrary(chdoc_test_bin_path("KS89SCR.DLL").c_str());
    ASSERT_GE(a, 32);
    ASSERT_GE(b, 32);
    VWRTNS ra{}, rb{};
    ((VWGETRTNSPROC)GetProcAddress(a, MAKEINTRESOURCE(VWORD_GETRTNS)))(&ra, 19);
    ((VWGETRTNSPROC)GetProcAddress(b, MAKEINTRESOURCE(VWORD_GETRTNS)))(&rb, 19);
    EXPECT_NE((void*)ra.GetInfo, (void*)rb.GetInfo);
    WORD na = 0, nb = 0;
    ra.GetInfo(&na, VWINFO_IDCOUNT, 0);
    rb.GetInfo(&nb, VWINFO_IDCOUNT, 0);
    EXPECT_EQ(na, 5);
    EXPECT_EQ(nb, 2);
    FreeLibrary(b);
    FreeLibrary(a);
}

} // namespace

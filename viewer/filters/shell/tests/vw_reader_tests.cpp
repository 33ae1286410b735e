// The filter shell's binary reading: fields in both byte orders, the unget, block reads, and
// record windows (nested, checked against their parent, cut at their end, ended at their end
// whatever was read). Each case is a script of reader steps over a file whose byte at offset n is
// n & 0xFF, and the answers the steps must give.
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <kvmemio.h>
#include <vwshell.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>

// The shell wants a filter's constants; these tests use its reader only.
extern "C" const VWFILTERDEF vw_filter_def = {.wShell = VWSHELL_BUFFERED, .wSaveSize = 4};

namespace {

constexpr DWORD k_file = 5000;

std::vector<BYTE> counting_bytes() {
    std::vector<BYTE> b(k_file);
    for (DWORD i = 0; i < k_file; ++i) b[i] = (BYTE)i;
    return b;
}

std::string hex(DWORD v, int digits) {
    char buf[16];
    snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

// Runs the steps, separated by ";", and answers what they give, separated by blanks:
// seek N, begin N (ok or no), end (0 or -1), reset, getc (hex or -1), unget (the last getc),
// block N (bytes read), g16 g32 b16 b32 (hex), tell, left (or none), ended (1 or 0).
std::string run(VWBUFREADER* r, const std::string& steps) {
    std::istringstream in(steps);
    std::string step, out;
    int last = -1;
    auto say = [&](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    while (std::getline(in, step, ';')) {
        std::istringstream words(step);
        std::string op;
        DWORD n = 0;
        words >> op >> n;
        if (op == "seek") {
            VWIOBUFSEEK(r, (LONG)n, IOSEEK_SET);
        } else if (op == "begin") {
            say(vw_rec_begin(r, n) ? "ok" : "no");
        } else if (op == "end") {
            say(std::to_string(vw_rec_end(r)));
        } else if (op == "reset") {
            vw_rec_reset(r);
        } else if (op == "getc") {
            last = VWIOGETC(r);
            say(last < 0 ? "-1" : hex((DWORD)last, 2));
        } else if (op == "unget") {
            vw_unget(r, last);
        } else if (op == "block") {
            std::vector<BYTE> buf(n);
            say(std::to_string(vw_read_block(r, buf.data(), n)));
        } else if (op == "g16") {
            say(hex(vw_get16(r), 4));
        } else if (op == "g32") {
            say(hex(vw_get32(r), 8));
        } else if (op == "b16") {
            say(hex(vw_get16be(r), 4));
        } else if (op == "b32") {
            say(hex(vw_get32be(r), 8));
        } else if (op == "tell") {
            say(std::to_string(VWIOBUFTELL(r)));
        } else if (op == "left") {
            DWORD left = vw_rec_left(r);
            say(left == VWREC_NONE ? "none" : std::to_string(left));
        } else if (op == "ended") {
            say(vw_ended(r) ? "1" : "0");
        } else {
            say("?" + op);
        }
    }
    return out;
}

struct ReaderCase {
    const char* name;
    const char* steps;
    const char* want;
};

const ReaderCase k_cases[] = {
    {"fields_in_both_orders", "seek 10;g16;g32;b16;b32;tell;ended",
     "0B0A 0F0E0D0C 1011 12131415 22 0"},
    {"fields_past_the_file_end", "seek 4998;g32;ended", "00008786 1"},
    {"nested_windows", "seek 10;begin 100;getc;begin 20;block 30;getc;ended;end;tell;getc;end;tell",
     "ok 0A ok 20 -1 1 0 31 1F 0 110"},
    {"length_past_the_parent", "seek 10;begin 100;seek 100;begin 11;left;begin 10;left",
     "ok no 10 ok 10"},
    {"length_past_the_file", "seek 4990;begin 11;begin 10;block 20", "no ok 10"},
    {"reads_past_the_end_answer_end_of_data", "seek 0;begin 3;getc;getc;getc;getc;getc;g32;ended",
     "ok 00 01 02 -1 -1 00000000 1"},
    {"unget_at_the_window_start", "seek 5;getc;begin 4;unget;getc;unget;getc;getc",
     "05 ok 06 06 07"},
    {"unget_at_the_end_of_data", "seek 0;begin 1;getc;getc;unget;getc", "ok 00 -1 -1"},
    {"block_cut_at_the_window_end", "seek 2040;begin 20;block 100;tell;end;tell;getc",
     "ok 20 2060 0 2060 0C"},
    {"window_past_the_buffer", "seek 100;begin 3000;block 2500;left;end;tell;getc",
     "ok 2500 500 0 3100 1C"},
    {"end_gives_back_the_bytes_after", "seek 0;begin 10;block 4;end;getc;tell", "ok 4 0 0A 11"},
    {"seek_past_the_record_end", "seek 0;begin 10;seek 20;getc;ended;end;tell", "ok -1 1 0 10"},
    {"too_deep",
     "begin 100;begin 90;begin 80;begin 70;begin 60;begin 50;begin 40;begin 30;begin 20",
     "ok ok ok ok ok ok ok ok no"},
    {"end_without_a_record", "end;left", "-1 none"},
    {"reset_forgets_the_records", "seek 0;begin 10;reset;block 20;tell", "ok 20 20"},
};

class ReaderSteps : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderSteps, AnswerAsExpected) {
    const ReaderCase& c = GetParam();
    VWBUFREADER* r = VWIOBUFOPEN(kvmemio_obj(kvmemio_new(counting_bytes())));
    ASSERT_NE(r, nullptr);
    std::string got = run(r, c.steps);
    EXPECT_EQ(got, c.want) << "steps " << c.steps << "\n expected " << c.want << "\n      got "
                           << got;
    IOOBJ io = VWIOBUFCLOSE(r);
    io->Close(io);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderSteps, testing::ValuesIn(k_cases),
                         [](const auto& i) { return std::string(i.param.name); });

// An object that fails part way through a read (a stream whose chain breaks) still hands over
// the bytes before the break: the reader gives them whether its window was filled from their
// place or from further back, and ends only at the break.
TEST(ReaderFailures, BytesBeforeAFailedPartOfAReadAreRead) {
    for (DWORD from : {0u, 1000u, 2040u, 2098u}) {
        SCOPED_TRACE(from);
        KvMemIo* m = kvmemio_new(counting_bytes());
        m->fail_reads_from = 3584;
        m->fail_cut_reads = true;
        VWBUFREADER* r = VWIOBUFOPEN(kvmemio_obj(m));
        VWIOBUFSEEK(r, (LONG)from, IOSEEK_SET);
        EXPECT_EQ(VWIOGETC(r), (int)(from & 0xFF));
        VWIOBUFSEEK(r, 2098, IOSEEK_SET);
        EXPECT_EQ(vw_get32(r), kv_get32(counting_bytes().data() + 2098));
        EXPECT_FALSE(vw_ended(r));
        VWIOBUFSEEK(r, 3580, IOSEEK_SET);
        std::vector<BYTE> b(8);
        EXPECT_EQ(vw_read_block(r, b.data(), 8), 4u);
        EXPECT_TRUE(vw_ended(r));
        IOOBJ io = VWIOBUFCLOSE(r);
        io->Close(io);
    }
}

// Records that end inside the window cost no reads of their own: ending one shows the bytes the
// window already holds.
TEST(ReaderRecords, RecordsInsideOneWindowCostOneRead) {
    KvMemIo* m = kvmemio_new(counting_bytes());
    VWBUFREADER* r = VWIOBUFOPEN(kvmemio_obj(m));
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(vw_rec_begin(r, 10)) << "record " << i;
        EXPECT_EQ(vw_get16(r), (WORD)(((i * 10) & 0xFF) | ((i * 10 + 1) & 0xFF) << 8));
        ASSERT_EQ(vw_rec_end(r), 0);
    }
    EXPECT_EQ(VWIOBUFTELL(r), 1000u);
    EXPECT_EQ(m->reads.size(), 1u) << "expected one read of the window, got " << m->reads.size();
    IOOBJ io = VWIOBUFCLOSE(r);
    io->Close(io);
}

// Plain characters leave the reader in one run call where the chunker announced its run routine:
// it is shown the window's bytes up to the most asked for and the bound, and the reader moves on
// by what it took (never by more than it was shown). Where it did not, the reader finds the run
// (stopping at the first byte outside 32 to top, at the most asked for or at the window's end)
// and makes one character call each.
std::string g_calls;
int g_run_answer = -1; // what the recording run routine answers; -1: its plain bytes
WORD record_run(const BYTE* chars, WORD n, BYTE top, SOUSER, SOUSER) {
    g_calls += "run(" + std::string((const char*)chars, n) + "/" + std::to_string(top) + ")";
    if (g_run_answer >= 0) return (WORD)g_run_answer;
    WORD i = 0;
    while (i < n && chars[i] >= 32 && chars[i] <= top) ++i;
    return i;
}
WORD record_char(WORD ch, SOUSER, SOUSER) {
    g_calls += (char)ch;
    return 0;
}

TEST(ReaderPlain, RunsGoInOneCallWhenAnnounced) {
    struct Case {
        const char* text;
        BYTE top;
        WORD most;
        int answer; // the run routine's answer, -1 for its plain bytes
        WORD sent;
        const char* with_run;
        const char* without;
    } cases[] = {
        {"abc\r\nd", 255, 100, -1, 3, "run(abc\r\nd/255)", "abc"},
        {"abcdef", 255, 4, -1, 4, "run(abcd/255)", "abcd"},
        {"ab\x7F" "c", 126, 100, -1, 2, "run(ab\x7F" "c/126)", "ab"},
        {"ab\x7F" "c", 255, 100, -1, 4, "run(ab\x7F" "c/255)", "ab\x7F" "c"},
        {"\tabc", 255, 100, -1, 0, "run(\tabc/255)", ""},
        // Runs longer than eight bytes, stopped at each kind of byte in the middle of a word.
        {"abcdefghijk\x1Flmnopqrstuvwx", 255, 100, -1, 11, "run(abcdefghijk\x1Flmnopqrstuvwx/255)",
         "abcdefghijk"},
        {"abcdefghi\x80jklmnopqrstuvwx", 126, 100, -1, 9, "run(abcdefghi\x80jklmnopqrstuvwx/126)",
         "abcdefghi"},
        {"abcdefghijklmnop\x9D\xC9q", 200, 100, -1, 17, "run(abcdefghijklmnop\x9D\xC9q/200)",
         "abcdefghijklmnop\x9D"},
        {"abcdefghijklmnopqrstuvwx", 255, 10, -1, 10, "run(abcdefghij/255)", "abcdefghij"},
        {"abc", 255, 0, -1, 0, "", ""},
        // What the routine says it took moves the reader, but never past what it was shown.
        {"abcdef", 255, 100, 2, 2, "run(abcdef/255)", "abcdef"},
        {"abcdef", 255, 4, 9, 4, "run(abcd/255)", "abcd"},
    };
    for (const Case& c : cases) {
        for (bool announced : {true, false}) {
            std::string text = c.text;
            KvMemIo* m = kvmemio_new(std::vector<BYTE>(text.begin(), text.end()));
            VWBUFREADER* r = VWIOBUFOPEN(kvmemio_obj(m));
            vw_unget(r, VWIOGETC(r)); // the window filled, nothing consumed
            VWSOBLOCK so{};
            so.slot[VWSOSLOT(SO_PUTCHAR)] = (FARPROC)&record_char;
            so.char_run = announced ? &record_run : nullptr;
            g_calls.clear();
            g_run_answer = c.answer;
            WORD sent = VWIOPUTPLAIN(r, &so, c.top, c.most);
            if (announced || c.answer < 0) {
                EXPECT_EQ(sent, c.sent) << c.text << (announced ? " with" : " without");
                EXPECT_EQ(VWIOBUFTELL(r), c.sent) << c.text;
            }
            EXPECT_EQ(g_calls, announced ? c.with_run : c.without) << c.text;
            IOOBJ io = VWIOBUFCLOSE(r);
            io->Close(io);
        }
    }
    g_run_answer = -1;
}

// Every byte value at every place of the first three groups of eight, found by the reader's own
// scan (no run routine announced): a run stops right in front of it exactly when it is no plain
// byte of the bound, whatever stands behind it (a second such
// byte behind the first must not move the stop).
TEST(ReaderPlain, RunStopsAtTheFirstByteThatIsNotPlain) {
    for (BYTE top : {(BYTE)255, (BYTE)126})
        for (WORD at = 0; at < 24; ++at)
            for (int b = 0; b < 256; ++b) {
                std::vector<BYTE> text(40, 'a');
                text[at] = (BYTE)b;
                text[at + 1] = 0x1F;
                KvMemIo* m = kvmemio_new(text);
                VWBUFREADER* r = VWIOBUFOPEN(kvmemio_obj(m));
                vw_unget(r, VWIOGETC(r));
                VWSOBLOCK so{};
                so.slot[VWSOSLOT(SO_PUTCHAR)] = (FARPROC)&record_char;
                g_calls.clear();
                bool plain = b >= 32 && b <= top;
                WORD want = plain ? at + 1 : at;
                WORD got = VWIOPUTPLAIN(r, &so, top, 100);
                IOOBJ io = VWIOBUFCLOSE(r);
                io->Close(io);
                if (got != want) {
                    ADD_FAILURE() << "byte " << b << " at " << at << ", bound " << (int)top
                                  << ": expected a run of " << want << ", got " << got;
                    return;
                }
            }
}

// A block allocated and locked at once is stored with its flag; when the allocation fails the
// answer is 1, the flag stays clear and no block is left behind.
TEST(ShellMemory, GlobalAllocLockStoresTheBlockOrNothing) {
    DWORD before = w16_global_count();
    HGLOBAL h = 0;
    LPVOID p = nullptr;
    BOOL made = FALSE;
    ASSERT_EQ(VWGLOBALALLOCLOCK(516, &h, &p, &made), 0);
    EXPECT_TRUE(made);
    ASSERT_NE(h, 0);
    EXPECT_EQ(p, GlobalLock(h)) << "the pointer is the block's own";
    GlobalUnlock(h);
    EXPECT_GE(GlobalSize(h), 516u);
    GlobalUnlock(h);
    GlobalFree(h);

    HGLOBAL h2 = 0;
    LPVOID p2 = nullptr;
    BOOL made2 = FALSE;
    w16_test_alloc_failure(0);
    WORD answer = VWGLOBALALLOCLOCK(516, &h2, &p2, &made2);
    w16_test_alloc_failure(-1);
    EXPECT_EQ(answer, 1) << "expected 1 for a failed allocation, got " << answer;
    EXPECT_FALSE(made2);
    EXPECT_EQ(h2, 0);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(w16_global_count(), before) << "no block is left behind";
}

TEST(SheetPart, ChartExponent) {
    // Value -> decimal exponent; what is not finite answers 0 instead of never reaching [1, 10).
    struct Row {
        double x;
        int want;
    } rows[] = {{0, 0},         {1, 0},          {9.99, 0},   {10, 1},        {-12345, 4},
                {0.5, -1},      {0.01, -2},      {-0.009, -3}, {3e300, 300},  {5e-320, -320},
                {INFINITY, 0},  {-INFINITY, 0},  {NAN, 0}};
    for (const Row& r : rows) EXPECT_EQ(CHARTEXP10(r.x), r.want) << "value " << r.x;
}

} // namespace

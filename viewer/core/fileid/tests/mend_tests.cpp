// The faults identification is built without: a recognizer score that wraps into a false match,
// and reads that run past the end of a short file into bytes that are not the file's.
#include <gtest/gtest.h>
#include <string>
#include "fi_ident.h"
#include "ident_helpers.h"
#include <kvidsamples.h>

// A WordPerfect 4.2 scan whose score is 0 when a D7 run passes the 3,072-position limit loses 2
// points: the score is -2, below 6, and the plain text is not WordPerfect. A byte score would be
// 254 there and pass as a document.
TEST(ScoreWrap, RunPastTheLimitDoesNotWrapIntoAMatch) {
    struct ROW {
        const char* what;
        std::string lead;
    } rows[] = {
        {"score 0", "Plain"},
        {"score 1", std::string("Pl") + "\xCD"
                                        "a"
                                        "\xCD"
                                        "in"},
    };
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<BYTE> data(r.lead.begin(), r.lead.end());
        data.push_back(0xD7);
        data.resize(data.size() + 3200, 'a');
        FITYPEID id = identify(data);
        EXPECT_NE(id, 1023) << "a wrapped score made plain text WordPerfect 4.2";
        EXPECT_EQ(id, FIT_UNKNOWN);
    }
}

// A word test whose high byte lies past the end of the file fails; it is not made up from the
// end-of-file value (which would give FFxx, outside 0..6, and a JustWrite 2 match).
TEST(ShortFile, WordTestNeedsBothBytes) {
    EXPECT_EQ(identify(kvsample("0:'FFFFIIII' 07 00")), 1069);
    FITYPEID id = identify(kvsample("0:'FFFFIIII' 07"));
    EXPECT_NE(id, 1069) << "a truncated word was read past the end";
}

// The fax test searches only the bytes its read delivered: after a fax file, a short file must
// not match on what the read buffer held before.
TEST(ShortFile, FaxSearchStopsAtTheBytesRead) {
    std::vector<BYTE> fax = kvsample("0:00 28 9B 00 28 9B", 2048);
    ASSERT_EQ(identify(fax), 1505);
    EXPECT_EQ(identify(kvsample("0:'Abc'")), FIT_UNKNOWN);
    std::vector<BYTE> head(fax.begin(), fax.begin() + 4);
    EXPECT_EQ(identify(head), FIT_UNKNOWN) << "half a fax pattern is no fax";
}

// The Volkswriter trailer needs all three of its bytes; a file that ends after one of them is
// not Volkswriter, even though the end-of-file value is "at most 2".
TEST(ShortFile, VolkswriterTrailerNeedsThreeBytes) {
    std::string pad(104, '\x1A');
    std::vector<BYTE> data = kvsample("0:'AAAAAAAAAA' 1A 1A 'LAYOUT 000' 0D 0A", 0);
    data.insert(data.end(), pad.begin(), pad.end());
    data.push_back('A');
    ASSERT_EQ(data.size(), 129u);
    EXPECT_EQ(identify(data), FIT_UNKNOWN);
}

// Any number of reads past the end of the file keeps answering end-of-file at the end: the count
// of bytes left never wraps into a pointer past the reader's window.
TEST(ShortFile, ReaderStaysAtTheEndForEver) {
    KvMemIo m = kvmemio_kept(kvsample("0:01 02 03"));
    VWBUFREADER* r = VWIOBUFOPEN(kvmemio_obj(&m));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(VWIOGETC(r), 1);
    EXPECT_EQ(VWIOGETC(r), 2);
    EXPECT_EQ(VWIOGETC(r), 3);
    for (int i = 0; i < 70000; ++i) {
        int c = VWIOGETC(r);
        if (c != -1) {
            ADD_FAILURE() << "read " << i << " past the end: expected -1, got " << c;
            break;
        }
    }
    EXPECT_EQ(VWIOBUFTELL(r), 3u);
    EXPECT_EQ(VWIOBUFSEEK(r, 1, 0), 0);
    EXPECT_EQ(VWIOGETC(r), 2);
    EXPECT_EQ(VWIOBUFCLOSE(r), kvmemio_obj(&m));
}

// Every read of the reader stays inside the file: a seek far past the end, a seek before the
// start and an end-relative seek all end in a clean end-of-file or failure.
TEST(ShortFile, ReaderSeeksOutsideTheFile) {
    KvMemIo m = kvmemio_kept(kvsample("0:41 42 43 44"));
    VWBUFREADER* r = VWIOBUFOPEN(kvmemio_obj(&m));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(VWIOBUFSEEK(r, 0x7FFFFFF0, 0), 0);
    EXPECT_EQ(VWIOGETC(r), -1);
    EXPECT_EQ(VWIOBUFSEEK(r, -2, 2), 0);
    EXPECT_EQ(VWIOGETC(r), 0x43);
    EXPECT_EQ(VWIOBUFSEEK(r, -10, 2), -1);
    EXPECT_EQ(VWIOGETC(r), 0x44) << "a failed end-relative seek leaves the reader in place";
    VWIOBUFCLOSE(r);
}

// An object whose reads never end (a device such as /dev/zero, which reads as an empty file) hangs
// neither identification nor any recognizer: the reader ends where the object says it ends, and
// where the end cannot be found it reads no farther than any rule looks. Each row starts a file
// that a recognizer walks until some byte or the end, then goes on for ever with bytes that never
// end the walk.
TEST(EndlessObject, NoRecognizerReadsForEver) {
    struct ROW {
        const char* fault;
        std::string head;  // the bytes held; the object's size
        std::string again; // repeated for ever after them
        const char* name;
        FITYPEID id;
    } rows[] = {
        {"endless_zeros", "", std::string(1, '\0'), "ZERO", FIT_UNKNOWN},
        {"endless_random", "", "\x93\x1f\xe2\x07\xb8\x5c\x41\xfe\x0d\x66", "URANDOM", FIT_UNKNOWN},
        {"volkswriter_without_1a", std::string(128, 'A'), std::string(1, '\0'), "V", FIT_UNKNOWN},
        {"navy_dif_endless_zero_run", "\x1b[", "0", "N", FIT_UNKNOWN},
        {"ami_pro_version_without_line_end", "[ver]\r\n", "4", "A.SAM", 1057},
        {"dxf_endless_blanks", "", " ", "D.DXF", FIT_UNKNOWN},
        {"wordperfect_endless_codes", "", "\xd7", "W", FIT_UNKNOWN},
        {"extension_still_decides", "", std::string(1, '\0'), "PIC.TGA", 1512},
    };
    for (bool seek_end_fails : {false, true}) {
        for (const ROW& r : rows) {
            SCOPED_TRACE(std::string(r.fault) + (seek_end_fails ? ", end not found" : ""));
            KvMemIo m = kvmemio_kept(std::vector<BYTE>(r.head.begin(), r.head.end()), r.name);
            // The pattern is held repeated to a page, which the object copies a page at a time.
            for (size_t k = 0; k < 4096 / r.again.size(); ++k)
                m.endless.insert(m.endless.end(), r.again.begin(), r.again.end());
            m.seek_end_fails = seek_end_fails;
            DWORD bound = seek_end_fails ? VWBUF_UNSIZED_LIMIT : (DWORD)r.head.size();
            EXPECT_EQ(identify(m), r.id);
            for (FITYPEID id = 1000; id < 2000; ++id) {
                FIRECOGPROC proc = fi_recognizer(id);
                if (!proc) continue;
                FIIDSTATE st{};
                st.reader = VWIOBUFOPEN(kvmemio_obj(&m));
                ASSERT_NE(st.reader, nullptr);
                proc(&st, id);
                VWIOBUFCLOSE(st.reader);
                EXPECT_LE(m.farthest, bound) << "recognizer " << id;
            }
            EXPECT_LE(m.farthest, bound)
                << "expected no read past offset " << bound << ", got one to " << m.farthest;
        }
    }
}

// Identification of the shared hand-built minimal sample of every format the rules name, and of
// compound files by their root class id, through _FIIDHANDLE on a memory object.
#include <gtest/gtest.h>
#include <kvcfbwriter.h>
#include "ident_helpers.h"
#include <kvidsamples.h>

// Every format family of the rule table, from a sample of its own.
TEST(Identify, MinimalSampleOfEveryFormat) {
    for (const KvIdSample& s : kvid_samples()) {
        SCOPED_TRACE(s.what);
        FITYPEID id = identify(kvid_sample_bytes(s), s.file);
        EXPECT_EQ(id, s.id) << "expected " << s.id << ", got " << id;
    }
}

// A compound file is told by its root class id, whatever its bytes; a storage of another class
// and an object that is no storage fall through to the byte rules.
TEST(Identify, CompoundFilesByClassId) {
    for (const KvIdClass& c : kvid_classes()) {
        SCOPED_TRACE(c.clsid);
        KvMemIo m = kvmemio_kept(kvsample("0:D0 CF 11 E0 A1 B1 1A E1", 512));
        m.storage = true;
        kvcfb_clsid(c.clsid, m.clsid);
        FITYPEID id = identify(m);
        EXPECT_EQ(id, c.id) << "expected " << c.id << ", got " << id;
    }
    KvMemIo other = kvmemio_kept(kvsample("0:'PK' 03 04"));
    other.storage = true;
    kvcfb_clsid("{11111111-2222-3333-4444-555555555555}", other.clsid);
    EXPECT_EQ(identify(other), 1802);
    KvMemIo plain = kvmemio_kept(kvsample("0:'PK' 03 04"));
    EXPECT_EQ(identify(plain), 1802) << "a null class id counts only for a storage";
}

// Files that no rule names are unknown.
TEST(Identify, UnmatchedFilesAreUnknown) {
    struct ROW {
        const char* what;
        std::vector<BYTE> data;
        const char* file;
    } rows[] = {
        {"empty", {}, "EMPTY"},
        {"plain words", kvsample("0:'just some plain words' 0A"), "README"},
        {"html after a word", kvsample("0:'hello <html><head>'"), "PAGE.HTM"},
        {"archive.tgz is no targa", kvsample("0:1F 8B 08 00"), "ARCHIVE.TGZ"},
    };
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        FITYPEID id = identify(r.data, r.file);
        EXPECT_EQ(id, FIT_UNKNOWN) << "expected 1999, got " << id;
    }
}

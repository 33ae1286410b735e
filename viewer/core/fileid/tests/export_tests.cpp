// The exports over the real core libraries: files and compound files opened by IOOPEN, display
// names from the localization table, and the walk over every named file-type id.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <kvcfbwriter.h>
#include <w16/kernel.h>
#include "fi_exports.h"
#include "kvmemio.h"
#include <kvidsamples.h>

namespace {

// The ids that identification can answer without a name.
const FITYPEID k_unnamed[] = {1029, 1037, 1095, 1102, 1105, 1221, 1432, 1544, 1545, 1805};

} // namespace

// A locator is opened by IOOPEN, identified, named and closed through its own routine table. The
// locator here is a caller-supplied object, which IOOPEN wraps and tests for a compound file.
TEST(IdentifyFile, SpecsWithTheirNames) {
    struct ROW {
        const char* file;
        std::vector<BYTE> data;
        FITYPEID id;
        const char* name;
    } rows[] = {
        {"PIC.GIF", kvsample("0:'GIF89a'"), 1503, "Compuserve GIF"},
        {"DOC.RTF", kvsample("0:'{\\rtf1\\ansi}'"), 1028, "Rich Text Format"},
        {"EMPTY.TGA", {}, 1512, "Targa"},
        {"NOTES.TXT", kvsample("0:'plain words'"), 1999, "Unknown format"},
        {"AUTO.DWG", kvsample("0:'AutoCAD DXB 1.0' 0D 0A 1A 00"), 1545, "xxxQRZxxx"},
    };
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.file);
        KvMemIo m = kvmemio_kept(r.data, r.file);
        FITYPEID id = 0;
        EXPECT_EQ(_FIIDFILE(IOSPEC_CALLEROBJ, kvmemio_obj(&m), 0, &id), 0);
        EXPECT_EQ(id, r.id);
        EXPECT_EQ(m.closes, 1) << "the object opened for identification is closed again";
        char name[64] = "";
        id = 0;
        EXPECT_EQ(_FIIDFILEEX(IOSPEC_CALLEROBJ, kvmemio_obj(&m), 0, &id, name, sizeof name), 0);
        EXPECT_EQ(id, r.id);
        EXPECT_STREQ(name, r.name);
        EXPECT_EQ(_FIIDFILEEX(IOSPEC_CALLEROBJ, kvmemio_obj(&m), 0, &id, nullptr, 0), 0);
        char small[5];
        EXPECT_EQ(_FIIDFILEEX(IOSPEC_CALLEROBJ, kvmemio_obj(&m), 0, &id, small, sizeof small), 0);
        EXPECT_EQ(std::string(small), std::string(r.name).substr(0, 4));
    }
}

// A compound file opened by IOOPEN is a root storage, identified by its class id.
TEST(IdentifyFile, CompoundFileByRootClassId) {
    KvCfbOptions opt;
    kvcfb_clsid("{00020810-0000-0000-C000-000000000046}", opt.root_clsid);
    KvCfbNode book;
    book.name = "Book";
    book.data = std::vector<BYTE>(600, 1);
    KvMemIo xls = kvmemio_kept(kvcfb_write({book}, opt), "BOOK.XLS");
    FITYPEID id = 0;
    ASSERT_EQ(_FIIDFILE(IOSPEC_CALLEROBJ, kvmemio_obj(&xls), 0, &id), 0);
    EXPECT_EQ(id, 1424) << "expected Excel 5 by class id, got " << id;
    KvCfbOptions null_id;
    KvMemIo ppt = kvmemio_kept(kvcfb_write({book}, null_id), "SHOW.PPT");
    ASSERT_EQ(_FIIDFILE(IOSPEC_CALLEROBJ, kvmemio_obj(&ppt), 0, &id), 0);
    EXPECT_EQ(id, 1538) << "a null root class id is PowerPoint 4";
}

// The enumeration yields exactly the ids with a name, 1000 first and 5006 last, then 9999.
TEST(EnumerateIds, WalksEveryNamedIdOnce) {
    WORD cursor = 0;
    FITYPEID id = 0;
    char name[64];
    std::vector<FITYPEID> ids;
    std::set<std::string> names;
    for (SHORT more = _FIGETFIRSTID(&cursor, &id, name, sizeof name); more;
         more = _FIGETNEXTID(&cursor, &id, name, sizeof name)) {
        ASSERT_LT(ids.size(), 300u) << "the enumeration does not end";
        EXPECT_STRNE(name, "xxxQRZxxx") << "id " << id << " has no name";
        ids.push_back(id);
    }
    EXPECT_EQ(id, FIT_ENUMEND);
    EXPECT_EQ(cursor, FIT_ENUMEND);
    ASSERT_EQ(ids.size(), 217u) << "expected 217 named ids, got " << ids.size();
    EXPECT_EQ(ids.front(), 1000);
    EXPECT_EQ(ids.back(), 5006);
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]) << "out of order";
    for (FITYPEID u : k_unnamed)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), u), 0) << u << " has no name to yield";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), FIT_UNKNOWN), 1);
    EXPECT_EQ(_FIGETNEXTID(&cursor, &id, name, sizeof name), 0) << "the end stays the end";
    EXPECT_EQ(id, FIT_ENUMEND);
}

// Every id identification can answer without a name belongs to the family its number says.
TEST(EnumerateIds, UnnamedIdsKeepTheirFamilies) {
    const FITYPEID families[] = {FIT_WP, FIT_WP, FIT_WP,      FIT_WP,      FIT_WP,
                                 FIT_DB, FIT_SS, FIT_GRAPHIC, FIT_GRAPHIC, FIT_EXEARC};
    for (size_t i = 0; i < std::size(k_unnamed); ++i)
        EXPECT_EQ(FIFAMILYOF(k_unnamed[i]), families[i]) << "id " << k_unnamed[i];
    EXPECT_EQ(FIFAMILYOF(1999), FIT_UNKNOWN);
    EXPECT_EQ(FIFAMILYOF(4001), FIT_VIEWAS);
    EXPECT_EQ(FIFAMILYOF(5006), FIT_INTERNAL);
    EXPECT_EQ(FIFAMILYOF(1600), FIT_NONE);
}

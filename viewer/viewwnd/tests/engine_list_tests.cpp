// Tests of the engine registry: building KV89ENG.BIN from the "KD89*.DLL" files of the library
// directory, reusing it while the files are unchanged and rebuilding it when one is added or its
// date changes, capping type entries, choosing engines and sharing loaded engines by use count.
#include <gtest/gtest.h>
#include <cstring>
#include "vw_private.h"
#include "vw_unit.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from an empty library directory and fills it with copies of one test engine.
// The expectations differ by file name (KD89MANY.DLL gives 12 type entries, KD89A.DLL does not),
// so the name given to add() chooses how the copy behaves.
class EngineList : public testing::Test {
  public:
    void SetUp() override {
        vwtest_user_dir("ENGUSER");
        fs::remove_all(vwtest_host("ENG"));
        fs::create_directories(vwtest_host("ENG"));
        lstrcpy(vw_state.libdir, "C:\\ENG\\");
        // A null key deletes the whole section, so load and unload counts of an earlier test do
        // not carry over; counted() then reads a missing name as 0.
        WritePrivateProfileString("loaded", nullptr, nullptr, "TESTENG.INI");
        WritePrivateProfileString("unloaded", nullptr, nullptr, "TESTENG.INI");
    }
    // Runs also after tests that closed the list themselves, so vw_engines_close must bear a
    // second call in a row.
    void TearDown() override { vw_engines_close(); }
    // Copies the test engine into the library directory under a name.
    void add(const char* name) {
        fs::copy_file(w16test_test_bin("TESTENG.DLL"), vwtest_host(std::string("ENG/") + name),
                      fs::copy_options::overwrite_existing);
    }
    // Sets the DOS date and time of an engine file.
    void touch(const char* name, WORD date, WORD time) {
        std::string path = std::string("C:\\ENG\\") + name;
        OFSTRUCT of;
        HFILE h = OpenFile(path.c_str(), &of, OF_READWRITE);
        ASSERT_NE(h, HFILE_ERROR);
        // Both words are in DOS packed form, where the time counts in steps of two seconds: 0x6000
        // is 12:00:00 and 0x6001 is 12:00:02, the smallest change a file can show.
        DosSetFileTime(h, date, time);
        _lclose(h);
    }
    std::vector<BYTE> file() { return vwtest_read(vwtest_host("ENGUSER/KV89ENG.BIN")); }
    VWENGINEENTRY entry(DWORD i) {
        VWENGINEENTRY e{};
        // EXPECT, not ASSERT, because a method that returns a value cannot use ASSERT; on failure
        // the caller gets the zeroed entry.
        EXPECT_TRUE(vw_engine_entry(i, &e));
        return e;
    }
    UINT counted(const char* section, const char* name) {
        return GetPrivateProfileInt(section, name, 0, "TESTENG.INI");
    }
};

// The list file: a 28-byte file header, the 18-byte list header, then the elements.
const size_t k_elements_at = 46;

TEST_F(EngineList, BuildsElementsByteForByte) {
    add("KD89C.DLL");
    touch("KD89C.DLL", 0x2A21, 0x6000);
    ASSERT_TRUE(vw_engines_open());
    ASSERT_EQ(vw_engine_count(), 1u);
    std::vector<BYTE> f = file();
    // 190 bytes are 30 of fixed fields (name to type count) and 10 type entries of 16 bytes each.
    // The file is read while the list is still open, so building alone must have written it.
    ASSERT_EQ(f.size(), k_elements_at + 190);
    const BYTE* e = &f[k_elements_at];
    EXPECT_STREQ((const char*)e, "KD89C.DLL");
    std::vector<BYTE> el(e, e + 190);
    EXPECT_EQ(kv_get16(&el[16]), 0) << "module handle";
    EXPECT_EQ(kv_get16(&el[18]), 0x2A21) << "date";
    EXPECT_EQ(kv_get16(&el[20]), 0x6000) << "time";
    EXPECT_EQ(kv_get16(&el[22]), 0) << "use count";
    EXPECT_EQ(kv_get32(&el[24]), 0u) << "DEPROC";
    EXPECT_EQ(kv_get16(&el[28]), 1) << "type entries";
    EXPECT_EQ(kv_get32(&el[30]), (DWORD)MAKELONG(2, 1)) << "type key";
    EXPECT_EQ(kv_get32(&el[34]), 1u) << "caps";
    EXPECT_EQ(kv_get32(&el[38]), 100u) << "info 7";
    EXPECT_EQ(kv_get32(&el[42]), (DWORD)MAKELONG(3, 1)) << "kind name";
    // The one used entry takes bytes 30 to 45; the other nine (9 * 16 = 144 bytes) must be written
    // as zeros.
    for (size_t i = 46; i < 190; ++i) ASSERT_EQ(el[i], 0) << "unused type entries at " << i;
}

TEST_F(EngineList, CapsAndCountsTypeEntries) {
    add("KD89MANY.DLL");
    add("KD89ZERO.DLL");
    ASSERT_TRUE(vw_engines_open());
    ASSERT_EQ(vw_engine_count(), 2u);
    // Entries are told apart by name, so the test does not depend on the order in which the
    // directory lists the two files.
    for (DWORD i = 0; i < 2; ++i) {
        VWENGINEENTRY e = entry(i);
        if (lstrcmp(e.name, "KD89MANY.DLL") == 0) {
            EXPECT_EQ((int)e.type_count, 10) << "12 type entries are capped at the 10 it holds";
            EXPECT_EQ((DWORD)e.types[9].key, (DWORD)MAKELONG(9, 1));
        } else {
            EXPECT_EQ((int)e.type_count, 1) << "a type count of 0 counts as 1";
            EXPECT_EQ((DWORD)e.types[0].key, (DWORD)MAKELONG(9, 1));
        }
    }
}

TEST_F(EngineList, FileWithTooManyTypeEntriesIsCappedOnRead) {
    add("KD89A.DLL");
    ASSERT_TRUE(vw_engines_open());
    vw_engines_close();
    std::vector<BYTE> f = file();
    // The count is a little-endian word at 46 + 28 = 74. The DLL itself is untouched, so the next
    // open takes the count from this file instead of rebuilding. Believed as it stands, 255
    // entries would reach to byte 30 + 255 * 16 = 4110 of a 190-byte element.
    f[k_elements_at + 28] = 0xFF; // 255 type entries claimed
    f[k_elements_at + 29] = 0x00;
    vwtest_write(vwtest_host("ENGUSER/KV89ENG.BIN"), f);
    ASSERT_TRUE(vw_engines_open());
    EXPECT_EQ(+entry(0).type_count, 10);
    SHORT eng = -1, type = -1;
    EXPECT_FALSE(vw_engine_find(200, 1, &eng, &type)) << "no key is read beyond the element";
    EXPECT_TRUE(vw_engine_find(0, 1, &eng, &type));
}

TEST_F(EngineList, ReusedWhileFilesAreUnchangedAndRebuiltWhenTheyChange) {
    add("KD89A.DLL");
    touch("KD89A.DLL", 0x2A21, 0x6000);
    ASSERT_TRUE(vw_engines_open());
    vw_engines_close();
    // Mark the file so a rebuild shows: a kept list keeps the mark.
    std::vector<BYTE> f = file();
    // Low byte of info 7 in the first element. The engine gives 100, so reading 0x55 (85) means
    // the list was kept and 100 means it was rebuilt.
    f[k_elements_at + 38] = 0x55;
    vwtest_write(vwtest_host("ENGUSER/KV89ENG.BIN"), f);
    ASSERT_TRUE(vw_engines_open());
    EXPECT_EQ(+entry(0).types[0].info7, 0x55u) << "an unchanged directory keeps the list";
    vw_engines_close();

    // The cases build on each other and must stay in this order: time_changed repeats the date
    // that date_changed set, so that only the time differs, and engine_removed deletes the file
    // that engine_added copied.
    const struct {
        const char* name;
        void (*change)(EngineList*);
        DWORD count;
    } cases[] = {
        {"date_changed", [](EngineList* t) { t->touch("KD89A.DLL", 0x2A22, 0x6000); }, 1},
        {"time_changed", [](EngineList* t) { t->touch("KD89A.DLL", 0x2A22, 0x6001); }, 1},
        {"engine_added", [](EngineList* t) { t->add("KD89B.DLL"); }, 2},
        {"engine_removed", [](EngineList*) { fs::remove(vwtest_host("ENG/KD89B.DLL")); }, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark is set again for each case, since the rebuild before it wiped it out. The list
        // must be closed while the file is edited, so that the next open reads the edit.
        f = file();
        f[k_elements_at + 38] = 0x55;
        vwtest_write(vwtest_host("ENGUSER/KV89ENG.BIN"), f);
        c.change(this);
        ASSERT_TRUE(vw_engines_open());
        EXPECT_EQ(vw_engine_count(), c.count);
        EXPECT_EQ(+entry(0).types[0].info7, 100u) << "expected the list rebuilt";
        vw_engines_close();
    }
}

TEST_F(EngineList, DamagedListFileIsRebuilt) {
    add("KD89A.DLL");
    // Seven bytes are shorter than the 46 bytes of headers, so no element can be read from them;
    // the open must still succeed.
    vwtest_write(vwtest_host("ENGUSER/KV89ENG.BIN"), {0xFF, 'K', 'V', 'X', 1, 2, 3});
    ASSERT_TRUE(vw_engines_open());
    EXPECT_EQ(vw_engine_count(), 1u);
    EXPECT_EQ(file().size(), k_elements_at + 190);
}

TEST_F(EngineList, FilesThatAreNoEnginesAreLeftOut) {
    add("KD89A.DLL");
    // The name matches the engine pattern, so the file is met in the scan and has to be rejected
    // by its content, without failing the open.
    vwtest_write(vwtest_host("ENG/KD89JUNK.DLL"), {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd'});
    ASSERT_TRUE(vw_engines_open());
    ASSERT_EQ(vw_engine_count(), 1u);
    EXPECT_STREQ(entry(0).name, "KD89A.DLL");
}

TEST_F(EngineList, FirstEngineInDirectoryOrderWinsAKey) {
    add("KD89A.DLL");
    add("KD89MANY.DLL"); // also serves section type 0 of class 1
    ASSERT_TRUE(vw_engines_open());
    SHORT first = -1, type = -1;
    ASSERT_TRUE(vw_engine_find(0, 1, &first, &type));
    // Either engine may come first in the directory; both serve the key, so the winner is checked
    // by its position 0 and not by name.
    for (DWORD i = 0; i < vw_engine_count(); ++i) {
        VWENGINEENTRY e = entry(i);
        bool either = lstrcmp(e.name, "KD89A.DLL") == 0 || lstrcmp(e.name, "KD89MANY.DLL") == 0;
        EXPECT_TRUE(either);
    }
    EXPECT_EQ(first, 0) << "the element found first in the directory wins";
    SHORT eng = -1;
    ASSERT_TRUE(vw_engine_find(7, 1, &eng, &type));
    EXPECT_STREQ(entry((DWORD)eng).name, "KD89MANY.DLL");
    EXPECT_EQ(type, 7);
    EXPECT_FALSE(vw_engine_find(0, 3, &eng, &type)) << "no engine serves the hex class here";
}

TEST_F(EngineList, SlotsShareALoadedEngineUntilBothLetGo) {
    add("KD89A.DLL");
    ASSERT_TRUE(vw_engines_open());
    VWENGINESLOT one{-1, -1, nullptr}, two{-1, -1, nullptr};
    // The use count goes 2, 1, 0 through this test: each successful choice adds one, each release
    // takes one away, and the module is unloaded only at 0.
    DEPROCFN p1 = vw_slot_choose(&one, 0, 1, nullptr, nullptr);
    DEPROCFN p2 = vw_slot_choose(&two, 0, 1, nullptr, nullptr);
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(+entry(0).uses, 2);
    EXPECT_EQ(counted("loaded", "KD89A.DLL"), 1u) << "loaded once for two slots";
    // The failed choice must not give up the engine the slot holds, or the count would already be
    // 1 here and the next release would unload it under the second slot.
    EXPECT_EQ(vw_slot_choose(&one, 5, 5, nullptr, nullptr), nullptr);
    EXPECT_EQ(one.engine, 0) << "a key nobody serves leaves the slot as it was";
    vw_slot_release(&one, nullptr, nullptr);
    EXPECT_EQ(+entry(0).uses, 1);
    EXPECT_EQ(counted("unloaded", "KD89A.DLL"), 0u);
    vw_slot_release(&two, nullptr, nullptr);
    EXPECT_EQ(+entry(0).uses, 0);
    EXPECT_EQ(+entry(0).module, 0);
    EXPECT_EQ(counted("unloaded", "KD89A.DLL"), 1u);
    EXPECT_EQ(two.engine, -1);
}

TEST_F(EngineList, ClosedListIsWrittenWithoutRunTimeFields) {
    add("KD89A.DLL");
    ASSERT_TRUE(vw_engines_open());
    VWENGINESLOT slot{-1, -1, nullptr};
    // The slot is not released before the close, so module handle, use count and procedure address
    // are set in memory when the list is closed; the file must hold zeros for them, as they mean
    // nothing to a later run.
    ASSERT_NE(vw_slot_choose(&slot, 0, 1, nullptr, nullptr), nullptr);
    vw_engines_close();
    std::vector<BYTE> f = file();
    std::vector<BYTE> el(f.begin() + k_elements_at, f.end());
    EXPECT_EQ(kv_get16(&el[16]), 0);
    EXPECT_EQ(kv_get16(&el[22]), 0);
    EXPECT_EQ(kv_get32(&el[24]), 0u);
}

} // namespace

// Tests of the option block: the defaults at their offsets, reading and writing each kind of
// option, the change notes (bounded), the WIN.INI [intl] settings, and KV89PRF.BIN, whose saved
// margins survive a restart.
#include <gtest/gtest.h>
#include <cstring>
#include "vw_private.h"
#include "vw_unit.h"

namespace {

// Works on a plain byte vector that vw_option_defaults fills, then checks results both through the
// option calls and by reading raw offsets, so a shifted field shows even when set and get agree
// with each other. Bytes 0 to 3 hold the block size, 4 to 7 the note count, 8 to 87 the notes, and
// the values start at 88. The fixture clears the [intl] section before and after each test,
// because the defaults depend on it. A test that wants other settings must therefore write them
// before it calls block() or vw_options_load.
class Options : public testing::Test {
  protected:
    void SetUp() override {
        vwtest_user_dir("OPTUSER");
        // A null key deletes the whole section. Settings left in it would change expected
        // defaults, such as the 1440 margins, which become 1418 under metric units.
        WriteProfileString("intl", nullptr, nullptr);
    }
    void TearDown() override { WriteProfileString("intl", nullptr, nullptr); }
    // Takes the [intl] settings as they stand at the moment of the call, so profile writes made
    // later do not reach a block already built.
    std::vector<BYTE> block() {
        std::vector<BYTE> b(VWOPTIONBLOCK_SIZE);
        vw_option_defaults(b.data());
        return b;
    }
};

// The width selects the 16-bit or the 32-bit read. It must match the field, since a wider read
// takes in the neighbour: ss_grid at 426 read as 32 bits would give 65537, because ss_print_grid
// at 428 is also 1.
struct FieldCase {
    const char* name;
    WORD offset;
    BYTE width; // 2 or 4
    DWORD value;
};

// Every scalar default at its offset, and the words that belong to no option.
const FieldCase k_default_fields[] = {
    {"block_size", 0, 4, 1276},      {"notes", 4, 4, 0},
    {"margin_top", 88, 4, 1440},     {"margin_bottom", 92, 4, 1440},
    {"margin_left", 96, 4, 1440},    {"margin_right", 100, 4, 1440},
    {"print_header", 104, 2, 1},     {"header_size", 146, 2, 20},
    {"print_font_size", 192, 2, 20}, {"print_range", 198, 4, 1},
    {"print_from", 202, 4, 0},       {"print_to", 206, 4, 0},
    {"collate", 210, 2, 0},          {"copies", 212, 4, 1},
    {"display_size", 384, 2, 20},    {"unknown_type", 390, 4, 4002},
    {"has_selection", 394, 2, 0},    {"wp_mode", 418, 4, 2},
    {"ss_clip", 422, 4, 0},          {"ss_grid", 426, 2, 1},
    {"ss_print_grid", 428, 2, 1},    {"spare_430", 430, 2, 1},
    {"ss_headings", 432, 2, 1},      {"bmp_size_mode", 436, 4, 2},
    {"bmp_zoom_left", 440, 4, 1},    {"bmp_zoom_bottom", 452, 4, 1},
    {"bmp_rotation", 456, 4, 0},     {"bmp_print_size", 464, 4, 1},
    {"drw_size_mode", 476, 4, 2},    {"drw_zoom_right", 492, 4, 1},
    {"drw_print_size", 496, 4, 1},   {"db_grid", 512, 2, 1},
    {"db_print_grid", 514, 2, 1},    {"spare_516", 516, 2, 1},
    {"db_names", 518, 2, 1},         {"db_clip_names", 520, 2, 1},
    {"arc_sort", 526, 4, 1},         {"clip_formats", 530, 4, 1923},
    {"clip_font_size", 574, 2, 20},  {"view_flags", 584, 4, 0},
    {"layout_flags", 592, 4, 18},
};

TEST_F(Options, DefaultsLieAtTheirOffsets) {
    std::vector<BYTE> b = block();
    for (const FieldCase& c : k_default_fields) {
        SCOPED_TRACE(c.name);
        DWORD got = c.width == 2 ? kv_get16(&b[c.offset]) : kv_get32(&b[c.offset]);
        EXPECT_EQ(got, c.value) << "at offset " << c.offset;
    }
    const WORD fonts[] = {106, 152, 344, 534};
    for (WORD at : fonts) EXPECT_STREQ((const char*)&b[at], "Arial") << "font at " << at;
    EXPECT_STREQ((const char*)&b[216], "%F");
    // Names lie in slots of 16 bytes. The days take 14 slots, full names then short ones, so slot
    // 13 starts at 636 + 208 = 844 and the months follow at 860. The months take 26 slots, 13 full
    // and 13 short, and the last one starts at 1260 and ends at 1276, exactly the block size.
    EXPECT_STREQ((const char*)&b[636], "Monday");
    EXPECT_STREQ((const char*)&b[636 + 13 * 16], "Sun");
    EXPECT_STREQ((const char*)&b[860], "January");
    EXPECT_STREQ((const char*)&b[860 + 13 * 16], "Jan");
    EXPECT_STREQ((const char*)&b[860 + 24 * 16], "Dec");
    // The 13th month slots get what the library gives for a missing string.
    EXPECT_STREQ((const char*)&b[860 + 12 * 16], "xxxQRZxxx");
    EXPECT_STREQ((const char*)&b[860 + 25 * 16], "xxxQRZxxx");
}

TEST_F(Options, EachKindReadsBackWhatWasSet) {
    std::vector<BYTE> b = block();
    // The values set here differ from the defaults, which are 1 for both options, so a set that
    // stored nothing would be noticed.
    WORD w = 0;
    DWORD d = 77;
    ASSERT_EQ(VWSETOPTION(b.data(), VWOPTID(VWOPT_SSGRIDLINES), 0, &w), 1);
    ASSERT_EQ(VWSETOPTION(b.data(), VWOPTID(VWOPT_COPIES), 0, &d), 1);
    BYTE font[46] = {};
    memcpy(font, "Courier New", 12);
    // Byte 40 of the 46-byte font record is its size: the display font starts at 344, so this
    // lands at 384, the display_size field of the table.
    font[40] = 24;
    ASSERT_EQ(VWSETOPTION(b.data(), VWOPTID(VWOPT_DISPLAYFONT), 0, font), 1);
    // Starting values that differ from the expected 0 and 77 make a get that answers 1 without
    // writing anything fail.
    WORD w2 = 9;
    DWORD d2 = 0;
    BYTE font2[46];
    EXPECT_EQ(VWGETOPTION(b.data(), VWOPTID(VWOPT_SSGRIDLINES), 0, &w2), 1);
    EXPECT_EQ(VWGETOPTION(b.data(), VWOPTID(VWOPT_COPIES), 0, &d2), 1);
    EXPECT_EQ(VWGETOPTION(b.data(), VWOPTID(VWOPT_DISPLAYFONT), 0, font2), 1);
    EXPECT_EQ(w2, 0);
    EXPECT_EQ(d2, 77u);
    EXPECT_EQ(memcmp(font, font2, 46), 0);
    EXPECT_EQ(kv_get32(&b[212]), 77u) << "copies live at offset 212";
    EXPECT_EQ(b[427], 0) << "a 16-bit option writes 16 bits only";
    // Offset 428 is the next option, ss_print_grid, which must keep its default of 1.
    EXPECT_EQ(b[428], 1) << "a 16-bit option writes 16 bits only";
}

TEST_F(Options, UnknownIdsAndCategoriesAnswerZero) {
    std::vector<BYTE> b = block();
    std::vector<BYTE> before = b;
    DWORD v = 1;
    // The third id pairs a known option number with category 4, so both halves of an id have to
    // match.
    const DWORD ids[] = {VWOPTID(10099), VWOPTID(11004), (DWORD)MAKELONG(VWOPT_COPIES, 4), 0};
    for (DWORD id : ids) {
        EXPECT_EQ(VWSETOPTION(b.data(), id, 0, &v), 0) << "id " << std::hex << id;
        EXPECT_EQ(VWGETOPTION(b.data(), id, 0, &v), 0) << "id " << std::hex << id;
    }
    EXPECT_EQ(b, before) << "nothing stored or noted";
    // 4002 is already the default, so this set answers 0 although the id is known.
    DWORD same = 4002;
    EXPECT_EQ(VWSETOPTION(b.data(), VWOPTID(VWOPT_UNKNOWNTYPE), 0, &same), 0);
    EXPECT_EQ(vw_option_note_count(b.data()), 0u) << "the unknown type it holds is not noted";
}

TEST_F(Options, PrintOptionsNotePrinterChangeFirstAndNotesAreKeptOnce) {
    std::vector<BYTE> b = block();
    WORD one = 0;
    ASSERT_EQ(VWSETOPTION(b.data(), VWOPTID(VWOPT_PRINTHEADER), 0, &one), 1);
    // Setting the same option again adds neither its own note nor a second printer note, so the
    // count stays at 2.
    ASSERT_EQ(VWSETOPTION(b.data(), VWOPTID(VWOPT_PRINTHEADER), 0, &one), 1);
    ASSERT_EQ(vw_option_note_count(b.data()), 2u);
    // Note n is stored at 8 + 4 * n, in the order of arrival, while popping works from the end.
    EXPECT_EQ(kv_get32(&b[8]), (DWORD)VWOPTID(VWOPT_PRINTERCHANGED));
    EXPECT_EQ(kv_get32(&b[12]), (DWORD)VWOPTID(VWOPT_PRINTHEADER));
    DWORD note = 0;
    ASSERT_TRUE(vw_option_pop_note(b.data(), &note));
    EXPECT_EQ(note, (DWORD)VWOPTID(VWOPT_PRINTHEADER)) << "the newest note comes first";
    ASSERT_TRUE(vw_option_pop_note(b.data(), &note));
    EXPECT_EQ(note, (DWORD)VWOPTID(VWOPT_PRINTERCHANGED));
    EXPECT_FALSE(vw_option_pop_note(b.data(), &note));
}

TEST_F(Options, MoreNotesThanTheBlockHoldsNeverReachTheValues) {
    std::vector<BYTE> b = block();
    // The notes end where the values begin: a 21st note would go to 8 + 20 * 4 = 88, over the top
    // margin. This copy is taken before any note is made.
    std::vector<BYTE> values(b.begin() + 88, b.end());
    const WORD ids[] = {10100, 10103, 10107, 10108, 10109, 10110, 10111, 10112, 10113,
                        10201, 10300, 10310, 10311, 10312, 10313, 10315, 10316, 10317,
                        10401, 10402, 10403, 10405, 10406, 10501, 10502};
    for (WORD id : ids) {
        BYTE buf[512];
        // Reading first and writing the same bytes back makes notes without changing a value, so
        // any difference found later comes from the notes themselves.
        ASSERT_EQ(VWGETOPTION(b.data(), VWOPTID(id), 0, buf), 1) << id;
        ASSERT_EQ(VWSETOPTION(b.data(), VWOPTID(id), 0, buf), 1) << id;
    }
    EXPECT_EQ(vw_option_note_count(b.data()), 20u);
    EXPECT_EQ(kv_get32(&b[4]), 20u);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), b.begin() + 88))
        << "expected the option values unchanged by 25 notes";
    DWORD note = 0;
    ASSERT_TRUE(vw_option_pop_note(b.data(), &note));
    EXPECT_EQ(note, (DWORD)VWOPTID(10502)) << "the newest note is kept";
}

TEST_F(Options, IntlSettingsComeFromWinIni) {
    WriteProfileString("intl", "sDecimal", ",");
    WriteProfileString("intl", "sThousand", ".");
    WriteProfileString("intl", "sDate", "-");
    WriteProfileString("intl", "sTime", ".");
    WriteProfileString("intl", "sCurrency", "DM");
    WriteProfileString("intl", "s1159", "vorm");
    WriteProfileString("intl", "s2359", "nachm");
    WriteProfileString("intl", "iCurrency", "2");
    WriteProfileString("intl", "iDate", "1");
    WriteProfileString("intl", "iMeasure", "0");
    WriteProfileString("intl", "iTime", "1");
    std::vector<BYTE> b = block();
    // These 32 bytes hold four single characters, three strings of 8 bytes at 4, 12 and 20, and
    // two words at 28 and 30. The day names follow at 604 + 32 = 636.
    const BYTE* intl = &b[604];
    EXPECT_EQ(intl[0], ',');
    EXPECT_EQ(intl[1], '.');
    EXPECT_EQ(intl[2], '-');
    EXPECT_EQ(intl[3], '.');
    EXPECT_STREQ((const char*)intl + 4, "DM");
    EXPECT_STREQ((const char*)intl + 12, "vorm");
    EXPECT_STREQ((const char*)intl + 20, "nachm");
    EXPECT_EQ(kv_get16(&b[604 + 28]), 3) << "iCurrency 2 gives placement 3";
    EXPECT_EQ(kv_get16(&b[604 + 30]), 1);
    // In this field 1 stands for inches and 2 for the 12-hour clock, so metric with a 24-hour
    // clock gives 0 and the defaults give 3.
    EXPECT_EQ(kv_get32(&b[588]), 0u) << "metric and a 24-hour clock";
    EXPECT_EQ(kv_get32(&b[88]), 1418u) << "metric margins";
    EXPECT_STREQ((const char*)&b[636], "Monday") << "the day names follow the 32 bytes untouched";
}

TEST_F(Options, IntlDefaultsWithoutWinIni) {
    std::vector<BYTE> b = block();
    EXPECT_EQ(b[604 + 2], '/');
    EXPECT_STREQ((const char*)&b[604 + 12], "AM");
    EXPECT_STREQ((const char*)&b[604 + 20], "PM");
    EXPECT_EQ(kv_get16(&b[604 + 28]), 1) << "iCurrency 0 gives placement 1";
    EXPECT_EQ(kv_get32(&b[588]), 3u) << "inches and a 12-hour clock";
}

TEST_F(Options, SavedFileIsTheBlockWithoutNotes) {
    std::vector<BYTE> b = block();
    // The order is top, bottom, left, right, so 2880 lands at offset 92.
    DWORD margins[4] = {720, 2880, 360, 100};
    ASSERT_EQ(VWSETOPTION(b.data(), VWOPTID(VWOPT_PRINTMARGINS), 0, margins), 1);
    ASSERT_EQ(vw_option_note_count(b.data()), 2u);
    vw_options_save(b.data());
    std::vector<BYTE> file = vwtest_read(vwtest_host("OPTUSER/KV89PRF.BIN"));
    ASSERT_EQ(file.size(), 1276u);
    std::vector<BYTE> want = b;
    // Bytes 4 to 87 are the note count and its 20 slots; the size before them and the values after
    // them must match the file.
    for (int i = 4; i < 88; ++i) want[i] = 0;
    EXPECT_EQ(file, want) << "expected the block byte for byte, with its notes cleared";
    EXPECT_EQ(kv_get32(&file[92]), 2880u);
}

TEST_F(Options, SavedMarginsSurviveARestart) {
    std::vector<BYTE> b = block();
    DWORD margins[4] = {720, 2880, 360, 100};
    VWSETOPTION(b.data(), VWOPTID(VWOPT_PRINTMARGINS), 0, margins);
    DWORD copies = 3;
    VWSETOPTION(b.data(), VWOPTID(VWOPT_COPIES), 0, &copies);
    vw_options_save(b.data());
    // The 0xEE fill exposes bytes that loading leaves unwritten.
    std::vector<BYTE> loaded(VWOPTIONBLOCK_SIZE, 0xEE);
    vw_options_load(loaded.data());
    DWORD got[4] = {};
    ASSERT_EQ(VWGETOPTION(loaded.data(), VWOPTID(VWOPT_PRINTMARGINS), 0, got), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[i], margins[i])
            << "margin " << i << ": expected " << margins[i] << ", got " << got[i];
    EXPECT_EQ(kv_get32(&loaded[212]), 3u);
    EXPECT_EQ(vw_option_note_count(loaded.data()), 0u);
}

TEST_F(Options, LoadTakesWinIniValuesAfresh) {
    std::vector<BYTE> b = block();
    vw_options_save(b.data());
    // The file was saved with the default '/' and flags 3. After loading, the separator is '.' and
    // the flags are 1, so WIN.INI wins over the saved bytes for these fields.
    WriteProfileString("intl", "sDate", ".");
    WriteProfileString("intl", "iTime", "1");
    std::vector<BYTE> loaded(VWOPTIONBLOCK_SIZE);
    vw_options_load(loaded.data());
    EXPECT_EQ(loaded[604 + 2], '.');
    EXPECT_EQ(kv_get32(&loaded[588]), 1u);
}

TEST_F(Options, ForeignOrDamagedFilesGiveTheDefaults) {
    std::vector<BYTE> defaults = block();
    std::vector<BYTE> good = defaults;
    // Copies of 9 instead of 1 tell a file that was accepted from one that fell back to the
    // defaults.
    good[212] = 9;
    struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"wrong_size_word", std::vector<BYTE>(good.begin(), good.end())},
        {"truncated_block", std::vector<BYTE>(good.begin(), good.begin() + 1000)},
        {"three_bytes", std::vector<BYTE>(good.begin(), good.begin() + 3)},
        {"empty", {}},
        {"huge_note_count", good},
    };
    // The cases are altered by position, so a new row must not shift them. The size 1276 is 0x4FC,
    // and this makes it 1277.
    cases[0].bytes[0] = 0xFD;
    // Together with byte 7 this gives a note count of 0x7F0000FF, far beyond the 20 slots, while
    // the size and the values stay valid.
    cases[4].bytes[4] = 0xFF;
    cases[4].bytes[7] = 0x7F;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        vwtest_write(vwtest_host("OPTUSER/KV89PRF.BIN"), c.bytes);
        std::vector<BYTE> loaded(VWOPTIONBLOCK_SIZE, 0xEE);
        vw_options_load(loaded.data());
        if (std::string(c.name) == "huge_note_count") {
            EXPECT_EQ(kv_get32(&loaded[212]), 9u) << "a full block is taken";
            EXPECT_EQ(vw_option_note_count(loaded.data()), 0u) << "its stale notes are dropped";
        } else {
            EXPECT_EQ(loaded, defaults) << "expected the defaults";
        }
    }
}

} // namespace

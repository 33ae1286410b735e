// LOGETSTRING: the whole table is there, texts come out exactly as stored, and missing strings,
// foreign tables and short buffers behave as callers rely on.
#include <gtest/gtest.h>
#include <string>
#include <kvlocal.h>

namespace {

// One row of the fetch table: id and size go into LOGETSTRING, result and text are what must come
// back, and name labels the row in a failure message.
struct FetchCase {
    const char* name;
    LOSTRINGID id;
    // Passed on whole, so a row can put bits above the low word: 0x10005 must act like 5, which
    // leaves four characters and the closing zero.
    DWORD size;
    WORD result;
    std::string text;
};

// The first argument of LOSTRING picks the table by its bits: 1 and 3 are found, 0 and 2 are not,
// so bit 0 decides. Rows that fail still expect the marker text in the buffer as well as the error
// code.
const FetchCase k_fetch[] = {
    {"unknown_format", LOSTRING(1, 1999), 80, LOERR_OK, "Unknown format"},
    {"missing_id_gives_marker", LOSTRING(1, 1027), 80, LOERR_NOSTRING, "xxxQRZxxx"},
    {"table_bits_0_gives_marker", LOSTRING(0, 1), 80, LOERR_NOTABLE, "xxxQRZxxx"},
    {"other_table_gives_marker", LOSTRING(2, 1), 80, LOERR_NOTABLE, "xxxQRZxxx"},
    {"five_byte_buffer_cuts", LOSTRING(1, 1), 5, LOERR_OK, "Spre"},
    {"size_uses_low_word", LOSTRING(1, 1), 0x10005, LOERR_OK, "Spre"},
    {"marker_itself", LOSTRING(1, 0), 80, LOERR_OK, "xxxQRZxxx"},
    {"table_bit_0_among_others", LOSTRING(3, 3), 80, LOERR_OK, "Document"},
    {"crlf_inside", LOSTRING(1, 124), 200, LOERR_OK,
     "[Spec Level %1.1i.%.2i]  [Filter Level %1.1i.%.2i]\r\n[%s] [%s]\r\n[Dynamic %i]  [Save %i]  "
     "[Static %i]"},
    {"filter_list_header", LOSTRING(1, 126), 200, LOERR_OK,
     std::string(49, '-') + "\nLumivex Viewer Technology - Stream Filter List\n" +
         std::string(49, '-') + "\n\n"},
    {"backslash_path", LOSTRING(1, 127), 80, LOERR_OK,
     "The filter list was written to C:\\FILTER.LST"},
    {"degree_sign_ansi", LOSTRING(1, 16083), 80, LOERR_OK, "90\xB0"},
    {"ampersands_kept", LOSTRING(1, 72), 80, LOERR_OK, "Ami Text Format (Ami 2.0 && 3.0)"},
    {"single_blank", LOSTRING(1, 13596), 80, LOERR_OK, " "},
    {"trailing_blank", LOSTRING(1, 13115), 80, LOERR_OK, "Bit "},
    {"leading_blank", LOSTRING(1, 13102), 80, LOERR_OK, " (Load High)"},
    {"comma_blank", LOSTRING(1, 13148), 80, LOERR_OK, ", SHARED"},
    {"section_name_blank", LOSTRING(1, 12004), 80, LOERR_OK, "Database "},
    {"weekday_filled_in", LOSTRING(1, 203), 80, LOERR_OK, "Thursday"},
    {"month_short_form", LOSTRING(1, 248), 80, LOERR_OK, "Sep"},
    {"bitmap_menu_copy", LOSTRING(1, 16070), 80, LOERR_OK, "In"},
    {"last_internal_type", LOSTRING(1, 5006), 80, LOERR_OK, "Windows Metafile [5006]"},
    {"hard_option", LOSTRING(1, 13000), 19, LOERR_OK, "HO:R"},
};

TEST(LoGetString, CasesFromTheTable) {
    for (const auto& c : k_fetch) {
        SCOPED_TRACE(c.name);
        char buf[256];
        // With the buffer full of Z, a leftover zero cannot pass for the terminator. If the call
        // left it out, the text compared below would run on into the Zs.
        memset(buf, 'Z', sizeof buf);
        WORD r = LOGETSTRING(c.id, buf, c.size, 0);
        // EXPECT rather than ASSERT, so a wrong result still lets the text be compared and the
        // later rows run.
        EXPECT_EQ(r, c.result) << "expected result " << c.result << ", got " << r;
        EXPECT_EQ(std::string(buf), c.text)
            << "expected \"" << c.text << "\", got \"" << buf << "\"";
    }
}

// Every number that has a string, scanned over the whole 16-bit range.
TEST(LoGetString, TableHoldsEveryString) {
    int found = 0;
    WORD first_missing_after_marker = 0;
    // The counter is wider than 16 bits on purpose: a WORD would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (DWORD n = 0; n <= 0xFFFF; ++n) {
        char buf[300];
        if (LOGETSTRING(LOSTRING(1, n), buf, sizeof buf, 0) == LOERR_OK) {
            ++found;
            if (n > 0) {
                // String 0 is the marker itself and is left out. Any other string with that text
                // would look to a reader like a missing one.
                EXPECT_NE(std::string(buf), "xxxQRZxxx") << "string " << n << " is the marker";
            }
        } else if (!first_missing_after_marker && n > 0) {
            // Zero means no gap seen yet, which works because number 0 is kept out by the
            // condition.
            first_missing_after_marker = (WORD)n;
        }
    }
    // 661 of the viewer's texts and the 7 of the spin button's style dialog (160 to 166).
    EXPECT_EQ(found, 668) << "expected 668 strings, got " << found;
    // Agrees with the range 1 to 8 in RangesAreComplete: adding a string 9 changes this number and
    // the count above.
    EXPECT_EQ(first_missing_after_marker, 9) << "expected 9 as the first gap";
}

// Families of strings that must be complete ranges.
TEST(LoGetString, RangesAreComplete) {
    struct Range {
        WORD first, last;
    };
    // Both ends are included, so {1, 8} checks eight strings.
    const Range ranges[] = {{1, 8},         {16, 22},       {32, 51},       {60, 63},
                            {70, 81},       {200, 213},     {220, 231},     {240, 251},
                            {260, 282},     {12001, 12004}, {16032, 16043}, {16064, 16074},
                            {16081, 16086}, {13500, 13525}};
    for (const auto& r : ranges) {
        for (WORD n = r.first; n <= r.last; ++n) {
            char buf[300];
            EXPECT_EQ(LOGETSTRING(LOSTRING(1, n), buf, sizeof buf, 0), LOERR_OK)
                << "expected string " << n << " to exist";
        }
    }
}

TEST(LoGetString, BitmapMenuRepeatsTheDrawingTexts) {
    // 16038 is left out, so the copies run without a gap: entry 5 pairs 16037 with 16069, and
    // entry 6 pairs 16039 with 16070.
    const WORD drawing[] = {16032, 16033, 16034, 16035, 16036, 16037,
                            16039, 16040, 16041, 16042, 16043};
    // The bound is the number of entries in drawing and has to change with it.
    for (int i = 0; i < 11; ++i) {
        char a[80], b[80];
        // The results are not looked at here, because RangesAreComplete already requires both
        // ranges to exist.
        LOGETSTRING(LOSTRING(1, drawing[i]), a, sizeof a, 0);
        LOGETSTRING(LOSTRING(1, 16064 + i), b, sizeof b, 0);
        EXPECT_STREQ(a, b) << "string " << 16064 + i;
    }
}

TEST(LoGetString, EditionCodeHasFiveCharacters) {
    char buf[80];
    // ASSERT ends the test here, since the length of a string that was not found would say nothing
    // about the code.
    ASSERT_EQ(LOGETSTRING(LOSTRING(1, 102), buf, sizeof buf, 0), LOERR_OK);
    EXPECT_EQ(strlen(buf), 5u) << "expected 5 characters, got \"" << buf << "\"";
}

} // namespace

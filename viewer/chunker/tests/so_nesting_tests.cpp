// The trace's nesting check, driven by the scripted test filter: a document whose pairs all close
// passes, and each way of leaving a pair open, closing the wrong one or putting an entry outside
// its list is named at the call where it happens.
#include "ch_test_util.h"
#include "sotrace.h"

namespace {

struct NestingCase {
    const char* name;
    const char* script;
    const char* fault; // a part of the fault expected, "" for none
};

const NestingCase k_cases[] = {
    {"balanced_document",
     "type 0\nfonts\nfont 1 2 Arial\nendfonts\ntabs\ntab 1 0 0 720\nendtabs\ntable\nc a\ncell\n"
     "rowfmt 0 0 1 0 1 1\ncellinfo 720\nrow\nendtable\ntb 5\nte\ntag 4096 1\nendtag 4096 1\n"
     "sub\nc n\nendsub\np\n",
     ""},
    {"table_left_open", "type 0\ntable\nc a\ncell\n", "the section ends with table from call"},
    {"table_end_without_begin", "type 0\nendtable\n", "expected the table open here, got nothing"},
    {"table_inside_table", "type 0\ntable\ntable\n", "a table begins inside another"},
    {"tab_stop_outside_its_list", "type 0\ntab 1 0 0 720\n", "expected inside a tab-stop list"},
    {"row_end_outside_a_table", "type 0\nrow\n", "a row or cell ends outside a table"},
    {"cell_record_beyond_the_row", "type 0\ntable\nrowfmt 0 0 1 0 1 1\ncellinfo 1\ncellinfo 2\n",
     "a cell record beyond the row format's 1 cells"},
    {"row_short_of_its_cells", "type 0\ntable\nrowfmt 0 0 1 0 1 2\ncellinfo 1\nrow\n",
     "expected 2 cell records for the row format, got 1"},
    {"typed_tag_ends_another", "type 0\ntag 4096 1\nendtag 4096 2\n",
     "the typed tag that ends is not the one open"},
    {"crossed_pairs", "type 0\ntabs\ntb 5\nendtabs\nte\n",
     "expected the tab-stop list open here, got tag"},
    {"sub_document_left_open", "type 0\nsub\nc x\n", "the section ends with sub-document"},
    {"font_entry_outside_the_table", "type 0\nfont 1 2 Arial\n", "expected inside a font table"},
};

class TraceNesting : public testing::TestWithParam<NestingCase> {};

TEST_P(TraceNesting, FindsTheFault) {
    const NestingCase& c = GetParam();
    KvCaseResult r = sotrace_case(chdoc_test_bin_path("KS89SCR.DLL"), script(c.script), 4900);
    if (!*c.fault) {
        EXPECT_EQ(r.end, KVCASE_PICTURE) << "expected no fault, got " << r.what;
        return;
    }
    EXPECT_EQ(r.end, KVCASE_FAULT) << "expected the fault \"" << c.fault << "\", got none";
    EXPECT_NE(r.what.find(c.fault), std::string::npos)
        << "expected a fault with \"" << c.fault << "\", got " << r.what;
}

INSTANTIATE_TEST_SUITE_P(Scripts, TraceNesting, testing::ValuesIn(k_cases),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace

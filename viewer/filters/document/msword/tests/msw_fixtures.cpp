// The Word for DOS and Write filter's fixtures: valid documents from the writer and damaged copies
// made at the writer's named offsets.
#include "msw_fixtures.h"
#include <kvdamage.h>

// Builds the list of named documents by laying out paragraphs, runs and sections for the writer,
// then derives the damaged copies from records whose named offsets are still at hand. The tests
// look fixtures up by name and also run over the whole list, so a name has to be unique and a
// renamed entry needs its test changed. Order matters too, since two steps pick their base
// document by its place in the list.
std::vector<KvFixture> ks89msw_fixtures() {
    std::vector<KvFixture> out;
    KvTextDoc sample = kvtextdoc_sample();
    out.push_back({"word4", MSW_WORD4_ID, kvmsw_file(kvmsw_document(sample, KVMSW_WORD4)).data()});
    KvMswFile word5 = kvmsw_document(sample, KVMSW_WORD5);
    word5.sheet = "NORMAL.STY";
    KvRec w5 = kvmsw_file(word5);
    KvRec sheet = kvmsw_style_sheet(20, 8);
    // Has to stay the second entry: the damage step below takes out[1] as its base, with the
    // offsets of w5.
    out.push_back({"word5", MSW_WORD5_ID, w5.data(), {{"NORMAL.STY", sheet.data()}}});
    out.push_back({"write", MSW_WRITE_ID, kvmsw_file(kvmsw_document(sample, KVMSW_WRITE)).data()});
    // The restart test wants at least three chunks from this one, so 150 cannot shrink freely.
    out.push_back({"long", MSW_WORD5_ID,
                   kvmsw_file(kvmsw_document(kvtextdoc_long(150), KVMSW_WORD5)).data()});
    // The reader lowercases hidden text, so ".G." matches; 2.5 becomes 25 * 1440 / 10 = 3600
    // twips.
    KvMswFile import;
    import.paras.push_back({{{"Before ", kvmsw_chp(0, 24, 0)},
                             {".G.chart.pic;2.5;1", kvmsw_chp(0, 24, 0, true)},
                             { " after\r\n",
                               kvmsw_chp(0, 24, 0) }},
                            kvmsw_pap(0, 0)});
    out.push_back({"graphics_import", MSW_WORD5_ID, kvmsw_file(import).data()});
    // Cells, then a paragraph whose property run ends inside it.
    KvMswFile split;
    for (int c = 0; c < 3; ++c)
        split.paras.push_back({{{"cell\r\n", kvmsw_chp(0, 24, 0)}}, kvmsw_cell_pap(c, 900, true)});
    split.paras.push_back({{{"Hea", kvmsw_chp(0, 24, 0)}}, kvmsw_cell_pap(0, 900, true)});
    // The cell run stops after "Hea", yet the reader looks up paragraph runs only at a paragraph
    // start, so "Heading" still ends as a cell.
    split.paras.push_back({{{"ding\r\nafter\r\n", kvmsw_chp(0, 24, 0)}}, kvmsw_pap(0, 0)});
    out.push_back({"run_ends_inside_paragraph", MSW_WORD5_ID, kvmsw_file(split).data()});
    out.push_back({"write_pictures", MSW_WRITE_ID, kvmsw_file(kvmsw_write_pictures()).data()});
    // Damaged copies.
    const std::vector<KvDamage<KvRec>> rows = {
        {"runs_past_page", kvdamage_u8("chp_pages", 255, 127)},
        {"block_past_page", kvdamage_u8("chp_pages", 121, 8)},
        {"text_end_past_file", kvdamage_le32("eot", 0x7FFFFFF0)},
        {"cut_in_text", kvdamage_cut("text", 30)},
        {"cut_in_pages", kvdamage_cut("pap_pages", 60)},
    };
    // Each copy gets the style sheet again, so that only the document differs.
    for (const KvFixture& f : kvdamage_fixtures(out[1], w5, rows)) {
        KvFixture g = f;
        g.companions = out[1].companions;
        out.push_back(g);
    }
    // Three sections: two paragraphs, one, and the rest; a copy whose second section ends inside
    // a paragraph.
    KvMswFile sections;
    for (const char* t : {"one\r\n", "two\r\n", "three\r\n", "four\r\n", "five\r\n"})
        sections.paras.push_back({{{t, kvmsw_chp(0, 24, 0)}}, kvmsw_pap(0, 0)});
    sections.sections = {2, 1};
    KvRec sect = kvmsw_file(sections);
    out.push_back({"sections_inside_paragraph", MSW_WORD5_ID, sect.data()});
    // Entries are 10 bytes, so this is the low byte of the second end: 19 instead of 17, between
    // "fo" and "ur".
    out.back().bytes[sect.at("setb_entry") + 10] = 5 + 5 + 7 + 2;
    // Pushed last because the section damage starts from out.back().
    out.push_back({"sections", MSW_WORD5_ID, sect.data()});
    const std::vector<KvDamage<KvRec>> section_rows = {
        {"end_backwards", kvdamage_le32("setb_entry", 3, 10)},
        {"end_zero", kvdamage_le32("setb_entry", 0)},
        {"end_minus_one", kvdamage_le32("setb_entry", 0xFFFFFFFF)},
        {"end_past_text", kvdamage_le32("setb_entry", 0xFFFFFF00)},
        {"table_past_file", kvdamage_le16("eot", 0xFFF0, 10)},
        {"cut_in_table", kvdamage_cut("setb_entry", 12)},
    };
    for (const KvFixture& s : kvdamage_fixtures(out.back(), sect, section_rows)) out.push_back(s);
    std::vector<BYTE> cut_sheet = sheet.data();
    // Only the sheet is cut; the document stays whole.
    cut_sheet.resize(sheet.at("chp_pages") + 40);
    out.push_back({"style_sheet_truncated", MSW_WORD5_ID, w5.data(), {{"NORMAL.STY", cut_sheet}}});
    return out;
}

std::vector<KvFixture> ks89msw_crashers() {
    return {};
}

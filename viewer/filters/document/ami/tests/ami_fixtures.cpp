// The Ami Pro filter's fixtures: valid documents from the writer and damaged copies made at the
// writer's named parts.
#include "ami_fixtures.h"
#include <cstring>
#include <kvdamage.h>

// Inline codes, styles named by tags, a ruler, a font change across paragraphs and capitals.
KvAmiFile ami_codes_file() {
    KvAmiFile f;
    KvAmiStyle head;
    head.name = "Heading";
    head.size = 360;
    // Bit 0x02 reads back as bold and align 4 as centred. spc_flags 4 is double spacing, which the
    // tests see as 480 against the body's 240.
    head.attrs = 0x02;
    head.align = 4;
    head.spc_flags = 4;
    // Each entry is a tab kind and its position. Kind 2 reads as a centre tab and 3 as a right
    // one; the 0x8000 bit adds the dot leader, so 0x8003 at 5760 is a dotted right tab.
    head.ruler = {{2, 2880}, {0x8003, 5760}};
    f.styles.push_back(head);
    KvAmiStyle quote;
    quote.name = "Quote";
    quote.font = "Arial";
    quote.align = 16 | 8;
    // The tests expect a left indent of 1080, which is x plus z, 360 + 720.
    quote.x = 360;
    quote.y = 0;
    quote.z = 720;
    f.styles.push_back(quote);
    // Used only once the text reaches <:p0>Wide>, which brings in these margins and the tab at
    // 1440.
    f.layouts.push_back({"Wide", 720, 12000, {{4, 1440}}});
    // A paragraph ends at a blank line, so a single CR LF inside one is no break. Tags count only
    // at a paragraph's start, where @@ stands for a plain @. The tests match long runs of this
    // text, so a changed word or order breaks them.
    f.text = "@Heading@Title line\r\n\r\n"
             "Plain <+!>bold<-!> and <+\">italic<-\"> text.\r\n\r\n"
             "Literals << >> and a @ sign.\r\n\r\n"
             "@@at the start\r\n\r\n"
             "<+B>Centred paragraph\r\n\r\n"
             "Back to the left\r\n\r\n"
             "Soft<*7>hyphen, line<**>break, hard</`>space, <*a><;><[>.\r\n\r\n"
             "A line of the file\r\nthat goes on.\r\n\r\n"
             "<:f280,Courier New>Courier from here\r\n\r\n"
             "still Courier\r\n\r\n"
             "<:f>back to the style\r\n\r\n"
             "<++>capitals<-+> then <+&>up<-&> <+'>down<-'>.\r\n\r\n"
             "<:R1,1,0,0,2,3,4320,4,6480>\r\n"
             "Ruled\tparagraph\r\n\r\n"
             "<:I100,0,200,300>Indented<:D> on <:P>, <:Nskipped<+!>nested>code.\r\n\r\n"
             "@Quote@Quoted text\r\n\r\n"
             "<:p0>Wide>New page layout\r\n\r\n"
             "Tab\there\r\n\r\n";
    return f;
}

// A table of rows x 3 cells: numbers formatted by TableText's settings, a merged pair, an
// empty cell, a cell of two paragraphs.
KvAmiFile ami_table_file(int rows) {
    KvAmiFile f;
    KvAmiStyle table;
    table.name = "TableText";
    table.num_kind = 3;
    // Flag 1 puts the currency in front and 0x40 puts negatives in parentheses: row 0's "-0.50"
    // reads as ($0.50).
    table.num_flags = 0x41;
    table.currency = '$';
    f.styles.push_back(table);
    KvAmiFrame fr;
    fr.rows = rows;
    fr.cols = 3;
    fr.border = 20;
    fr.heights = {{0, 500}};
    // Width and gap add up in the cell: column 0 is read as 2000 + 100 = 2100. Column 1 has no
    // entry.
    fr.widths = {{0, 2000, 100}, {2, 3000, 100}};
    for (int r = 0; r < rows; ++r) {
        // The merged cell spans two columns, so no cell is written for column 1. The merge exists
        // only when rows is at least 2.
        if (r == 1) {
            fr.cells.push_back({r, 0, "Merged over two", 0x100, 1, 2, 0, 0x1111});
        } else {
            fr.cells.push_back(
                {r, 0, "Row " + std::to_string(r) + " <+!>name<-!>", 0, 1, 1, 0, 0x1111});
            // Row 2 leaves column 1 out, which must still read as a cell break with no text. Row 3
            // gives "-21.50".
            if (r != 2) fr.cells.push_back({r, 1, "-" + std::to_string(r * 7) + ".50", 0, 1, 1});
        }
        fr.cells.push_back({r, 2, r == 0 ? "first\r\n\r\nsecond" : "12%", 0, 1, 1, 0, 0x2222});
    }
    f.frames.push_back(fr);
    // The anchor ends its paragraph, so one CR LF is enough before the text that follows the
    // table.
    f.text = "Before the table\r\n\r\nAnchor here<:t1>\r\nAfter the table\r\n\r\n";
    return f;
}

std::vector<KvFixture> ami_chunk_fixtures() {
    std::vector<KvFixture> out;
    out.push_back({"long", AMI_PRO_ID, kvami_file(kvami_document(kvtextdoc_long(150))).data()});
    out.push_back({"table_long", AMI_PRO_ID, kvami_file(ami_table_file(300)).data()});
    // Capitals and a font change in every paragraph, over many chunks, a table among them.
    KvAmiFile fonts = ami_table_file(4);
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "<++>Caps " + std::to_string(i) + "<:f280,Arial> in Arial, words to fill a chunk";
        // The anchor falls at i = 25, 75, 125 and 175, so the same frame is read four times.
        text += i % 50 == 25 ? " <++>then a table<:t1>\r\n" : "\r\n\r\n";
    }
    fonts.text = text;
    out.push_back({"fonts_long", AMI_PRO_ID, kvami_file(fonts).data()});
    return out;
}

std::vector<KvFixture> ks89ami_fixtures() {
    std::vector<KvFixture> out;
    KvAmiFile sample = kvami_document(kvtextdoc_sample());
    KvRec sample_rec = kvami_file(sample);
    out.push_back({"sample", AMI_PRO_ID, sample_rec.data()});
    out.push_back({"codes", AMI_PRO_ID, kvami_file(ami_codes_file()).data()});
    // An index is kept, not a reference, because later push_back calls may move the elements.
    const size_t table_at = out.size();
    out.push_back({"table", AMI_PRO_ID, kvami_file(ami_table_file(6)).data()});
    KvAmiFile pic;
    // The size and border line that the picture test checks are the writer's defaults, as nothing
    // here sets them.
    pic.frames.push_back(KvAmiFrame{});
    pic.frames[0].object = 2;
    pic.objects = {1, 2};
    pic.text = "Picture <:A1> in a frame\r\n\r\n";
    KvRec pic_rec = kvami_file(pic);
    const size_t pic_at = out.size();
    out.push_back({"picture", AMI_ID, pic_rec.data()});
    // No "BodyText": body paragraphs take the defaults, after a paragraph of a heading style.
    KvAmiFile no_body = ami_codes_file();
    // Relies on "BodyText" being the writer's first style; ami_codes_file only appends, so Heading
    // and Quote stay.
    no_body.styles.erase(no_body.styles.begin());
    no_body.text = "@Heading@Heading line\r\n\r\nBody after it\r\n\r\n";
    out.push_back({"no_body_style", AMI_PRO_ID, kvami_file(no_body).data()});
    // A cell that anchors its own table.
    KvAmiFile nested = ami_table_file(2);
    nested.frames[0].cells[0].text = "outer <:t1> again";
    out.push_back({"anchor_in_cell", AMI_PRO_ID, kvami_file(nested).data()});
    KvAmiFile enc;
    enc.encrypted = true;
    out.push_back({"encrypted", AMI_PRO_ID, kvami_file(enc).data()});
    KvAmiFile big = ami_table_file(2);
    // Only the counts grow; the cells remain those of two rows. The file must still open, with the
    // anchor giving no table.
    big.frames[0].rows = 65535;
    big.frames[0].cols = 65535;
    out.push_back({"ami_huge_table", AMI_PRO_ID, kvami_file(big).data()});
    // Damaged copies.
    auto trailer = [](const char* digits) {
        return [digits](std::vector<BYTE>& f, const KvRec& r) {
            // Exactly ten characters are overwritten, without a terminator, so the file keeps its
            // length and digits must hold at least ten.
            memcpy(&f[r.at("trailer")], digits, 10);
        };
    };
    const std::vector<KvDamage<KvRec>> rows = {
        {"ami_trailer_past_end", trailer("9999999999")},
        {"trailer_at_text", trailer("0000000100")},
        {"cut_in_frames", kvdamage_cut("frames", 20)},
        {"cut_in_layouts", kvdamage_cut("layouts", 30)},
        {"cut_in_text", kvdamage_cut("edoc", 25)},
        {"cut_in_embedded", kvdamage_cut("embedded", 14)},
    };
    // The results carry the base fixture's name in front, as in "picture_cut_in_frames", and the
    // tests look them up that way.
    for (const KvFixture& f : kvdamage_fixtures(out[pic_at], pic_rec, rows)) out.push_back(f);
    // Must be built with the same row count as the fixture at table_at, or the part offsets would
    // not fit its bytes.
    KvRec table_rec = kvami_file(ami_table_file(6));
    const std::vector<KvDamage<KvRec>> table_rows = {
        {"cut_in_table", kvdamage_cut("frames", 120)},
        {"cut_in_cells", kvdamage_cut("layouts", -60)},
        {"cut_after_anchor", kvdamage_cut("edoc", 40)},
    };
    for (const KvFixture& f : kvdamage_fixtures(out[table_at], table_rec, table_rows))
        out.push_back(f);
    return out;
}

std::vector<KvFixture> ks89ami_crashers() {
    return {};
}

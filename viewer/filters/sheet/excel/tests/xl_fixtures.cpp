// The Excel filter's fixtures: workbooks of the four generations written record by record, the
// compound file of a BIFF5 workbook, and the damage rows.
#include "xl_fixtures.h"

KvBiff xl_biff2_sheet() {
    KvBiff b(2);
    // Widths are in 1/256 of a character: 0x0981 is just above 9.5 and is shown as 10, 0x0980 is
    // exactly 9.5 and is shown as 9. Column 3 has no width of its own and takes the default of 8.
    b.bof().font(0).font(1).colwidth(0, 1, 0x0981).colwidth(2, 2, 0x0980).defcolwidth(8);
    // The ends are exclusive: rows 0 to 3 and columns 0 to 3.
    b.dimensions(0, 4, 0, 4);
    b.label(0, 0, kvbiff_attr2(0, 1, 0), "Name").label(0, 1, kvbiff_attr2(0, 1, 3), "Units");
    b.label(0, 2, kvbiff_attr2(0, 0, 2), "Total");
    b.label(1, 0, kvbiff_attr2(0, 0, 0), "apples").integer(1, 1, kvbiff_attr2(0, 0, 0), 12);
    // The last argument of boolerr tells an error from a boolean, so 1 with false is shown as
    // True, while 7 with true further down is shown as an error.
    b.number(1, 2, kvbiff_attr2(2, 0, 0), 3.5).boolerr(1, 3, 0, 1, false);
    b.label(2, 0, 0, "pears").blank(2, 1, 0).number(2, 2, kvbiff_attr2(9, 0, 0), 0.25);
    b.boolerr(2, 3, 0, 7, true);
    // A formula with a string result carries no text itself; the STRING record directly after it
    // does, so the two must stay together.
    b.formula(3, 0, 0, kvbiff_double(42)).formula(3, 1, 0, kvbiff_string_result()).string("sum");
    b.formula(3, 2, 0, kvbiff_bool_result(true)).formula(3, 3, 0, kvbiff_error_result(7));
    b.eof();
    return b;
}

KvBiff xl_biff3_sheet() {
    KvBiff b(3);
    b.bof().font(0).font(1).font(2);
    // Each XF names a font and a number format, and cells refer to it by its position from 0. Cell
    // (1, 2) uses XF 3, whose format 14 shows 36526 as 1/1/2000.
    b.xf(0, 0, 0).xf(1, 0, 1).xf(2, 2, 3).xf(0, 14, 0).xf(0, 10, 0).xf(0, 5, 0);
    // The widths 0x0C00 and 0x0A80 are 12 and 10.5 characters, the second shown as 10. Column 1
    // has no record, and column 4 is hidden with width 0; both end up with the default.
    b.colinfo(0, 0, 0x0C00).colinfo(2, 3, 0x0A80, false).colinfo(4, 4, 0, true);
    b.dimensions(0, 3, 0, 5);
    b.label(0, 0, 1, "Left").label(0, 1, 0, "general text").label(0, 2, 2, "Right");
    b.rk(1, 0, 0, kvbiff_rk_int(-5))
        .rk(1, 1, 2, kvbiff_rk_real(1.5))
        .rk(1, 2, 3, kvbiff_rk_int(36526));
    // The true flag stores the value as hundredths: 25 means 0.25, shown as 25.00% by XF 4.
    b.rk(1, 3, 4, kvbiff_rk_int(25, true)).rk(1, 4, 5, kvbiff_rk_int(1234));
    b.formula(2, 0, 0, kvbiff_string_result()).string("three").number(2, 4, 0, 1e-9);
    b.eof();
    return b;
}

KvBiff xl_biff4_sheet() {
    KvBiff b(4);
    b.bof().font(0);
    b.xf(0, 0, 0).xf(0, 5, 0).xf(0, 9, 0).xf(0, 18, 0).xf(0, 24, 0);
    b.dimensions(0, 1, 0, 5);
    b.number(0, 0, 0, 1.25).number(0, 1, 1, -7).number(0, 2, 2, 5).number(0, 3, 3, 36526.5);
    b.number(0, 4, 4, 0.5);
    b.eof();
    return b;
}

KvBiff xl_biff5_book(bool is1904) {
    KvBiff b(5);
    b.bof(0x0005).datemode(is1904).font(0).font(1).font(2).font(4);
    b.xf(0, 0, 0).xf(1, 0, 0).xf(2, 0, 2).xf(0, 14, 0).xf(0, 4, 0).xf(0, 10, 3).xf(0, 22, 0);
    // The position of a BOUNDSHEET is the number that sheet() takes below, so each of the four
    // needs its own sheet() call.
    b.boundsheet("First").boundsheet("Macro", 6).boundsheet("Second").boundsheet("Plot", 2);
    b.eof();
    b.sheet(0).bof().defcolwidth(10).colinfo(1, 1, 0x0F00).dimensions(0, 3, 0, 4);
    b.label(0, 0, 1, "Item").label(0, 1, 2, "Count").label(0, 2, 1, "When").label(0, 3, 0, "Note");
    // One MULRK fills columns 1 and 2, each pair giving an XF and a value: 1200 with two decimals,
    // and 36526 as a date.
    b.label(1, 0, 0, "first").mulrk(1, 1, {{4, kvbiff_rk_int(1200)}, {3, kvbiff_rk_int(36526)}});
    b.rstring(1, 3, 0, "rich text");
    b.label(2, 0, 0, "second").number(2, 1, 5, 0.125).number(2, 2, 6, 36526.75);
    b.formula(2, 3, 0, kvbiff_bool_result(false));
    b.eof();
    b.sheet(1).bof(0x0006).eof();
    b.sheet(2).bof().refmode(false).dimensions(0, 2, 0, 2);
    b.label(0, 0, 0, "on two").number(0, 1, 4, 2.5);
    b.obj(5, 0);
    // The chart has its own BOF and EOF inside the sheet. Its EOF must not end the sheet, which
    // goes on with the cells of row 1.
    b.bof(0x0020).raw(0x1002, {0, 0, 0, 0, 0, 0, 0, 0}).eof();
    b.label(1, 0, 0, "after the chart").formula(1, 1, 0, kvbiff_string_result()).string("ok");
    b.eof();
    b.sheet(3).bof(0x0020).raw(0x1002, {0, 0, 0, 0, 0, 0, 0, 0}).raw(0x1033, {}).eof();
    return b;
}

KvBiff xl_biff5_olesize() {
    KvBiff b(5);
    // WINDOW1 makes sheet 1 the active one, and OLESIZE limits the view to rows 1 to 2 and columns
    // 1 to 2, here with inclusive ends.
    b.bof(0x0005).font(0).xf(0, 0, 0).olesize(1, 2, 1, 2).window1(1);
    b.boundsheet("One").boundsheet("Two").eof();
    b.sheet(0).bof().dimensions(0, 1, 0, 1).label(0, 0, 0, "not shown").eof();
    b.sheet(1).bof().dimensions(0, 4, 0, 4);
    // Each value tells its own place: 21 stands in row 2, column 1.
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c) b.number(r, c, 0, r * 10 + c);
    b.eof();
    return b;
}

std::vector<KvFixture> ks89xl5_fixtures() {
    std::vector<KvFixture> out;
    // These writers are kept in variables because the damage rows below need their record offsets
    // as well as their bytes.
    KvBiff two = xl_biff2_sheet(), three = xl_biff3_sheet(), book = xl_biff5_book();
    out.push_back({"biff2", 1405, two.data()});
    out.push_back({"biff3", 1415, three.data()});
    out.push_back({"biff4", 1419, xl_biff4_sheet().data()});
    out.push_back({"biff5_stream", 1424, book.data()});
    out.push_back({"biff5_book", 1424, kvbiff_compound(book.data())});
    out.push_back({"biff5_1904", 1424, kvbiff_compound(xl_biff5_book(true).data())});
    out.push_back({"biff5_olesize", 1424, kvbiff_compound(xl_biff5_olesize().data())});
    KvBiff chart(4);
    chart.bof(0x0020).raw(0x1002, {0, 0, 0, 0, 0, 0, 0, 0}).eof();
    out.push_back({"chart_file", 1531, chart.data()});
    // Numbering starts with BOF as 0: three fonts, six XF, three COLINFO and DIMENSIONS take 1 to
    // 13, so the first label is "label.14".
    const std::vector<KvDamage<KvRec>> rows3 = {
        {"truncated_label", kvdamage_cut("label.14", 9)},
        {"huge_dimensions", kvdamage_le16("dimensions.13", 0xFFFF, 10)},
        {"xf_index_9999", kvdamage_le16("label.14", 9999, 8)},
        {"label_longer_than_its_record", kvdamage_le16("label.14", 0x7FFF, 10)},
        {"cell_rows_out_of_order", kvdamage_le16("rk.17", 0, 4)},
        {"string_result_missing", kvdamage_le16("string.23", 0x0204)},
    };
    // The base is taken by its place in the list: out[1] must remain the BIFF3 sheet that "three"
    // wrote.
    for (const KvFixture& f : kvdamage_fixtures(out[1], three.rec(), rows3)) out.push_back(f);
    const std::vector<KvDamage<KvRec>> rows5 = {
        {"two_byte_mulrk", kvdamage_le16("mulrk.27", 2, 2)},
        {"boundsheet_past_the_end", kvdamage_le32("boundsheet.13", 0x7FFFFFF0, 4)},
        {"cut_in_a_sheet", kvdamage_cut("number.30")},
    };
    // The base is the bare stream at out[3], not the compound file, since the writer's offsets
    // count from the start of the stream.
    for (const KvFixture& f : kvdamage_fixtures(out[3], book.rec(), rows5)) out.push_back(f);
    return out;
}

std::vector<KvFixture> ks89xl5_crashers() {
    return {};
}

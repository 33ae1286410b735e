// The Micrografx filter's fixture files: the sample drawing in both versions, a long drawing,
// and damaged files (packed counts of 0, nesting past the stacks, kinds that draw nothing inside
// groups, counts of 0, text and points past their records, a file cut short).
#include "drw_fixtures.h"
#include <string>

namespace {

// The kind's own part is left empty here. A caller that needs one sets own before taking the
// bytes; kinds 4, 22 and 31 below go out without it.
KvDrwObject rect(int kind, int x1, int y1, int x2, int y2) {
    KvDrwObject o;
    o.kind = kind;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.pen = {0, 0, 0};
    return o;
}

KvFixture fixture(const std::string& name, const std::vector<BYTE>& b) {
    return {name, DRW_ID, b};
}

KvDrwFile boxed(int version = 2) {
    KvDrwFile f(version);
    KvDrwData box;
    box.w16(0).w16(0).w16(1000).w16(1000);
    f.record(KVDRW_BOX, box.b);
    return f;
}

} // namespace

// The corners are written twice, in the common part and after the brush in the own part, so both
// must get the same values.
std::vector<BYTE> drw_rect_record(int x1, int y1, int x2, int y2, KvRgb c) {
    KvDrwObject o = rect(10, x1, y1, x2, y2);
    KvDrwData d;
    d.b = kvdrw_brush(false, -1, c);
    d.w16(x1).w16(y1).w16(x2).w16(y2);
    o.own = d.b;
    return o.bytes();
}

// Kind 2 has no brush in its own part, while the path kinds carry one ahead of the four zero bytes
// and the count. With a count of 0 the group closes as soon as it opens.
std::vector<BYTE> drw_nest_record(int kind, int count) {
    KvDrwObject o = rect(kind, 0, 0, 100, 100);
    KvDrwData d;
    if (kind != 2) d.b = kvdrw_brush(false, -1, {1, 2, 3});
    d.d32(0).w16(count);
    o.own = d.b;
    return o.bytes();
}

std::vector<BYTE> drw_long_drawing(int n, int version) {
    KvDrwFile f(version);
    KvDrwData box;
    box.w16(0).w16(0).w16(4800).w16(3600);
    f.record(KVDRW_BOX, box.b);
    auto font = [&](int id) {
        KvDrwData e;
        e.u8(id).w16(0).w16(0).w16(0).w16(0).w16(400).zeros(8);
        // The face is padded to 32 bytes, so "Arial" takes 27 zeros; a name longer than 32 would
        // wrap the subtraction.
        std::string face = id % 2 ? "Arial" : "Courier";
        e.text(face).zeros(32 - face.size());
        f.record(KVDRW_FONT, e.b);
    };
    // Sixteen entries fill the table (DRW_FONTS), so the 17th, sent halfway through the drawing,
    // arrives when no place is left.
    for (int id = 1; id <= 16; ++id) font(id);
    for (int i = 0; i < n; ++i) {
        if (i == n / 2) font(17);
        // The remainders keep each object inside the 4800 by 3600 box: x is at most 4399 and the
        // widest object adds 400, y is at most 3299 and the tallest adds 250.
        int x = i * 37 % 4400, y = i * 53 % 3300;
        switch (i % 4) {
        case 0:
            f.record(KVDRW_OBJECT,
                     drw_rect_record(x, y, x + 300, y + 200, {(BYTE)(i % 200), 90, 160}));
            break;
        case 1: {
            KvDrwObject o = rect(3, x, y, x + 250, y + 250);
            KvDrwData d;
            d.b = kvdrw_brush(false, -1, {30, (BYTE)(i % 250), 60});
            d.w16(x).w16(y).w16(x + 250).w16(y + 250);
            o.own = d.b;
            f.record(KVDRW_OBJECT, o.bytes());
            break;
        }
        case 2: {
            // The polygon's record holds no points, so the object stays pending until the point
            // record that must follow it.
            KvDrwObject o = rect(1, x, y, x + 200, y + 200);
            o.own = kvdrw_brush(false, 2, {250, 200, 30});
            f.record(KVDRW_OBJECT, o.bytes());
            KvDrwData p;
            p.w16(x).w16(y).w16(x + 200).w16(y + 50).w16(x + 100).w16(y + 200);
            f.record(KVDRW_POINTS, p.b);
            break;
        }
        default: {
            KvDrwObject o = rect(25, x, y, x + 400, y + 100);
            KvDrwData d;
            d.w16(0).w16(0).w16(x).w16(y).w16(0).w16(0).w16(0);
            o.own = d.b;
            f.record(KVDRW_OBJECT, o.bytes());
            KvDrwData tf;
            // The font id runs from 1 to 17, so object 67 of 300 asks for font 17 before its entry
            // has been written.
            tf.u8(0).u8(0).w16(0).w16(0).u8(i % 17 + 1).u8(i % 3).w16(0).w16(60).w16(1);
            f.record(KVDRW_TEXTFONT, tf.b);
            std::string s = "item " + std::to_string(i);
            KvDrwData run;
            // The length counts what follows it in the run: 12 bytes of fields, 2 of character
            // count, then the text. "item 3" gives 14 + 6 = 20.
            run.u8(4).w16(14 + (int)s.size()).w16(0).w16(0).d32(0).w16(0).w16(0);
            run.w16((int)s.size()).text(s);
            f.record(KVDRW_RUNS, run.b);
            break;
        }
        }
    }
    f.record(KVDRW_END, {});
    return f.out;
}

std::vector<KvFixture> ks89drw_fixtures() {
    std::vector<KvFixture> out;
    KvDrawing sample = kvdrawing_drw_sample();
    KvDrwOptions plain;
    plain.version = 1;
    out.push_back(fixture("sample_v1", kvdrw_write(sample, 0, plain)));
    out.push_back(fixture("sample_v2", kvdrw_write(sample)));
    out.push_back(fixture("long_17_fonts", drw_long_drawing(300)));
    // A packed run of count 0 stands for 65536 copies; the record's length ends it.
    {
        KvDrwFile f = boxed();
        // The 40 is the unpacked length, though only three bytes follow. The record ends after 40
        // copies, and the run's remaining copies must be dropped before the next record.
        f.raw(KVDRW_FACE, 40, {0xFF, 0x00, 0x41});
        f.record(KVDRW_OBJECT, drw_rect_record(10, 10, 500, 500));
        f.record(KVDRW_END, {});
        out.push_back(fixture("rle_count_zero", f.out));
    }
    // Records passed over whose data are each one packed run of 65,536 copies.
    {
        KvDrwFile f = boxed();
        // Each record unpacks to 65,535 bytes. The first is read singly and the other 65,534 pass
        // in one step of drw_skip, so 3000 records cost few steps instead of some 196 million.
        for (int i = 0; i < 3000; ++i) f.raw(99, 0xFFFF, {0xFF, 0x00, 0x00});
        f.record(KVDRW_OBJECT, drw_rect_record(10, 10, 500, 500));
        f.record(KVDRW_END, {});
        out.push_back(fixture("rle_runs_skipped", f.out));
    }
    // Groups and paths nested past every stack, each of one member, a rectangle innermost.
    {
        KvDrwFile f = boxed();
        // The kinds repeat as 2, 17, 27, which makes 14 groups and 26 paths, against room for 8
        // paths.
        for (int i = 0; i < 40; ++i)
            f.record(KVDRW_OBJECT, drw_nest_record(i % 3 == 1 ? 17 : i % 3 == 2 ? 27 : 2, 1));
        f.record(KVDRW_OBJECT, drw_rect_record(200, 200, 800, 800));
        for (int i = 0; i < 40; ++i) f.record(KVDRW_OBJECT, drw_rect_record(300, 300, 700, 700));
        f.record(KVDRW_END, {});
        out.push_back(fixture("deep_groups", f.out));
    }
    // A group of three whose members are kinds that draw nothing; a later rectangle is outside.
    {
        KvDrwFile f = boxed();
        f.record(KVDRW_OBJECT, drw_nest_record(2, 3));
        // Each of these counts as a member although it draws nothing; otherwise the group would
        // take in the rectangle that follows.
        for (int k : {4, 22, 31}) f.record(KVDRW_OBJECT, rect(k, 0, 0, 10, 10).bytes());
        f.record(KVDRW_OBJECT, drw_rect_record(100, 100, 400, 400));
        f.record(KVDRW_OBJECT, drw_nest_record(2, 0));
        f.record(KVDRW_OBJECT, drw_rect_record(500, 500, 900, 900));
        f.record(KVDRW_END, {});
        out.push_back(fixture("never_ending_kind", f.out));
    }
    // Groups and paths left open at the end record.
    {
        KvDrwFile f = boxed();
        // The path is the group's first member and the rectangle the path's first, so both still
        // wait for members when the end record comes and must close innermost first.
        f.record(KVDRW_OBJECT, drw_nest_record(2, 5));
        f.record(KVDRW_OBJECT, drw_nest_record(17, 5));
        f.record(KVDRW_OBJECT, drw_rect_record(100, 100, 400, 400));
        f.record(KVDRW_END, {});
        out.push_back(fixture("open_at_end", f.out));
    }
    // Text and runs claiming more characters than their records hold, in both versions.
    for (int v : {1, 2}) {
        KvDrwFile f = boxed(v);
        KvDrwObject t = rect(5, 0, 0, 100, 100);
        KvDrwData d;
        // The 30000 is the claimed character count, while the text record that follows holds
        // three.
        d.w16(0).u8(1).w16(30000).w16(40).w16(0).w16(0).w16(100).w16(100).w16(0).u8(0);
        t.own = d.b;
        f.record(KVDRW_OBJECT, t.bytes());
        f.record(KVDRW_TEXT, {'a', 'b', 'c'});
        KvDrwObject r = rect(25, 0, 0, 100, 100);
        r.own = KvDrwData().w16(0).w16(0).w16(100).w16(300).w16(0).w16(0).w16(0).b;
        f.record(KVDRW_OBJECT, r.bytes());
        f.record(KVDRW_TEXTFONT,
                 KvDrwData().u8(0).u8(0).w16(0).w16(0).u8(1).u8(0).w16(0).w16(50).w16(2).b);
        f.record(KVDRW_RUNS, KvDrwData()
                                 .u8(4)
                                 .w16(60000)
                                 .w16(0)
                                 .w16(0)
                                 .d32(0)
                                 .w16(0)
                                 .w16(0)
                                 .w16(60000)
                                 .text("xyz")
                                 .b);
        f.record(KVDRW_OBJECT, drw_rect_record(500, 500, 900, 900));
        f.record(KVDRW_END, {});
        out.push_back(fixture("text_past_record_v" + std::to_string(v), f.out));
    }
    // A polygon of 16,000 points, more than a chunk holds at once.
    {
        KvDrwFile f = boxed();
        KvDrwObject o = rect(1, 0, 0, 1000, 1000);
        o.own = kvdrw_brush(false, -1, {0, 0, 200});
        f.record(KVDRW_OBJECT, o.bytes());
        KvDrwData p;
        // At 4 bytes a point the record is 64,000 bytes, still within a 16-bit length, and goes
        // out as 125 batches of 128 points.
        for (int i = 0; i < 16000; ++i) p.w16(i % 1000).w16(i * 7 % 1000);
        f.record(KVDRW_POINTS, p.b);
        f.record(KVDRW_END, {});
        out.push_back(fixture("points_16000", f.out));
    }
    {
        std::vector<BYTE> b = kvdrw_write(sample);
        // The cut ignores record borders, so the data may stop inside a record and there is no end
        // record to find.
        b.resize(b.size() / 2);
        out.push_back(fixture("cut_in_half", b));
    }
    out.push_back(fixture("header_only", {1, 0xFF, 2, 4, 3}));
    // Apart from the first byte, this is a 9-byte header and an empty end record, so the refusal
    // can only come from that byte.
    out.push_back(fixture("wrong_first_bytes", {2, 0xFF, 2, 4, 3, 0, 0, 0, 0, 0, 254}));
    return out;
}

std::vector<KvFixture> ks89drw_crashers() {
    return {};
}

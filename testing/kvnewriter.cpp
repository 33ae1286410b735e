// Test helper: the MZ and NE writer. An NE file is laid out as the linkers of its time did: the
// MZ header and stub, the NE header at 0x80, its tables one after another, the nonresident names,
// then the segments on sector boundaries.
#include "kvnewriter.h"
#include <kvbytes.h>

namespace {

// Grows the buffer with zeros when the word would not fit. append16 relies on this by writing at
// the very end.
void put16(std::vector<BYTE>& b, size_t at, WORD v) {
    if (b.size() < at + 2) b.resize(at + 2);
    kv_put16(b.data() + at, v);
}

void put32(std::vector<BYTE>& b, size_t at, DWORD v) {
    if (b.size() < at + 4) b.resize(at + 4);
    kv_put32(b.data() + at, v);
}

void append16(std::vector<BYTE>& b, WORD v) {
    put16(b, b.size(), v);
}

// A name table: each name with its length byte and ordinal, then the end mark unless left off.
void append_names(std::vector<BYTE>& b, const std::vector<KvNeName>& names, bool terminate) {
    for (const KvNeName& n : names) {
        // The length is a single byte, so a name can have 255 characters at most.
        b.push_back((BYTE)n.name.size());
        b.insert(b.end(), n.name.begin(), n.name.end());
        append16(b, n.ordinal);
    }
    if (terminate) b.push_back(0);
}

// The stub a Windows program carries for DOS: print a line and end.
std::vector<BYTE> dos_stub() {
    static const char text[] = "This program requires Microsoft Windows.\r\n$";
    std::vector<BYTE> code = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                              0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
    // The - 1 leaves out the zero that ends the C string; the dollar sign is what ends the text
    // for DOS.
    code.insert(code.end(), text, text + sizeof text - 1);
    return code;
}

} // namespace

std::vector<BYTE> kvmz_write(const KvMzDesc& d) {
    std::vector<BYTE> b(64, 0);
    const WORD words[14] = {0x5A4D, d.cblp, d.cp,   d.crlc, d.cparhdr, d.minalloc, d.maxalloc,
                            d.ss,   d.sp,   d.csum, d.ip,   d.cs,      d.lfarlc,   d.ovno};
    // The 14 words fill bytes 0 to 27 and the 16 reserved ones 28 to 59, which leaves exactly the
    // last 4 of the 64 bytes for the new header's offset.
    for (int i = 0; i < 14; ++i) put16(b, 2 * i, words[i]);
    for (int i = 0; i < 16; ++i) put16(b, 28 + 2 * i, d.res[i]);
    put32(b, 60, d.lfanew);
    b.insert(b.end(), d.program.begin(), d.program.end());
    if (d.size) b.resize(d.size, 0);
    return b;
}

// The tables are built in t, with their offsets noted as they are added. The segments follow, and
// the NE header is filled in last, because its fields come from those offsets and sizes.
std::vector<BYTE> kvne_write(const KvNeDesc& d, KvNeLayout* where) {
    KvNeLayout l;
    KvMzDesc mz = d.mz;
    mz.lfarlc = 0x40;
    mz.lfanew = 0x80;
    if (mz.program.empty()) mz.program = dos_stub();
    // The 64-byte MZ header and 64 bytes of program end exactly at 0x80, where the NE header
    // starts. A shorter program is padded and a longer one cut.
    mz.program.resize(0x40, 0);
    mz.size = 0;
    std::vector<BYTE> f = kvmz_write(mz);
    l.lfanew = 0x80;
    f.resize(l.lfanew + 64, 0);

    // The tables behind the header, offsets from the new header.
    std::vector<BYTE> t;
    l.segtab = l.lfanew + 64;
    // Only room is reserved here; the entries are written once the segments have their sectors.
    t.resize(8 * d.segments.size(), 0);
    l.rsrctab = l.segtab + (DWORD)t.size();
    // No resource table is written, so its offset equals that of the resident names.
    l.restab = l.rsrctab;
    append_names(t, d.resident, !d.unterminated_resident);
    l.modtab = l.segtab + (DWORD)t.size();
    // The imported names open with an empty name, so the first module is at 1. For KERNEL, USER
    // and GDI the module table holds 1, 8 and 13.
    std::vector<BYTE> imports(1, 0);
    for (const std::string& m : d.modules) {
        append16(t, (WORD)imports.size());
        imports.push_back((BYTE)m.size());
        imports.insert(imports.end(), m.begin(), m.end());
    }
    l.imptab = l.segtab + (DWORD)t.size();
    t.insert(t.end(), imports.begin(), imports.end());
    l.enttab = l.segtab + (DWORD)t.size();
    t.insert(t.end(), d.entries.begin(), d.entries.end());
    // An empty entry table is still one zero byte, and the header gives its length as 1 to match.
    if (d.entries.empty()) t.push_back(0);
    f.insert(f.end(), t.begin(), t.end());
    // This offset counts from the start of the file, while the other table offsets in the header
    // count from the NE header.
    l.nrestab = (DWORD)f.size();
    std::vector<BYTE> nres;
    append_names(nres, d.nonresident, !d.unterminated_nonresident);
    f.insert(f.end(), nres.begin(), nres.end());

    // The segments on sector boundaries (the shift's), those with a sector of their own there.
    DWORD unit = d.align < 16 ? 1u << d.align : 512;
    for (size_t i = 0; i < d.segments.size(); ++i) {
        // A copy, so that the sector chosen here does not change the caller's description.
        KvNeSegment s = d.segments[i];
        if (s.sector == 0) {
            // Rounds the end of the file up to a sector. With 512-byte sectors, a file of 672
            // bytes puts the segment at 1024, sector 2.
            DWORD at = ((DWORD)f.size() + unit - 1) / unit * unit;
            s.sector = (WORD)(at / unit);
        }
        DWORD at = (DWORD)s.sector * unit;
        l.segment_at.push_back(at);
        // A segment without data still gets its table entry, but the file does not grow for it.
        if (!s.nodata && s.length) {
            if (f.size() < at + s.length) f.resize(at + s.length, 0);
            for (WORD k = 0; k < s.length; ++k) f[at + k] = (BYTE)(0x90 + k % 7);
        }
        size_t e = l.segtab + 8 * i;
        put16(f, e, s.sector);
        put16(f, e + 2, s.length);
        put16(f, e + 4, s.flags);
        put16(f, e + 6, s.minalloc);
    }

    size_t h = l.lfanew;
    put16(f, h, 0x454E);
    f[h + 2] = d.ver;
    f[h + 3] = d.rev;
    put16(f, h + 4, (WORD)(l.enttab - l.lfanew));
    put16(f, h + 6, (WORD)(d.entries.empty() ? 1 : d.entries.size()));
    put32(f, h + 8, d.crc);
    put16(f, h + 12, d.flags);
    put16(f, h + 14, d.autodata);
    put16(f, h + 16, d.heap);
    put16(f, h + 18, d.stack);
    put32(f, h + 20, d.csip);
    put32(f, h + 24, d.sssp);
    // The override changes the count in the header and not the table, so a test can make the two
    // disagree.
    put16(f, h + 28, d.cseg_override ? d.cseg_override : (WORD)d.segments.size());
    put16(f, h + 30, (WORD)d.modules.size());
    put16(f, h + 32, (WORD)nres.size());
    put16(f, h + 34, (WORD)(l.segtab - l.lfanew));
    put16(f, h + 36, (WORD)(l.rsrctab - l.lfanew));
    put16(f, h + 38, (WORD)(l.restab - l.lfanew));
    put16(f, h + 40, (WORD)(l.modtab - l.lfanew));
    put16(f, h + 42, (WORD)(l.imptab - l.lfanew));
    put32(f, h + 44, l.nrestab);
    put16(f, h + 48, d.cmovent);
    put16(f, h + 50, d.align);
    put16(f, h + 52, d.cres);
    f[h + 54] = d.exetyp;
    f[h + 55] = d.flagsothers;
    put16(f, h + 56, d.fastload);
    put16(f, h + 58, d.fastlen);
    put16(f, h + 60, d.swaparea);
    put16(f, h + 62, d.expver);
    l.end = (DWORD)f.size();
    if (where) *where = l;
    return f;
}

// With 512-byte sectors the headers and tables of this program end at 313. The code segment
// therefore goes to sector 1 and ends at 800, the data segment goes to sector 2, and the file ends
// at 1088.
KvNeDesc kvne_sample() {
    KvNeDesc d;
    d.segments = {{0, 0x0120, 0x1D50, 0x0120}, {0, 0x0040, 0x0C51, 0x0200}};
    d.resident = {{"LUMISAMP", 0}, {"WEP", 1}, {"SAMPLEPROC", 2}};
    d.nonresident = {{"Lumivex sample program", 0}, {"SAMPLEINFO", 3}};
    d.modules = {"KERNEL", "USER", "GDI"};
    d.entries = {3, 1, 0x01, 0x10, 0x00, 0x01, 0x40, 0x00, 0x01, 0x80, 0x00, 0};
    d.cmovent = 0;
    return d;
}

// Test helper: the ZIP writer's archive layout: local headers, data and data descriptors, the
// central directory and the end record, with the named offsets damage rows aim at; and the
// generated data of members.
#include "kvzipwriter.h"
#include <kvcrc.h>

namespace {

// Turns a list of member descriptions into the bytes of a ZIP archive and generates repeatable
// test data to fill them. kvzip_write makes two passes: the first compresses each member and
// writes its local part, keeping the packed bytes, CRC, offset and flags; the second writes the
// central directory from those kept values, so both places agree. The end record comes last
// because it needs the directory's start and size.
constexpr WORD k_flag_descriptor = 0x0008;

// The compressed data of a member by its method.
std::vector<BYTE> packed_data(const KvZipMember& m) {
    // Packed bytes go out verbatim, while the CRC and the uncompressed size still come from data.
    if (m.use_packed) return m.packed;
    switch (m.method) {
    case 1: return kvzip_shrink(m.data);
    case 2:
    case 3:
    case 4:
    // The factor is the method less one: method 2 gives 1, method 5 gives 4.
    case 5: return kvzip_reduce(m.data, m.method - 1);
    case 6: return kvzip_implode(m.data, m.implode_8k, m.implode_literals);
    case 8: return kvzip_deflate(m.data, m.deflate);
    default: return m.data;
    }
}

// The general-purpose flags a member is written with.
WORD member_flags(const KvZipMember& m) {
    WORD f = m.flags;
    // Bits 1 and 2 are replaced by what the options choose, so 8 KB with literals gives 6. With
    // use_packed the options describe nothing, and the caller's flags stand.
    if (m.method == 6 && !m.use_packed)
        f = (WORD)((f & ~6) | kvzip_implode_flags(m.implode_8k, m.implode_literals));
    if (m.descriptor) f |= k_flag_descriptor;
    return f;
}

WORD version_needed(const KvZipMember& m) {
    return m.method == 8 ? 20 : 10;
}

} // namespace

KvRec kvzip_write(const KvZipArchive& a) {
    KvRec r;
    r.bytes(a.prefix);
    // Subtracted from each offset written. With a 100-byte prefix and no marker, the first
    // member's offset is 100 when counted from the file's start and 0 otherwise.
    size_t base = a.file_offsets ? 0 : a.prefix.size();
    if (a.spanned_marker) r.hex("50 4B 07 08");
    struct Done {
        std::vector<BYTE> packed;
        DWORD crc;
        size_t offset;
        WORD flags;
    };
    std::vector<Done> done;
    for (size_t i = 0; i < a.members.size(); ++i) {
        const KvZipMember& m = a.members[i];
        if (i && a.gap) r.pad(a.gap, 0x55);
        // The initializers run in order, so r.size() is the place of the local header, after the
        // gap and before its signature.
        Done d{packed_data(m), kv_crc32(0, m.data.data(), m.data.size()), r.size(),
               member_flags(m)};
        std::string n = std::to_string(i);
        bool later = m.descriptor;
        r.mark("local" + n).hex("50 4B 03 04").le16(version_needed(m)).le16(d.flags).le16(m.method);
        r.le16(m.time).le16(m.date);
        // With a descriptor these three fields are 0 here; the real values follow the data and
        // also stand in the central directory.
        r.le32(later ? 0 : d.crc).le32(later ? 0 : (DWORD)d.packed.size());
        r.le32(later ? 0 : (DWORD)m.data.size());
        r.le16((unsigned)m.name.size()).le16((unsigned)m.extra.size()).text(m.name).bytes(m.extra);
        r.mark("data" + n).bytes(d.packed);
        if (later) {
            r.mark("descriptor" + n).hex("50 4B 07 08").le32(d.crc);
            r.le32((DWORD)d.packed.size()).le32((DWORD)m.data.size());
        }
        done.push_back(d);
    }
    size_t dir = r.size();
    r.mark("directory");
    for (size_t i = 0; i < a.members.size(); ++i) {
        const KvZipMember& m = a.members[i];
        const Done& d = done[i];
        r.mark("central" + std::to_string(i)).hex("50 4B 01 02").le16(m.made_by);
        r.le16(version_needed(m)).le16(d.flags).le16(m.method).le16(m.time).le16(m.date);
        r.le32(d.crc).le32((DWORD)d.packed.size()).le32((DWORD)m.data.size());
        r.le16((unsigned)m.name.size()).le16((unsigned)m.extra.size());
        r.le16((unsigned)m.comment.size()).le16(0).le16(0).le32(0);
        r.le32((DWORD)(d.offset - base)).text(m.name).bytes(m.extra).text(m.comment);
    }
    // Taken before the end record is added, so it covers the central entries alone.
    size_t dir_size = r.size() - dir;
    r.mark("end").hex("50 4B 05 06").le16(0).le16(0);
    r.le16((unsigned)a.members.size()).le16((unsigned)a.members.size());
    r.le32((DWORD)dir_size).le32((DWORD)(dir - base));
    r.le16((unsigned)a.comment.size()).text(a.comment);
    return r;
}

std::vector<BYTE> kvzip_bytes(const KvZipArchive& a) {
    return kvzip_write(a).data();
}

std::vector<BYTE> kvzip_text(const std::string& s) {
    return std::vector<BYTE>(s.begin(), s.end());
}

namespace {

// A small generator of the same numbers for the same seed.
struct Lcg {
    unsigned long long s;
    unsigned next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // Gives the top 31 bits of the state, as the low bits of such a generator repeat after
        // short periods.
        return (unsigned)(s >> 33);
    }
};

} // namespace

std::vector<BYTE> kvzip_words(size_t n, unsigned seed) {
    static const char* const k_words[] = {
        "lumivex", "archive", "member", "viewer",  "the",    "of",      "and",     "window",
        "section", "chunk",   "filter", "deflate", "stored", "orvanel", "brenvar", "list",
        "entry",   "date",    "size",   "method",  "path",   "comment", "saved",   "file"};
    Lcg g{seed};
    std::vector<BYTE> out;
    out.reserve(n);
    size_t line = 0;
    while (out.size() < n) {
        const char* w = k_words[g.next() % (sizeof k_words / sizeof k_words[0])];
        for (const char* p = w; *p && out.size() < n; ++p) out.push_back((BYTE)*p);
        // Counts a flat 8 for each word, whatever its length, so the eighth word reaches 64 and
        // ends the line.
        line += 8;
        if (out.size() < n) out.push_back(line > 60 ? '\n' : ' ');
        if (line > 60) line = 0;
    }
    return out;
}

std::vector<BYTE> kvzip_noise(size_t n, unsigned seed) {
    Lcg g{seed};
    std::vector<BYTE> out(n);
    for (BYTE& b : out) b = (BYTE)(g.next() >> 7);
    return out;
}

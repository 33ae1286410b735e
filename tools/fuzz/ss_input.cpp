// Reading and writing the sheet engine's fuzz input (see ss_input.h).
#include "ss_input.h"
#include <algorithm>
#include <w16/impl/kernel_impl.h>

// The driver and the seed generator are modules of their own: the sheet kit's recorder windows
// belong to their instance.
W16_MODULE_DEF = {"KVSSFUZZ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

namespace {

// The input's bytes read in order; a read past the end answers zero bytes.
struct Reader {
    const BYTE* p;
    size_t left;
    // At the end neither p nor left changes, so callers may go on reading fixed fields after the
    // input has run out.
    BYTE byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    WORD word() {
        // The low byte is taken in a statement of its own because the operands of | have no fixed
        // order of evaluation; bytes 34 12 give 0x1234.
        WORD lo = byte();
        return (WORD)(lo | byte() << 8);
    }
    DWORD dword() {
        DWORD lo = word();
        return lo | (DWORD)word() << 16;
    }
    std::string text(size_t n) {
        // Clamping first keeps p inside the input: a count of 500 with 20 bytes left yields those
        // 20 and brings left to 0.
        n = std::min(n, left);
        std::string s((const char*)p, n);
        p += n;
        left -= n;
        return s;
    }
};

constexpr size_t k_most_columns = 64;

} // namespace

bool ss_input_read(const BYTE* data, size_t size, size_t most, TestSheet* s) {
    // The five bytes are flags, cells per chunk, column count and the two-byte layout count; a
    // shorter input returns before anything in s is set.
    if (size < 5) return false;
    Reader r{data, size};
    BYTE flags = r.byte();
    s->type = flags & 1 ? SOSECT_DATABASE : SOSECT_SPREADSHEET;
    // Bit 1 counts only for a spreadsheet; with bit 0 set it is ignored.
    s->column_major = !(flags & 1) && (flags & 2);
    if (flags & 4) s->date_base = SODATEBASE_1904;
    s->per_chunk = r.byte();
    // Held to 1 through 64: a byte of 0 gives 1, 200 gives 64. The lower bound also keeps the
    // division by columns at the end from dividing by zero.
    size_t columns = std::max<size_t>(1, std::min<size_t>(r.byte(), k_most_columns));
    s->layout_count = r.word();
    for (size_t i = 0; i < columns; ++i) {
        if (s->type == SOSECT_DATABASE) {
            WORD storage = r.byte(), length = r.byte();
            DWORD width = r.byte();
            WORD display = r.byte();
            DWORD fmt = r.dword();
            WORD places = r.byte(), align = r.byte();
            // The remainder brings any length byte into 0 to SO_NAMEMAX instead of rejecting the
            // input.
            std::string name = r.text(r.byte() % (SO_NAMEMAX + 1));
            s->field(name, storage, length, width, align, display, fmt, places);
        } else {
            DWORD width = r.byte();
            s->column(r.text(r.byte() % (SO_NAMEMAX + 1)), width);
        }
    }
    // Each pass takes at least the kind byte, so the loop ends even when the counts are zero. Only
    // that byte's low two bits matter: 5 reads as text.
    while (r.left && s->cells.size() < most) {
        BYTE kind = r.byte() & 3;
        if (kind == 1) {
            WORD align = r.byte(), attr = r.byte();
            s->cells.push_back(ss_text(r.text(r.word()), align, attr));
        } else if (kind == 2) {
            SsCell c;
            c.kind = SsCell::DATA;
            std::string rec = r.text(SODATACELL_SIZE);
            // Copies only the bytes that were left, so a record cut by the input's end fills just
            // the front of c.data.
            memcpy(&c.data, rec.data(), rec.size());
            s->cells.push_back(c);
        } else if (kind == 3) {
            std::string raw = r.text(r.word());
            s->cells.push_back(ss_raw(std::vector<BYTE>(raw.begin(), raw.end())));
        } else {
            s->cells.push_back(ss_empty());
        }
    }
    // A database section holds whole records.
    if (s->type == SOSECT_DATABASE) s->cells.resize(s->cells.size() / columns * columns);
    return true;
}

std::vector<BYTE> ss_input_write(const TestSheet& s) {
    std::vector<BYTE> o;
    auto word = [&](WORD w) {
        o.push_back((BYTE)w);
        o.push_back((BYTE)(w >> 8));
    };
    auto counted = [&](const std::string& t) {
        o.push_back((BYTE)t.size());
        o.insert(o.end(), t.begin(), t.end());
    };
    bool db = s.type == SOSECT_DATABASE;
    o.push_back(
        (BYTE)((db ? 1 : 0) | (s.column_major ? 2 : 0) | (s.date_base == SODATEBASE_1904 ? 4 : 0)));
    o.push_back((BYTE)s.per_chunk);
    o.push_back((BYTE)(db ? s.fields.size() : s.columns.size()));
    word((WORD)s.layout_count);
    if (db) {
        for (const SOFIELDREC& f : s.fields) {
            for (WORD v : {f.wStorage, f.wPrecision}) o.push_back((BYTE)v);
            o.push_back((BYTE)f.dwWidth);
            o.push_back((BYTE)f.wDisplay);
            for (int i = 0; i < 4; ++i) o.push_back((BYTE)(f.dwFlags >> 8 * i));
            // wPrecision already went out as the length; it is repeated as the places except for
            // text, whose places are 0.
            o.push_back((BYTE)(f.wStorage == SOSTORE_TEXT ? 0 : f.wPrecision));
            o.push_back((BYTE)f.wAlign);
            counted(f.szName);
        }
    } else {
        for (const auto& c : s.columns) {
            o.push_back((BYTE)c.second);
            counted(c.first);
        }
    }
    for (const SsCell& c : s.cells) {
        // The enum value goes out as is, so SsCell's numbering must match the 0 to 3 that
        // ss_input_read tests.
        o.push_back((BYTE)c.kind);
        if (c.kind == SsCell::TEXT) {
            o.push_back((BYTE)c.align);
            o.push_back((BYTE)c.attr);
        }
        if (c.kind == SsCell::TEXT || c.kind == SsCell::RAW) {
            word((WORD)c.text.size());
            o.insert(o.end(), c.text.begin(), c.text.end());
        } else if (c.kind == SsCell::DATA) {
            const BYTE* d = (const BYTE*)&c.data;
            o.insert(o.end(), d, d + SODATACELL_SIZE);
        }
    }
    return o;
}

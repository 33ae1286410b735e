// The rule interpreter: runs one byte-coded rule of the table over the identification reader, and
// walks the table until a rule answers an id. A failed test ends its rule at once; the reader is
// not reset between rules, since every rule positions it first.
#include <w16/kernel.h>
#include <kvbytes.h>
#include "fi_ident.h"
#include "fi_rules.h"

namespace {

// Each of the next n file words lies outside lo..hi and is not FFFF. A word whose low or high
// byte lies past the end of the file fails: it is never made up from the end-of-file value.
bool fi_words_outside(VWBUFREADER* r, BYTE n, WORD lo, WORD hi) {
    for (BYTE i = 0; i < n; ++i) {
        int b0 = VWIOGETC(r);
        if (b0 < 0) return false;
        int b1 = VWIOGETC(r);
        if (b1 < 0) return false;
        WORD w = (WORD)(b0 | (b1 << 8));
        if (w == 0xFFFF || (w >= lo && w <= hi)) return false;
    }
    return true;
}

} // namespace

// Runs one rule from its first byte; answers 0 (no match) or an id.
FITYPEID fi_run_rule(const BYTE* rule, FIIDSTATE* st) {
    VWBUFREADER* r = st->reader;
    const BYTE* p = rule;
    DWORD ext_at = 0;
    for (;;) {
        BYTE b = *p++;
        if (b != FIOP_ESCAPE) {
            if (VWIOGETC(r) != b) return 0;
            continue;
        }
        BYTE op = *p++;
        switch (op) {
        case FIOP_LITERALFF:
            if (VWIOGETC(r) != 0xFF) return 0;
            break;
        case FIOP_SEEK:
            if (VWIOBUFSEEK(r, (LONG)kv_get32(p), 0) != 0) return 0;
            p += 4;
            break;
        case FIOP_SEEKEND:
            if (VWIOBUFSEEK(r, (LONG)kv_get32(p), 2) != 0) return 0;
            p += 4;
            break;
        case FIOP_REWIND:
            if (VWIOBUFSEEK(r, 0, 0) != 0) return 0;
            break;
        case FIOP_NOTBYTE: {
            int c = VWIOGETC(r);
            if (c < 0 || c == p[0]) return 0;
            p += 1;
            break;
        }
        case FIOP_BYTERANGE:
            for (BYTE i = 0; i < p[0]; ++i) {
                int c = VWIOGETC(r);
                if (c < 0 || c < p[1] || c > p[2]) return 0;
            }
            p += 3;
            break;
        case FIOP_WORDOUTSIDE:
            if (!fi_words_outside(r, p[0], kv_get16(p + 1), kv_get16(p + 3))) return 0;
            p += 5;
            break;
        case FIOP_SKIP:
            for (BYTE i = 0; i < p[0]; ++i)
                if (VWIOGETC(r) < 0) return 0;
            p += 1;
            break;
        case FIOP_ONEOF: {
            int c = VWIOGETC(r);
            if (c < 0 || (c != p[0] && c != p[1])) return 0;
            p += 2;
            break;
        }
        case FIOP_EXT:
            if (ext_at + p[0] > sizeof st->ext) return 0;
            for (BYTE i = 0; i < p[0]; ++i)
                if (st->ext[ext_at + i] != p[1 + i]) return 0;
            ext_at += p[0];
            p += 1 + p[0];
            break;
        case FIOP_CLSID:
            if (!st->clsidValid) return 0;
            for (int i = 0; i < 16; ++i)
                if (st->clsid[i] != p[i]) return 0;
            p += 16;
            break;
        case FIOP_MATCH: return kv_get16(p);
        case FIOP_CALL: {
            FIRECOGPROC proc = fi_recognizer(kv_get16(p));
            return proc ? proc(st, kv_get16(p)) : 0;
        }
        case FIOP_ENDRULE:
        case FIOP_ENDTABLE: return 0;
        default: break;
        }
    }
}

// Start of the rule after the one at rule, found by a plain scan for FF E0; null when the table
// ends there.
const BYTE* fi_next_rule(const BYTE* rule) {
    const BYTE* end = FIRULES + FIRULES_SIZE;
    for (const BYTE* p = rule; p + 1 < end; ++p) {
        if (p[0] != FIOP_ESCAPE) continue;
        if (p[1] == FIOP_ENDTABLE) return nullptr;
        if (p[1] != FIOP_ENDRULE) continue;
        const BYTE* next = p + 2;
        if (next + 1 >= end || (next[0] == FIOP_ESCAPE && next[1] == FIOP_ENDTABLE)) return nullptr;
        return next;
    }
    return nullptr;
}

// Runs the rules in table order; the first that answers an id wins.
FITYPEID fi_run_table(FIIDSTATE* st) {
    for (st->rule = FIRULES; st->rule; st->rule = fi_next_rule(st->rule)) {
        FITYPEID id = fi_run_rule(st->rule, st);
        if (id) return id;
    }
    return FIT_UNKNOWN;
}

// The up to three characters after the last '.' of the name, lower-case ASCII letters raised;
// all zero when the name holds no '.'.
void fi_take_extension(FIIDSTATE* st) {
    st->ext[0] = st->ext[1] = st->ext[2] = 0;
    int len = lstrlen(st->name);
    for (int i = len - 1; i >= 0; --i) {
        if (st->name[i] != '.') continue;
        for (int k = 0; k < 3 && i + 1 + k < len; ++k) {
            BYTE c = (BYTE)st->name[i + 1 + k];
            st->ext[k] = (c >= 'a' && c <= 'z') ? (BYTE)(c - 'a' + 'A') : c;
        }
        return;
    }
}

// Identifies an open object: the class id, the name and its extension, then the rule table over
// a fresh reader; the object is left at offset 0.
FITYPEID fi_identify(IOOBJ io) {
    FIIDSTATE st{};
    WORD dummy = 0;
    if (io->GetInfo(io, 0, IOINFO_ISSTORAGE, &dummy) == 0 &&
        io->GetInfo(io, 0, IOINFO_CLSID, st.clsid) == 0)
        st.clsidValid = 1;
    io->GetInfo(io, 0, IOINFO_FILENAME, st.name);
    st.name[FI_NAMESIZE - 1] = 0;
    FITYPEID id = FIT_UNKNOWN;
    // Without memory for the reader nothing can be read: the file stays unknown.
    st.reader = VWIOBUFOPEN(io);
    if (st.reader) {
        fi_take_extension(&st);
        id = fi_run_table(&st);
        VWIOBUFCLOSE(st.reader);
    }
    io->Seek(io, 0, 0);
    return id;
}

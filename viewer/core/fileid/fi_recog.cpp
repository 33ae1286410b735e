// The recognizer registry (the 25 ids a rule can hand its decision to) and the small readers the
// recognizers share. Every reader fails cleanly at the end of the file, so a short file is "no
// match" and never a read past its end.
#include "fi_ident.h"

namespace {

struct FIRECOGENTRY {
    FITYPEID id;
    FIRECOGPROC proc;
};

const FIRECOGENTRY k_registry[] = {
    {1003, fi_rec_wordstar4}, {1007, fi_rec_multimate}, {1010, fi_rec_smartware},
    {1018, fi_rec_wordmarc},  {1019, fi_rec_navydif},   {1020, fi_rec_volkswriter},
    {1021, fi_rec_decdx},     {1023, fi_rec_wp42},      {1025, fi_rec_wang},
    {1034, fi_rec_dcafft},    {1041, fi_rec_mmnote},    {1057, fi_rec_amipro},
    {1077, fi_rec_decdx},     {1101, fi_rec_html},      {1201, fi_rec_dbase},
    {1206, fi_rec_paradox},   {1210, fi_rec_rbase5},    {1212, fi_rec_rbase1},
    {1213, fi_rec_rbase3},    {1416, fi_rec_worksheet}, {1505, fi_rec_fax},
    {1515, fi_rec_icon},      {1518, fi_rec_macpaint},  {1528, fi_rec_cgm},
    {1544, fi_rec_dxf},
};

} // namespace

// The registered recognizer of an id, or null.
FIRECOGPROC fi_recognizer(FITYPEID id) {
    for (const auto& e : k_registry)
        if (e.id == id) return e.proc;
    return nullptr;
}

// Moves the reader to an offset from the start of the file.
bool fi_seek(VWBUFREADER* r, DWORD offset) {
    return VWIOBUFSEEK(r, (LONG)offset, 0) == 0;
}

// Reads and drops n bytes; false when one of them lies past the end.
bool fi_skip(VWBUFREADER* r, DWORD n) {
    for (DWORD i = 0; i < n; ++i)
        if (VWIOGETC(r) < 0) return false;
    return true;
}

// The byte at an offset, or -1.
int fi_byte_at(VWBUFREADER* r, DWORD offset) {
    return fi_seek(r, offset) ? VWIOGETC(r) : -1;
}

// A word, low byte first; -1 when either byte lies past the end.
LONG fi_word_le(VWBUFREADER* r) {
    int lo = VWIOGETC(r);
    if (lo < 0) return -1;
    int hi = VWIOGETC(r);
    if (hi < 0) return -1;
    return lo | (hi << 8);
}

// A word, high byte first; -1 when either byte lies past the end.
LONG fi_word_be(VWBUFREADER* r) {
    int hi = VWIOGETC(r);
    if (hi < 0) return -1;
    int lo = VWIOGETC(r);
    if (lo < 0) return -1;
    return lo | (hi << 8);
}

// A dword, lowest byte first; false when a byte lies past the end.
bool fi_dword_le(VWBUFREADER* r, DWORD* v) {
    LONG lo = fi_word_le(r);
    LONG hi = lo < 0 ? -1 : fi_word_le(r);
    if (hi < 0) return false;
    *v = (DWORD)lo | ((DWORD)hi << 16);
    return true;
}

// A dword, highest byte first; false when a byte lies past the end.
bool fi_dword_be(VWBUFREADER* r, DWORD* v) {
    LONG hi = fi_word_be(r);
    LONG lo = hi < 0 ? -1 : fi_word_be(r);
    if (lo < 0) return false;
    *v = (DWORD)lo | ((DWORD)hi << 16);
    return true;
}

// The little-endian word at an offset, or -1.
LONG fi_word_le_at(VWBUFREADER* r, DWORD offset) {
    return fi_seek(r, offset) ? fi_word_le(r) : -1;
}

// The little-endian dword at an offset; false when it cannot be read.
bool fi_dword_le_at(VWBUFREADER* r, DWORD offset, DWORD* v) {
    return fi_seek(r, offset) && fi_dword_le(r, v);
}

// The next n file bytes equal the given ones.
bool fi_expect(VWBUFREADER* r, const BYTE* bytes, DWORD n) {
    for (DWORD i = 0; i < n; ++i)
        if (VWIOGETC(r) != bytes[i]) return false;
    return true;
}

// A record framed by its big-endian length before and after it: stays after the closing length
// and answers true, or moves back to where it started and answers false.
bool fi_framed_record(VWBUFREADER* r) {
    DWORD start = VWIOBUFTELL(r);
    DWORD len = 0, again = 0;
    if (fi_dword_be(r, &len) && len > 0 && len < 3072 && VWIOBUFSEEK(r, (LONG)len, 1) == 0 &&
        fi_dword_be(r, &again) && again == len)
        return true;
    fi_seek(r, start);
    return false;
}

// The size of the file: seek to its end, then tell.
bool fi_file_size(VWBUFREADER* r, DWORD* size) {
    if (VWIOBUFSEEK(r, 0, 2) != 0) return false;
    *size = VWIOBUFTELL(r);
    return true;
}

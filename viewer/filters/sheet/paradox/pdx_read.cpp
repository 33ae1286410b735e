// The records of the Paradox filter: each field's bytes, stored high byte first with the sign bit
// flipped, turned into the value the sheet engine formats (day numbers, 32-bit integers, 64-bit
// reals), texts and memo texts from the record or the memo file, the fixed texts of BLOBs; then
// the next record of the block chain and the record break.
#include "pdx_private.h"

namespace {

// The fixed texts of the BLOB types, 17 characters each, zero-filled to the 20 bytes shown.
#define PDX_BLOBTEXT 20
const char k_blob_binary[] = "<BLOB Binary>    ";
const char k_blob_ole[] = "<BLOB OLE Object>";
const char k_blob_graphic[] = "<BLOB Graphic>   ";

// Closes the memo file however a read ends, a bail-out from a stream-output call included.
struct PdxMemoGuard {
    PDXSTATE* st;
    ~PdxMemoGuard() {
        if (st->mb) VWIOBUFCLOSECOMPANION(st->mb);
        st->mb = nullptr;
    }
};

// Carriage returns and line feeds of a memo text become blanks.
void pdx_blank_breaks(BYTE* p, WORD n) {
    for (WORD i = 0; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n') p[i] = ' ';
}

BOOL pdx_all_zero(const BYTE* b, WORD n) {
    for (WORD i = 0; i < n; ++i)
        if (b[i]) return FALSE;
    return TRUE;
}

// A date: the day number (day 1 = 1 January of the year 1) with the top bit set; anything else
// is a blank or negative date and shows empty.
void pdx_put_date(const VWSOBLOCK* so, const BYTE* b, WORD n) {
    if (n < 4 || !(b[0] & 0x80)) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    LONG day = (LONG)(kv_get32be(b) & 0x7FFFFFFFu);
    so_call<SO_PUTFIELD>(so, &day);
}

// A short integer from the field's last two bytes: with the first byte's top bit set the value
// itself, else the stored number less 0x8000; all zero is empty.
void pdx_put_short(const VWSOBLOCK* so, const BYTE* b, WORD n) {
    if (n < 2 || pdx_all_zero(b, n)) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    LONG v = kv_get16be(b + n - 2);
    v = (b[0] & 0x80) ? (v & 0x7FFF) : v - 0x8000;
    so_call<SO_PUTFIELD>(so, &v);
}

// A number or money amount: eight bytes high first, the top bit flipped for a positive value and
// every bit for a negative one; all zero is empty. Sent low byte first.
void pdx_put_real(const VWSOBLOCK* so, const BYTE* b, WORD n) {
    if (n < 8 || pdx_all_zero(b, 8)) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    BYTE v[8];
    BOOL positive = (b[0] & 0x80) != 0;
    for (int i = 0; i < 8; ++i) {
        BYTE c = positive ? b[7 - i] : (BYTE)~b[7 - i];
        v[i] = (i == 7 && positive) ? (BYTE)(c & 0x7F) : c;
    }
    so_call<SO_PUTFIELD>(so, v);
}

// Sends n bytes of a memo text in pieces of 128, carriage returns and line feeds as blanks.
void pdx_put_pieces(const VWSOBLOCK* so, BYTE* text, WORD n) {
    pdx_blank_breaks(text, n);
    vw_var_field(so, text, n, PDX_MEMOPIECE);
}

// A memo field (its bytes in b, n of them). Without the memo file the text stored in the record
// before the 10-byte tail; with it the text the tail names in the memo file. A field shorter
// than its tail, a length of 0 and a formatted memo of its header only are empty.
void pdx_put_memo(PDXSTATE* st, const VWSOBLOCK* so, BYTE type, BYTE* b, WORD n) {
    if (n < PDX_MEMOTAIL) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    WORD inrec = (WORD)(n - PDX_MEMOTAIL);
    if (!st->mb) {
        if (inrec == 0) {
            so_call<SO_PUTFIELD>(so, nullptr);
            return;
        }
        pdx_blank_breaks(b, inrec);
        so_call<SO_PUTVARFIELD>(so, b, inrec, 0);
        return;
    }
    const BYTE* tail = b + inrec;
    DWORD index = tail[0], block = tail[1];
    DWORD length = kv_get16(tail + 4);
    DWORD skip = 0;
    if (type == PDX_FMEMO) {
        length = length > PDX_FMEMO_HEAD ? length - PDX_FMEMO_HEAD : 0;
        skip = PDX_FMEMO_SKIP;
    }
    WORD got = 0;
    if (length) {
        BYTE slot[4] = {};
        VWIOBUFSEEK(st->mb, (LONG)(block * PDX_MB_UNIT + PDX_MB_SLOT * index + PDX_MB_SLOTS),
                    IOSEEK_SET);
        if (vw_read_block(st->mb, slot, sizeof slot) == sizeof slot) {
            VWIOBUFSEEK(st->mb, (LONG)(block * PDX_MB_UNIT + PDX_MB_PARA * slot[0] + skip),
                        IOSEEK_SET);
            got = (WORD)vw_read_block(st->mb, st->value, PDX_MEMOBUF);
        }
    }
    if (length > PDX_MEMOBUF) length = PDX_MEMOMAX;
    WORD text = (WORD)(length < got ? length : got);
    if (text == 0) {
        so_call<SO_PUTFIELD>(so, nullptr);
        return;
    }
    pdx_put_pieces(so, st->value, text);
}

// A BLOB field: its fixed text.
void pdx_put_blob(const VWSOBLOCK* so, const char* text) {
    char v[PDX_BLOBTEXT] = {};
    memcpy(v, text, strlen(text));
    so_call<SO_PUTFIELD>(so, v);
}

// One field's value from its bytes.
void pdx_put_value(PDXSTATE* st, const VWSOBLOCK* so, const PDXFIELD& f, BYTE* b) {
    switch (f.type) {
    case PDX_ALPHA: so_call<SO_PUTFIELD>(so, b); break;
    case PDX_DATE: pdx_put_date(so, b, f.size); break;
    case PDX_SHORT: pdx_put_short(so, b, f.size); break;
    case PDX_MONEY:
    case PDX_NUMBER: pdx_put_real(so, b, f.size); break;
    case PDX_MEMO:
    case PDX_FMEMO: pdx_put_memo(st, so, f.type, b, f.size); break;
    case PDX_BLOB: pdx_put_blob(so, k_blob_binary); break;
    case PDX_OLE: pdx_put_blob(so, k_blob_ole); break;
    case PDX_GRAPHIC: pdx_put_blob(so, k_blob_graphic); break;
    default: so_call<SO_PUTFIELD>(so, nullptr); break;
    }
}

} // namespace

VWBUFREADER* pdx_open_memo(VWBUFREADER* r, const PDXSTATE* st) {
    VWBUFREADER* mb = vw_buf_open_io(vw_io_open_sibling(r->io, st->mbname));
    return mb == VWIO_NOREADER ? nullptr : mb;
}

// One record at the next-record position: its fields in descriptor order, each taking its size;
// the record takes the record size whatever its fields took. Read in sequence, the chain moves
// on to the next record (the next block's first when this block is done) before the break.
SHORT pdx_read_record(VWHFILE hFile, void* state) {
    PDXSTATE* st = (PDXSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    VWSOBLOCK* so = vw_so(state);
    DWORD at = st->next_record;
    VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
    for (WORD i = 0; i < st->fields; ++i) {
        const PDXFIELD& f = st->field[i];
        BYTE b[256];
        DWORD got = vw_read_block(r, b, f.size);
        memset(b + got, 0, sizeof b - got);
        pdx_put_value(st, so, f, b);
    }
    if (st->in_sequence) {
        st->next_record = at + st->recsize;
        if (st->next_record > st->last_record) pdx_next_block(r, st);
        VWIOBUFSEEK(r, (LONG)st->next_record, IOSEEK_SET);
    }
    ++st->emitted;
    SHORT answer = (SHORT)so_call<SO_PUTBREAK>(so, SOBRK_RECORD, at);
    st->stop = answer != 0;
    return answer;
}

// Records until the chunk is full or the table ends (its count reached, or its chain); the memo
// file is open while they are read.
SHORT pdx_read(VWHFILE hFile, void* state) {
    PDXSTATE* st = (PDXSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    st->in_sequence = TRUE;
    st->stop = FALSE;
    PdxMemoGuard guard{st};
    st->mb = st->memo ? pdx_open_memo(r, st) : nullptr;
    while (!st->stop) {
        if (!pdx_more(st)) {
            st->stop = so_call<SO_PUTBREAK>(vw_so(state), SOBRK_EOF, 0) != 0;
            break;
        }
        pdx_read_record(hFile, state);
    }
    st->in_sequence = FALSE;
    return 0;
}

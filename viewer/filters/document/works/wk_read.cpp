// The Works filter's reader: the text from the position the restart data hold, in blocks of 128
// bytes, each character translated (Works for Windows' code page 850) and emitted as a character,
// a special character, a break or an embedded object, the property entries stepped as the
// position passes their ends, and the bullet of a bulleted paragraph.
#include <cstring>
#include <w16/cp850.h>
#include "wk_private.h"

namespace {

// The 1128-byte graphic-object record of the object the next object-table entry names; FALSE
// when there is none or it lies (header or data) outside the stream.
//   object offset size meaning
//   0             2    header word: 1281 an OLE 1 object, 20301 an object stored in "MatOST",
//                      anything else a picture in the document stream
//   2             2    the object's number (20301)
//   4             4    the object's size, these 8 bytes included
//   8                  the data: a picture's metafile begins with the words 1 and 9
BOOL wk_object(WKSTATE* st, BYTE* rec) {
    WORD n = st->save.object;
    if (n >= st->objects) return FALSE;
    ++st->save.object;
    VWBUFREADER* r = st->reader;
    DWORD entry = st->objects_at + 4u * n;
    if (entry < st->objects_at || entry > st->size || st->size - entry < 4) return FALSE;
    VWIOBUFSEEK(r, (LONG)entry, IOSEEK_SET);
    DWORD at = vw_get32(r);
    if (vw_ended(r) || at > st->size || st->size - at < 8) return FALSE;
    VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
    WORD kind = vw_get16(r), number = vw_get16(r);
    DWORD size = vw_get32(r);
    if (vw_ended(r) || size < 8 || size > st->size - at) return FALSE;
    SOGRAPHICOBJ o{};
    o.own_height = o.own_width = o.height = o.width = 1440;
    so_put_object(rec, o);
    if (kind == 1281) {
        kv_put32(rec + SOOBJ_KIND, SOOBJK_OLE1);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_BYTES);
        kv_put32(rec + SOOBJ_DATAOFFSET, at);
        kv_put32(rec + SOOBJ_DATALENGTH, size);
    } else if (kind == 20301) {
        kv_put32(rec + SOOBJ_KIND, SOOBJK_OLE2);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_STORAGE);
        wsprintf((LPSTR)rec + SOOBJ_STREAMPATH, "MatOST\\MatadorObject%u", (unsigned)number);
    } else {
        kv_put32(rec + SOOBJ_KIND, SOOBJK_PICTURE);
        DWORD data_kind = SOOBJD_BYTES;
        if (st->stream) {
            data_kind |= SOOBJD_STREAM;
            lstrcpyn((LPSTR)rec + SOOBJ_STREAMPATH, "MN0", SOOBJ_NAMESIZE);
        }
        kv_put32(rec + SOOBJ_DATAKIND, data_kind);
        kv_put32(rec + SOOBJ_DATAOFFSET, at + 8);
        kv_put32(rec + SOOBJ_DATALENGTH, size - 8);
        if (size >= 12) {
            WORD w1 = vw_get16(r), w2 = vw_get16(r);
            if (!vw_ended(r) && w1 == 1 && w2 == 9) kv_put16(rec + SOOBJ_FILETYPE, 5000);
        }
    }
    return TRUE;
}

// Reads the block of text at pos into buf: up to 128 bytes and one more for a look-ahead,
// within the text; answers the bytes read.
DWORD wk_block(WKSTATE* st, DWORD pos, BYTE* buf) {
    DWORD want = st->eot - pos;
    if (want > WK_BLOCK + 1) want = WK_BLOCK + 1;
    VWIOBUFSEEK(st->reader, (LONG)pos, IOSEEK_SET);
    return vw_read_block(st->reader, buf, want);
}

// Emits one character of the text; 1 when a paragraph break was answered 1 and the read ends.
// *skip is set when the character consumed the one after it.
int wk_char(WKSTATE* st, VWSOBLOCK* so, BYTE c, int next, BOOL* skip) {
    BOOL special = (st->save.attrs & WKC_SPECIAL) != 0;
    BOOL dos = st->version == WK_DOS;
    switch (c) {
    case 1:
    case 5:
    case 6:
        if (special) so_call<SO_PUTCHAR>(so, (WORD)32);
        else so_call<SO_PUTCHARX>(so, (WORD)c, (WORD)7);
        return 0;
    case 2:
    case 3:
    case 4:
        if (special) so_call<SO_PUTSPECIALCHARX>(so, (WORD)(c + 6), (WORD)1);
        else so_call<SO_PUTCHARX>(so, (WORD)c, (WORD)7);
        return 0;
    case 7: {
        BYTE rec[SOOBJ_SIZE];
        if (st->save.object < st->objects) {
            if (wk_object(st, rec)) so_call<SO_PUTGRAPHICOBJECT>(so, (LPCVOID)rec);
        } else {
            so_call<SO_PUTCHARX>(so, (WORD)7, (WORD)7);
        }
        return 0;
    }
    case 9:
        if (special) so_call<SO_PUTCHAR>(so, (WORD)9);
        else so_call<SO_PUTSPECIALCHARX>(so, (WORD)1, (WORD)1);
        return 0;
    case 11: so_call<SO_PUTSPECIALCHARX>(so, (WORD)5, (WORD)1); return 0;
    case 12: so_call<SO_PUTSPECIALCHARX>(so, (WORD)4, (WORD)1); return 0;
    case 13: return 0;
    case 17: so_call<SO_PUTCHAR>(so, (WORD)45); return 0;
    case 18:
        if (st->version == WK_WIN3) so_call<SO_PUTSPECIALCHARX>(so, (WORD)6, (WORD)1);
        return 0;
    case 31:
        if (st->version == WK_WIN3 && next == 17) {
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)7, (WORD)1);
            *skip = TRUE;
        } else {
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)3, (WORD)1);
        }
        return 0;
    case 196:
    case 202:
        if (dos) so_call<SO_PUTSPECIALCHARX>(so, (WORD)(c == 196 ? 7 : 6), (WORD)1);
        else so_call<SO_PUTCHAR>(so, (WORD)c);
        return 0;
    case 255: so_call<SO_PUTCHARX>(so, (WORD)255, (WORD)1); return 0;
    default: so_call<SO_PUTCHAR>(so, (WORD)c); return 0;
    }
}

} // namespace

// Works for Windows' characters as the document engine shows them: 15, 20 and 21 are the
// currency, pilcrow and section signs, and the upper half is code page 850 made Windows ANSI.
BYTE wk_translate(WORD version, BYTE c) {
    if (version != WK_WIN1) return c;
    if (c == 15) return 164;
    if (c == 20) return 182;
    if (c == 21) return 167;
    if (c >= 0x80) return W16_OEM850_TO_ANSI[c - 0x80];
    return c;
}

// Reads from the restart position to the next paragraph break the chunker answers 1, or to the
// end of the text. Version 3's character 15 (a reference whose form no reader shows) emits
// nothing.
SHORT wk_read(VWHFILE, void* state) {
    WKSTATE* st = (WKSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    WKSAVE* s = &st->save;
    if (!st->reader) return -1;
    so_call<SO_PUTMARGINS>(so, st->left, st->width - st->right);
    DWORD pos = s->block + s->offset;
    if (pos < s->block || pos > st->eot) pos = st->eot;
    s->block = pos;
    s->offset = 0;
    wk_find_entry(st, FALSE, pos);
    wk_find_entry(st, TRUE, pos);
    wk_emit_chars(s, so, nullptr);
    BYTE buf[WK_BLOCK + 1];
    DWORD have = 0;
    while (pos < st->eot) {
        if (pos - s->block >= WK_BLOCK || pos - s->block >= have) {
            if (pos - s->block >= WK_BLOCK) s->block = pos;
            have = wk_block(st, s->block, buf);
            if (pos - s->block >= have) break;
        }
        if (pos >= s->chp_end) {
            WKSAVE before = *s;
            wk_find_entry(st, FALSE, pos);
            wk_emit_chars(s, so, &before);
        }
        if (pos >= s->pap_end) wk_find_entry(st, TRUE, pos);
        DWORD i = pos - s->block;
        BYTE c = wk_translate(st->version, buf[i]);
        int next = i + 1 < have ? buf[i + 1] : -1;
        ++pos;
        if (s->bullet) {
            s->bullet = 0;
            so_call<SO_PUTCHARX>(so, (WORD)149, (WORD)1);
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)1, (WORD)1);
        }
        if (c == 15 && st->version == WK_WIN4) continue;
        if (c == 10) {
            // The paragraph the break opens: its bullet goes before its first character.
            if (pos < st->eot) {
                if (pos >= s->pap_end) wk_find_entry(st, TRUE, pos);
                s->bullet = (s->para & WKP_BULLET) ? 1 : 0;
            }
            s->offset = (WORD)(pos - s->block);
            if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0) == 1) return 0;
            continue;
        }
        BOOL skip = FALSE;
        wk_char(st, so, c, next, &skip);
        if (skip) ++pos;
    }
    s->block = st->eot;
    s->offset = 0;
    so_call<SO_PUTBREAK>(so, (WORD)SOBRK_EOF, (DWORD)0);
    return -1;
}

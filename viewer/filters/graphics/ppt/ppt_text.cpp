// An object's text as a text frame: its paragraphs with their indents from the ruler, spacing
// and alignment, bullets, and the character runs in pieces with their font and colour.
//   PPTEXTREC: int16 ruler index, 14 bytes, PPCHARFORMAT, PPPARAFORMAT, then at 52 int16,
//   uint32 length n, n characters, a pad byte when n is odd; 6 bytes, int16 character runs c,
//   uint32 run size s, c runs {uint32 characters, PPCHARFORMAT}; 6 bytes, int16 paragraph runs
//   p, uint32 run size t, p runs {uint32 characters, PPPARAFORMAT}
//   PPCHARFORMAT: int16 font, size in points, style (2 italic, 4 underline, 0x100 strike-out),
//   colour index
//   PPPARAFORMAT: flags (bullet 0-1, own font 2-3, own colour 4-5, own size 6-7, bullet colour
//   8-15), bullet character, -, bullet font, bullet size, 4 bytes, indent level, alignment,
//   line spacing, space after
//   PPRULER: five levels {wrapped lines, first line}
#include <cstring>
#include <kvchmac.h>
#include "ppt_private.h"

namespace {

#define PP_TEXTAT 58 // the characters of a text record

struct PPCHARFMT {
    SHORT font, size, style, colour;
};

struct PPPARAFMT {
    BOOL bullet, own_font, own_colour, own_size;
    BYTE bullet_colour, bullet_char;
    SHORT bullet_font, bullet_size, level, align, spacing, after;
};

void pp_char_format(PPSTATE* st, PPCUR* c, PPCHARFMT* f) {
    f->font = pp_s16(st, c);
    f->size = pp_s16(st, c);
    f->style = pp_s16(st, c);
    f->colour = pp_s16(st, c);
}

void pp_para_format(PPSTATE* st, PPCUR* c, PPPARAFMT* f) {
    WORD w = pp_u16(st, c);
    f->bullet = pp_field(st, w, 0, 2) != 0;
    f->own_font = pp_field(st, w, 2, 2) != 0;
    f->own_colour = pp_field(st, w, 4, 2) != 0;
    f->own_size = pp_field(st, w, 6, 2) != 0;
    f->bullet_colour = (BYTE)pp_field(st, w, 8, 8);
    f->bullet_char = pp_u8(st, c);
    pp_u8(st, c);
    f->bullet_font = pp_s16(st, c);
    f->bullet_size = pp_s16(st, c);
    pp_u32(st, c);
    f->level = (SHORT)(pp_u16(st, c) & 0xFF);
    f->align = pp_s16(st, c);
    f->spacing = pp_s16(st, c);
    f->after = pp_s16(st, c);
}

// A text byte of the file in Windows ANSI: Mac bytes from 128 up through the Macintosh table.
BYTE pp_char(const PPSTATE* st, BYTE ch) {
    if (!st->big || ch < 128) return ch;
    BYTE a = kvch_mac_ansi[ch - 128];
    return a == 1 ? (BYTE)'?' : a;
}

// Font i into the LOGFONT buffer: the Intel font list's record, or a Mac face name. An index
// outside the list leaves the buffer as it was.
void pp_load_font(PPSTATE* st, SHORT i, BOOL bullet) {
    if (i < 0) return;
    if (!st->big) {
        PPCUR c;
        if (!pp_entry(st, st->font_list, &c)) return;
        DWORD at = pp_list_at(st, &c, i, 66, PP_LOGFONT);
        if (at == PP_NONE) return;
        pp_at(&c, at);
        pp_bytes(st, &c, (BYTE*)&st->font, PP_LOGFONT);
        return;
    }
    PPCUR c;
    if (!pp_entry(st, st->font_names + 2u * (DWORD)i + 1u, &c)) return;
    BYTE n = pp_u8(st, &c);
    // A name longer than the LOGFONT holds keeps its first 31 characters.
    if (n > 31) n = 31;
    memset(st->font.faceName, 0, sizeof st->font.faceName);
    for (BYTE k = 0; k < n; ++k) st->font.faceName[k] = (char)pp_char(st, pp_u8(st, &c));
    st->font.weight = 400;
    st->font.pitchAndFamily = bullet ? 0x02 : 0x12;
}

void pp_send_font(PPSTATE* st, DWORD colour) {
    pp_item(st, SOVA_FONT, &st->font, SOVLOGFONT_SIZE);
    BYTE d[4];
    kv_put32(d, colour);
    pp_item(st, SOVA_TEXTCOLOR, d, 4);
}

// The paragraph attributes of a format: indents of its level from the ruler (an indent level
// outside the ruler's five reads as zero), spacing and alignment.
void pp_para_values(PPSTATE* st, PPCUR* ruler, const PPPARAFMT* f, SHORT x, SHORT* ind,
                    SHORT* sp, WORD* align) {
    SHORT wrapped = 0, first = 0;
    if (f->level >= 0 && f->level < PP_INDENTS) {
        pp_at(ruler, 4 * (DWORD)f->level);
        wrapped = pp_s16(st, ruler);
        first = pp_s16(st, ruler);
    }
    ind[0] = (SHORT)(first + x), ind[1] = (SHORT)(wrapped + x), ind[2] = x;
    sp[0] = f->spacing, sp[1] = (SHORT)(f->spacing + f->after);
    *align = f->align == 1 ? SOVALIGN_CENTER : f->align == 2 ? SOVALIGN_RIGHT
           : f->align == 3 ? SOVALIGN_JUSTIFY : SOVALIGN_LEFT;
}

// Sends the paragraph attributes, all of them or those that changed.
void pp_para_send(PPSTATE* st, PPCUR* ruler, const PPPARAFMT* f, SHORT x, BOOL all) {
    SHORT ind[3], sp[2];
    WORD align;
    pp_para_values(st, ruler, f, x, ind, sp, &align);
    BOOL ind_new = all || memcmp(ind, st->indents, sizeof ind);
    BOOL sp_new = all || memcmp(sp, st->spacing, sizeof sp);
    BOOL al_new = all || align != st->align;
    if (all) pp_words(st, SOVA_PARAINDENTS, {ind[0], ind[1], ind[2]});
    if (sp_new) pp_words(st, SOVA_PARASPACING, {sp[0], sp[1]});
    if (!all && ind_new) pp_words(st, SOVA_PARAINDENTS, {ind[0], ind[1], ind[2]});
    if (al_new) pp_words(st, SOVA_PARAALIGN, {align});
    memcpy(st->indents, ind, sizeof ind);
    memcpy(st->spacing, sp, sizeof sp);
    st->align = align;
}

// Bytes at from + a * b of a window, held to its length (a count or size from the file).
DWORD pp_past(const PPCUR* c, DWORD from, LONG a, DWORD b) {
    unsigned long long at = (unsigned long long)from + (a > 0 ? (unsigned long long)a * b : 0);
    return at > c->len ? c->len : (DWORD)at;
}

} // namespace

DWORD pp_text_next(PPSTATE* st, PPCUR* c, DWORD q) {
    pp_at(c, q + 54);
    DWORD n = pp_u32(st, c);
    DWORD at = pp_past(c, q + PP_TEXTAT, 1, n);
    if (n & 1) at = pp_past(c, at, 1, 1);
    pp_at(c, at + 6);
    SHORT runs = pp_s16(st, c);
    DWORD size = pp_u32(st, c);
    at = pp_past(c, pp_past(c, at + 12, runs, size), 1, 6);
    pp_at(c, at);
    runs = pp_s16(st, c);
    size = pp_u32(st, c);
    return pp_past(c, at + 6, runs, size);
}

void pp_text(PPSTATE* st, const PPOBJ* o, DWORD text_entry, SHORT x) {
    int w = o->r - o->l;
    SOVFRAME fr = {};
    fr.left = (SHORT)(o->l + 75), fr.top = (SHORT)(o->t + 75);
    fr.right = (SHORT)(o->r + w / 240), fr.bottom = o->b;
    fr.width = (SHORT)w;
    pp_item(st, SOVO_BEGINFRAME, &fr, SOVFRAME_SIZE);
    PPCUR c;
    pp_entry(st, text_entry, &c);
    DWORD q = o->text_pos;
    pp_at(&c, q);
    SHORT ruler_index = pp_s16(st, &c);
    pp_at(&c, q + 54);
    DWORD n = pp_u32(st, &c);
    // The text length is held to the bytes its entry holds.
    DWORD chars_at = pp_past(&c, q, 1, PP_TEXTAT);
    if (n > c.len - chars_at) n = c.len - chars_at;
    if (n) {
        // A read that bailed out inside a text left its block: it goes before the next one.
        pp_free(&st->h_text);
        st->text = (BYTE*)pp_alloc(&st->h_text, n);
        if (!st->text) {
            so_call<SO_BAILOUT>(vw_so(st), 0);
            return;
        }
        pp_at(&c, chars_at);
        pp_bytes(st, &c, st->text, n);
        DWORD after = pp_past(&c, chars_at + (n & 1), 1, n);
        pp_at(&c, after + 6);
        SHORT cc = pp_s16(st, &c);
        DWORD cs = pp_u32(st, &c);
        DWORD char_runs = after + 12;
        DWORD pa = pp_past(&c, char_runs, cc, cs);
        pp_at(&c, pa + 6);
        SHORT pc = pp_s16(st, &c);
        DWORD ps = pp_u32(st, &c);
        DWORD para_runs = pa + 12;
        PPCUR ruler;
        pp_entry(st, pp_list_index(st, st->ruler_list, ruler_index), &ruler);
        PPPARAFMT pf = {};
        SHORT pi = 0;
        DWORD para_end = n;
        auto next_para = [&]() {
            if (pi >= pc) return;
            DWORD at = pp_past(&c, para_runs, pi++, ps);
            pp_at(&c, at);
            DWORD k = pp_u32(st, &c);
            pp_para_format(st, &c, &pf);
            if (pi == 1) para_end = 0;
            para_end = k > 0xFFFFFFFFu - para_end ? 0xFFFFFFFFu : para_end + k;
        };
        next_para();
        pp_para_send(st, &ruler, &pf, x, TRUE);
        BOOL due = pf.bullet;
        memset(&st->font, 0, sizeof st->font);
        PPCHARFMT cf = {};
        SHORT ri = 0;
        DWORD used = 0, run_end = 0;
        while (used < n) {
            if (used >= run_end) {
                // The runs' counts add up to the run ends; past the last run the rest of the
                // text keeps its format.
                if (ri < cc) {
                    pp_at(&c, pp_past(&c, char_runs, ri++, cs));
                    DWORD k = pp_u32(st, &c);
                    pp_char_format(st, &c, &cf);
                    run_end = k > n - run_end ? n : run_end + k;
                    continue;
                }
                run_end = n;
            }
            int height = cf.size * 46 / 5;
            if (due) {
                pp_load_font(st, pf.own_font ? pf.bullet_font : cf.font, TRUE);
                int h = height;
                if (pf.own_size)
                    // A bullet's size in per cent of the text's, worked wide: both come
                    // from the file.
                    h = pf.bullet_size >= 0 ? (int)((long long)height * pf.bullet_size / 100)
                                            : pf.bullet_size * 46 / 5;
                st->font.height = (SHORT)h;
                st->font.italic = (BYTE)((cf.style >> 1) & 1);
                st->font.underline = st->font.strikeOut = 0;
                pp_send_font(st, pp_index_colour(pf.own_colour ? pf.bullet_colour : cf.colour));
                BYTE b[4] = {2, 0, pp_char(st, pf.bullet_char), 9};
                pp_item(st, SOVO_FRAMETEXT, b, 4);
                due = FALSE;
            }
            pp_load_font(st, cf.font, FALSE);
            st->font.height = (SHORT)height;
            st->font.italic = (BYTE)((cf.style >> 1) & 1);
            st->font.underline = (BYTE)((cf.style >> 2) & 1);
            st->font.strikeOut = (BYTE)((cf.style >> 8) & 1);
            pp_send_font(st, pp_index_colour(cf.colour));
            WORD pos = 2;
            while (used < run_end) {
                BYTE ch = st->text[used];
                if (ch == 13 || ch == 11) break;
                if (pos >= pp_variant.piece_end) {
                    if (pp_variant.piece_split) break;
                    ++used;
                    continue;
                }
                if (ch == 9) {
                    st->piece[pos++] = ' ';
                    st->piece[pos++] = ' ';
                } else {
                    st->piece[pos++] = pp_char(st, ch);
                }
                ++used;
            }
            if (pos > 2) {
                kv_put16(st->piece, (WORD)(pos - 2));
                pp_item(st, SOVO_FRAMETEXT, st->piece, pos);
            }
            if (used >= n) break;
            BYTE ch = st->text[used];
            if (ch != 13 && ch != 11) continue;
            // A paragraph mark that ends the whole text leaves the final end of the frame to
            // close the paragraph.
            if (n - used == 1) {
                ++used;
                break;
            }
            pp_item(st, SOVO_FRAMEPARAEND, nullptr, 0);
            ++used;
            if (used >= para_end) next_para();
            pp_para_send(st, &ruler, &pf, x, FALSE);
            due = pf.bullet;
        }
        pp_free(&st->h_text);
        st->text = nullptr;
    }
    pp_item(st, SOVO_FRAMEPARAEND, nullptr, 0);
    pp_item(st, SOVO_ENDFRAME, nullptr, 0);
}

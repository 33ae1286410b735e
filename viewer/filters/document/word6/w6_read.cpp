// The Word 6/7 text reader: the properties in force at a text position (formatted disk pages
// found through the bin tables, styles, piece modifiers, sections), the document properties of
// the first read, the walk over the main text's pieces, text bytes, fields and SYMBOL fields, and
// the restart position kept in the save data.
#include <cstring>
#include <wdtellseek.h>
#include "w6_private.h"

namespace {

#define W6_NOEND 0xFFFFFFFFu

// The run of a bin table that holds a file offset: the page whose range holds it (found by
// halving over the table, so any entry of a long table is reached), then the run in the page.
//   page: r + 1 offsets (4 bytes each), r entries of 1 byte (character pages) or 7 bytes
//   (paragraph pages, the first the block's position), r in the last byte; a block's position is
//   in 16-bit words, 0 none
void w6_find_run(W6STATE* st, const W6BIN* bin, BOOL para, DWORD fc, W6RUN* run) {
    VWBUFREADER* r = st->r;
    run->entry = 0xFFFF;
    run->len = 0;
    run->start = fc;
    run->end = W6_NOEND;
    if (!bin->count) return;
    auto fc_at = [&](DWORD i) {
        w6_seek(st, bin->at + 4 * i);
        return vw_get32(r);
    };
    if (run->page_entry == W6_NOPAGE || fc < run->page_lo || fc >= run->page_hi) {
        // The next entry first (the text is read in order), else halving over the table.
        DWORD lo = W6_NOPAGE;
        if (run->page_entry != W6_NOPAGE && run->page_entry + 1 < bin->count &&
            fc >= run->page_hi) {
            DWORD a = fc_at(run->page_entry + 1), b = vw_get32(r);
            if (fc >= a && fc < b) lo = run->page_entry + 1;
        }
        if (lo == W6_NOPAGE) {
            DWORD first = fc_at(0);
            if (fc < first) {
                run->end = first;
                return;
            }
            DWORD hi = bin->count - 1;
            lo = 0;
            while (lo < hi) {
                DWORD mid = lo + (hi - lo + 1) / 2;
                if (fc_at(mid) <= fc)
                    lo = mid;
                else
                    hi = mid - 1;
            }
        }
        DWORD from = fc_at(lo), next = vw_get32(r);
        if (next <= fc) {
            run->page_entry = W6_NOPAGE;
            return;
        }
        w6_seek(st, bin->at + 4 * (bin->count + 1) + 2 * lo);
        WORD pn = vw_get16(r);
        run->page_entry = lo;
        run->page_lo = from < fc ? from : fc;
        run->page_hi = next;
        w6_seek(st, (DWORD)pn * W6_PAGE);
        run->page_ok = vw_read_block(r, run->page, W6_PAGE) == W6_PAGE;
    }
    run->entry = (WORD)(run->page_entry > 0xFFFE ? 0xFFFE : run->page_entry);
    run->end = run->page_hi;
    if (!run->page_ok) return;
    const BYTE* page = run->page;
    DWORD step = para ? 7 : 1;
    DWORD count = page[W6_PAGE - 1];
    while (count && (count + 1) * 4 + count * step > W6_PAGE - 1) --count;
    for (DWORD j = 0; j < count; ++j) {
        DWORD a = kv_get32(page + 4 * j), b = kv_get32(page + 4 * (j + 1));
        if (fc < a || fc >= b) continue;
        run->start = a;
        if (b < run->end) run->end = b;
        DWORD at = 2u * page[(count + 1) * 4 + j * step];
        if (!at || at >= W6_PAGE - 1) return;
        DWORD len = para ? 2u * page[at] : page[at];
        if (len > W6_PAGE - 1 - (at + 1)) len = W6_PAGE - 1 - (at + 1);
        memcpy(run->block, page + at + 1, len);
        run->len = (WORD)len;
        return;
    }
}

// The length of a piece of the main text, in characters.
DWORD w6_piece_len(const W6STATE* st, WORD p) {
    DWORD end = st->pieces[p + 1].cp;
    if (end > st->ccpText) end = st->ccpText;
    return end > st->pieces[p].cp ? end - st->pieces[p].cp : 0;
}

// A piece's property modifier: one sprm in the word itself, or a property group of the CLX,
// found from the nearest recorded group position.
void w6_apply_prm(W6CTX* ctx, WORD prm) {
    W6STATE* st = ctx->st;
    if (!(prm & 1)) {
        BYTE b[2] = {(BYTE)((prm >> 1) & 127), (BYTE)(prm >> 8)};
        if (b[0]) w6_apply(ctx, b, 2, FALSE);
        return;
    }
    if (!st->group_count) return;
    WORD g = (WORD)(prm >> 1);
    WORD k = (WORD)(g / st->group_step);
    if (k >= st->group_count) k = (WORD)(st->group_count - 1);
    DWORD at = st->group_pos[k];
    VWBUFREADER* r = st->r;
    for (DWORD skip = (DWORD)g - (DWORD)k * st->group_step; skip > 0; --skip) {
        w6_seek(st, at);
        if (VWIOGETC(r) != 1) return;
        WORD len = vw_get16(r);
        if (vw_ended(r)) return;
        at += 3 + (DWORD)len;
    }
    w6_seek(st, at);
    if (VWIOGETC(r) != 1) return;
    WORD len = vw_get16(r);
    if (vw_ended(r)) return;
    w6_apply_file(ctx, at + 3, len);
}

// The section that holds the reading position, its values and its end.
//   plcfsed: n + 1 positions, n descriptors of 12 bytes (at 2 the property block's offset,
//   0xFFFFFFFF none); a block is a 16-bit length and its sprms
void w6_section_props(W6STATE* st, VWSOBLOCK* so) {
    st->page_width = 12240;
    st->margin_left = st->margin_right = 1440;
    st->section_end = W6_NOEND;
    const W6BIN* b = &st->sed_bin;
    VWBUFREADER* r = st->r;
    for (DWORD i = 0; i < b->count && i < 0xFFFF; ++i) {
        w6_seek(st, b->at + 4 * i);
        DWORD from = vw_get32(r), to = vw_get32(r);
        if (vw_ended(r)) break;
        if (st->cp < from || st->cp >= to) continue;
        st->save.section = (WORD)i;
        st->section_end = to;
        w6_seek(st, b->at + 4 * (b->count + 1) + 12 * i + 2);
        DWORD fc = vw_get32(r);
        if (vw_ended(r) || fc == 0xFFFFFFFF) break;
        w6_seek(st, fc);
        WORD len = vw_get16(r);
        if (vw_ended(r)) break;
        LONG sec[3] = {st->page_width, st->margin_left, st->margin_right};
        W6CHP chp;
        W6PAP pap;
        w6_default_chp(&chp);
        w6_default_pap(&pap);
        W6CTX ctx = {st, &chp, &pap, nullptr, nullptr, sec, &chp};
        w6_apply_file(&ctx, fc + 2, len);
        st->page_width = sec[0];
        st->margin_left = sec[1];
        st->margin_right = sec[2];
        break;
    }
    so_call<SO_PUTMARGINS>(so, st->margin_left, st->page_width - st->margin_right);
}

// The properties in force at the reading position: the paragraph run's block on its style, the
// paragraph style's character properties with the character run's block, then the piece
// modifiers; then what changed goes out (everything at a chunk start).
void w6_props(W6STATE* st, VWSOBLOCK* so, BOOL para_changed, BOOL all) {
    w6_find_run(st, &st->pap_bin, TRUE, st->fc, &st->pap_run);
    w6_find_run(st, &st->chp_bin, FALSE, st->fc, &st->chp_run);
    W6PAP pap;
    W6CHP chp, ref;
    w6_default_pap(&pap);
    w6_default_chp(&chp);
    w6_default_chp(&ref);
    w6_reset_row(&st->row);
    st->pic.location = 0;
    W6CTX ctx = {st, &chp, &pap, &st->row, &st->pic, nullptr, &ref};
    if (st->pap_run.len >= 2) w6_apply(&ctx, st->pap_run.block, st->pap_run.len, TRUE);
    W6STYLE style;
    if (w6_style(st, pap.istd, &style))
        ref = style.chp;
    else
        w6_default_chp(&ref);
    chp = ref;
    if (st->chp_run.len) w6_apply(&ctx, st->chp_run.block, st->chp_run.len, FALSE);
    if (st->fcClx && st->piece < st->main_pieces) {
        WORD cur = st->pieces[st->piece].prm;
        if (para_changed && st->pap_run.end != W6_NOEND) {
            // The piece that holds the paragraph's mark.
            DWORD mark = st->pap_run.end - 1;
            WORD q = st->piece;
            for (WORD p = st->piece; p < st->main_pieces; ++p) {
                DWORD pf = st->pieces[p].fc;
                if (mark >= pf && mark - pf < w6_piece_len(st, p)) {
                    q = p;
                    break;
                }
            }
            WORD end_prm = st->pieces[q].prm;
            w6_apply_prm(&ctx, end_prm);
            if (cur != end_prm) w6_apply_prm(&ctx, cur);
        } else {
            w6_apply_prm(&ctx, cur);
        }
    }
    if ((chp.b & W6B_SPECIAL) && st->pic.location) {
        W6CHP keep = st->chp;
        st->chp = chp;
        w6_read_picture(st);
        st->chp = keep;
    }
    if (para_changed || all) {
        w6_emit_pap(st, so, &st->old_pap, &pap, all);
        st->old_pap = pap;
    }
    st->pap = pap;
    w6_emit_chp(st, so, &st->old_chp, &chp, all);
    st->old_chp = chp;
    st->chp = chp;
    w6_seek(st, st->fc);
}

// The title, subject, keywords, comments, author and last reviser as header entries: a 16-bit
// length, then length-prefixed strings (next file and template first, not shown).
void w6_doc_props(W6STATE* st, VWSOBLOCK* so) {
    if (st->lcbAssoc <= 2) return;
    static const BYTE k_entry[8] = {0,
                                    0,
                                    SOHDR_TITLE,
                                    SOHDR_SUBJECT,
                                    SOHDR_KEYWORDS,
                                    SOHDR_COMMENTS,
                                    SOHDR_AUTHOR,
                                    SOHDR_REVISEDBY};
    VWBUFREADER* r = st->r;
    w6_seek(st, st->fcAssoc + 2);
    DWORD left = st->lcbAssoc - 2;
    for (int i = 0; i < 8 && left > 0; ++i) {
        int n = VWIOGETC(r);
        if (n < 0) break;
        --left;
        if ((DWORD)n > left) n = (int)left;
        left -= (DWORD)n;
        BYTE s[256];
        DWORD got = vw_read_block(r, s, (DWORD)n);
        if (!k_entry[i] || !got) continue;
        BYTE rec[4] = {k_entry[i], 0, 0, 0};
        // The same tag id at both ends, so that the pair matches.
        so_call<SO_BEGINTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF, (LPCVOID)rec);
        for (DWORD k = 0; k < got; ++k) {
            if (k_entry[i] == SOHDR_COMMENTS && s[k] == 13) continue;
            if (k_entry[i] == SOHDR_COMMENTS && s[k] == 10)
                so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_LINEBREAK, (WORD)SOCF_COUNT);
            else
                so_call<SO_PUTCHAR>(so, (WORD)s[k]);
        }
        so_call<SO_ENDTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF);
    }
}

// The end of an outermost field: a SYMBOL instruction emits its character, in the font its
// quoted name gives or in "SYMBOL".
void w6_field_end(W6STATE* st, VWSOBLOCK* so) {
    W6FIELD* f = &st->field;
    f->instr[f->instr_len] = 0;
    const char* s = f->instr;
    while (*s == ' ') ++s;
    if (strncmp(s, "SYMBOL", 6) != 0 || strlen(s) <= 6) return;
    s += 6;
    while (*s && (*s < '0' || *s > '9')) ++s;
    LONG code = 0;
    while (*s >= '0' && *s <= '9') {
        if (code < 100000) code = code * 10 + (*s - '0');
        ++s;
    }
    if (code <= 0 || code > 255) return;
    const char* q = strchr(s, '"');
    const char* e = q ? strchr(q + 1, '"') : nullptr;
    if (q && e && e > q + 1) {
        char name[W6_INSTR + 1];
        memcpy(name, q + 1, (size_t)(e - q - 1));
        name[e - q - 1] = 0;
        so_call<SO_PUTCHARFONTBYNAME>(so, (WORD)4097, (LPCSTR)name);
    } else {
        so_call<SO_PUTCHARFONTBYNAME>(so, (WORD)4103, (LPCSTR) "SYMBOL");
    }
    so_call<SO_PUTCHARX>(so, (WORD)code, (WORD)2);
    so_call<SO_PUTCHARFONTBYID>(so, (DWORD)st->chp.ftc);
}

// Field begin, separator and end marks.
void w6_field_mark(W6STATE* st, VWSOBLOCK* so, int c) {
    W6FIELD* f = &st->field;
    if (c == 19) {
        if (f->nesting == 0) {
            f->sep = 0;
            f->instr_len = 0;
        }
        if (f->nesting < 240) f->nesting = (BYTE)(f->nesting + ((f->nesting & 1) ? 3 : 2));
        f->inside = 1;
    } else if (c == 20) {
        if (f->sep || f->nesting == 2) {
            f->sep = 1;
            if (f->nesting && !(f->nesting & 1)) ++f->nesting;
        }
    } else if (f->nesting == 0) {
        // An end without its begin (a chunk that starts inside a field) does nothing.
    } else if (f->nesting <= 2) {
        f->nesting = 0;
        f->inside = 0;
        w6_field_end(st, so);
    } else {
        BYTE drop = (f->nesting & 1) ? 3 : 2;
        f->nesting = f->nesting > drop ? (BYTE)(f->nesting - drop) : 0;
        if (!f->nesting) f->inside = 0;
    }
}

// The save data for the position after the byte just read.
void w6_mark(W6STATE* st) {
    st->save.window_fc = st->fc;
    st->save.piece_cp = st->pieces[st->piece].cp;
    st->save.piece_base = st->piece;
    st->save.window_off = 0;
}

// A break; TRUE when the read must stop. A table still open at the end of the text (its last
// row mark lost) is closed first.
BOOL w6_break(W6STATE* st, VWSOBLOCK* so, WORD kind) {
    w6_mark(st);
    if (kind == SOBRK_EOF && (st->save.table_flags & W6TF_INTABLE)) {
        st->save.table_flags = 0;
        so_call<SO_ENDTABLE>(so);
    }
    if (kind == SOBRK_EOF) w6_subdocs(st, so);
    return so_call<SO_PUTBREAK>(so, kind, (DWORD)0) != 0;
}

#define W6_GOON 0
#define W6_STOP 1
#define W6_END 2

// A special character; flags 7 inside a field.
void w6_special(W6STATE* st, VWSOBLOCK* so, WORD type) {
    so_call<SO_PUTSPECIALCHARX>(so, type, (WORD)(st->field.inside ? 7 : SOCF_COUNT));
}

// One text byte.
int w6_byte(W6STATE* st, VWSOBLOCK* so, int c, BOOL last) {
    BOOL special = (st->chp.b & W6B_SPECIAL) != 0;
    W6FIELD* f = &st->field;
    if (c >= 32 && c <= 159 && !(special && c == 40)) {
        if (special) return W6_GOON;
        if (f->inside) {
            if (f->nesting == 2) {
                if (f->instr_len < W6_INSTR) f->instr[f->instr_len++] = (char)c;
            } else if (f->nesting & 1) {
                so_call<SO_PUTCHAR>(so, (WORD)c);
            }
            return W6_GOON;
        }
        so_call<SO_PUTCHAR>(so, (WORD)c);
        return W6_GOON;
    }
    switch (c) {
    case 0:
    case 3:
    case 4:
        if (special)
            so_call<SO_PUTSPECIALCHARX>(so,
                                        (WORD)(c == 0   ? SOCHAR_PAGENUMBER
                                               : c == 3 ? SOCHAR_DATE
                                                        : SOCHAR_TIME),
                                        (WORD)SOCF_COUNT);
        return W6_GOON;
    case 1:
        if (special && st->pic.location) {
            w6_emit_picture(st, so);
            st->pic.location = 0;
        }
        return W6_GOON;
    case 7:
        if (special) return W6_GOON;
        if (st->pap.fTtp) {
            w6_emit_row(st, so);
            w6_reset_row(&st->row);
            st->row.first_row = 0;
            st->save.table_flags |= W6TF_ROWEND;
            if (w6_break(st, so, SOBRK_TABLEROW)) return W6_STOP;
            st->save.table_flags &= (BYTE)~W6TF_ROWEND;
            return W6_GOON;
        }
        if (st->pap.fInTable) return w6_break(st, so, SOBRK_TABLECELL) ? W6_STOP : W6_GOON;
        return W6_GOON;
    case 9:
        if (f->inside && !(f->nesting & 1)) return W6_GOON;
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
        return W6_GOON;
    case 11:
        if (!special) w6_special(st, so, SOCHAR_LINEBREAK);
        return W6_GOON;
    case 12:
        if (!special) so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)SOCF_COUNT);
        return W6_GOON;
    case 13:
        if (special) return W6_GOON;
        if (last) {
            w6_break(st, so, SOBRK_EOF);
            return W6_END;
        }
        return w6_break(st, so, SOBRK_PARA) ? W6_STOP : W6_GOON;
    case 19:
    case 20:
    case 21:
        if (special) w6_field_mark(st, so, c);
        return W6_GOON;
    case 30: w6_special(st, so, SOCHAR_HARDHYPHEN); return W6_GOON;
    case 31: w6_special(st, so, SOCHAR_HYPHEN); return W6_GOON;
    case 40:
        so_call<SO_PUTCHARFONTBYID>(so, (DWORD)st->chp.sym_font);
        so_call<SO_PUTCHAR>(so, (WORD)st->chp.sym_char);
        so_call<SO_PUTCHARFONTBYID>(so, (DWORD)st->chp.ftc);
        return W6_GOON;
    case 160: w6_special(st, so, SOCHAR_HARDSPACE); return W6_GOON;
    default: break;
    }
    if (c > 160 && !f->inside) so_call<SO_PUTCHAR>(so, (WORD)c);
    return W6_GOON;
}

// The reading position from the save data: the saved piece and offset, moving to the next piece
// when the offset lies at or past the piece's end.
BOOL w6_restore(W6STATE* st) {
    WORD p = st->save.piece_base;
    if (p >= st->main_pieces) return FALSE;
    DWORD pf = st->pieces[p].fc;
    DWORD off = st->save.window_fc >= pf ? st->save.window_fc - pf : 0;
    off += st->save.window_off;
    while (p < st->main_pieces && off >= w6_piece_len(st, p)) {
        ++p;
        off = 0;
    }
    if (p >= st->main_pieces) return FALSE;
    st->piece = p;
    st->cp = st->pieces[p].cp + off;
    st->fc = st->pieces[p].fc + off;
    st->save.window_off = 0;
    return TRUE;
}

} // namespace

SHORT w6_read(VWHFILE, void* state) {
    W6STATE* st = (W6STATE*)state;
    VWSOBLOCK* so = vw_so(st);
    if (!st->r || !st->pieces) return -1;
    memset(&st->field, 0, sizeof st->field);
    w6_default_chp(&st->old_chp);
    w6_default_pap(&st->old_pap);
    st->old_pap.fInTable = st->save.table_flags ? 1 : 0;
    st->old_pap.fTtp = (st->save.table_flags & W6TF_ROWEND) ? 1 : 0;
    memset(&st->row, 0, sizeof st->row);
    st->pap_run.page_entry = st->chp_run.page_entry = W6_NOPAGE;
    if (!st->save.props_done) {
        w6_doc_props(st, so);
        st->save.props_done = 1;
    }
    if (!w6_restore(st)) {
        w6_break(st, so, SOBRK_EOF);
        return -1;
    }
    w6_section_props(st, so);
    w6_props(st, so, TRUE, TRUE);
    VWBUFREADER* r = st->r;
    for (;;) {
        if (st->piece >= st->main_pieces || st->cp >= st->ccpText) break;
        DWORD plen = w6_piece_len(st, st->piece);
        DWORD off = st->cp - st->pieces[st->piece].cp;
        if (off >= plen) {
            ++st->piece;
            if (st->piece >= st->main_pieces) break;
            st->cp = st->pieces[st->piece].cp;
            st->fc = st->pieces[st->piece].fc;
            w6_props(st, so, st->fc < st->pap_run.start || st->fc >= st->pap_run.end, FALSE);
            continue;
        }
        // Bytes up to the nearest end: of the piece, of either run, of the section.
        DWORD n = plen - off;
        DWORD to_pap = st->pap_run.end - st->fc, to_chp = st->chp_run.end - st->fc;
        if (st->pap_run.end > st->fc && to_pap < n) n = to_pap;
        if (st->chp_run.end > st->fc && to_chp < n) n = to_chp;
        if (st->section_end > st->cp && st->section_end - st->cp < n) n = st->section_end - st->cp;
        if (!n) n = 1;
        for (DWORD i = 0; i < n; ++i) {
            int c = VWIOGETC(r);
            if (c < 0) {
                w6_break(st, so, SOBRK_EOF);
                return -1;
            }
            ++st->cp;
            ++st->fc;
            BOOL last = st->cp >= st->ccpText || (st->cp - st->pieces[st->piece].cp >= plen &&
                                                  st->piece + 1 >= st->main_pieces);
            int step = w6_byte(st, so, c, last);
            if (step == W6_STOP) return 0;
            if (step == W6_END) return -1;
        }
        if (st->cp >= st->ccpText) break;
        BOOL section = st->cp >= st->section_end;
        if (section) w6_section_props(st, so);
        if (st->cp - st->pieces[st->piece].cp >= plen) continue;
        w6_props(st, so, section || st->fc < st->pap_run.start || st->fc >= st->pap_run.end, FALSE);
    }
    w6_break(st, so, SOBRK_EOF);
    return -1;
}

// The restart data's bin-table entries of the pages in use.
SHORT w6_tell(VWHFILE, void* state) {
    W6STATE* st = (W6STATE*)state;
    vw_tell_words((BYTE*)&st->save, st->pap_run.entry, st->chp_run.entry);
    return 0;
}

// The pages come back with the position: each read finds them from the saved position.
SHORT w6_seek_saved(VWHFILE, void* state) {
    W6STATE* st = (W6STATE*)state;
    return st->r ? 0 : -1;
}

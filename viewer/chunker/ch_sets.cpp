// The stream-output routine sets the chunker installs into the filter, and when: the routines that
// are always there, the section announcement that installs a type's routines, the text set on and
// off, the paragraph routines, the skip set of a rebuilt continuation chunk; and the break routine
// by section type, with that of sections whose chunk format this library does not build.
#include "ch_private.h"

W16EXPORT WORD _SOPUTSECTIONTYPE(WORD type, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOBAILOUT(WORD value, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOGETINFO(WORD kind, LPVOID out, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSETDATEBASE(DWORD base, WORD flag, SOUSER u1, SOUSER u2);

#define CH_RTN(f) ((FARPROC) & (f))

// The routines that are always there, from the start on.
void ch_install_always(CHSTATE* st, bool user_blocks) {
    for (WORD id = 1; id <= SO_COUNT; ++id) st->slots[id] = (FARPROC)(intptr_t)1;
    ch_setsortn(st, SO_PUTSECTIONTYPE, CH_RTN(_SOPUTSECTIONTYPE));
    ch_setsortn(st, SO_BAILOUT, CH_RTN(_SOBAILOUT));
    ch_setsortn(st, SO_GETINFO, CH_RTN(_SOGETINFO));
    if (user_blocks) {
        ch_setsortn(st, SO_USERSAVEDATA, CH_RTN(_SUUSERSAVEDATA));
        ch_setsortn(st, SO_USERRETRIEVEDATA, CH_RTN(_SUUSERRETRIEVEDATA));
    }
}

// The paragraph routines as the paragraph stands: inserting forms for the properties it has no
// token of yet, updating forms for those it has, nothing for the rest of a continuation chunk's
// first paragraph.
void ch_para_routines(CHSTATE* st) {
    if (st->bParaNoProps) {
        ch_para_routines_off(st);
        return;
    }
    ch_setsortn(st, SO_PUTPARAALIGN,
                st->offAlign < 0 ? CH_RTN(_SOPUTPARAALIGN) : CH_RTN(_SOUPDATEPARAALIGN));
    ch_setsortn(st, SO_PUTPARAINDENTS,
                st->offIndents < 0 ? CH_RTN(_SOPUTPARAINDENTS) : CH_RTN(_SOUPDATEPARAINDENTS));
    ch_setsortn(st, SO_PUTMARGINS,
                st->offMargins < 0 ? CH_RTN(_SOPUTMARGINS) : CH_RTN(_SOUPDATEPAGEMARGINS));
    ch_setsortn(st, SO_PUTPARASPACING,
                st->offSpacing < 0 ? CH_RTN(_SOPUTPARASPACING) : CH_RTN(_SOUPDATEPARASPACING));
    ch_setsortn(st, SO_STARTTABSTOPS, CH_RTN(_SOSTARTTABSTOPS));
    ch_setsortn(st, SO_PUTTABSTOP, CH_RTN(_SOPUTTABSTOP));
}

// The paragraph routines set to nothing.
void ch_para_routines_off(CHSTATE* st) {
    static const WORD ids[] = {SO_PUTPARAALIGN,   SO_PUTPARAINDENTS, SO_PUTMARGINS,
                               SO_PUTPARASPACING, SO_STARTTABSTOPS,  SO_PUTTABSTOP};
    for (WORD id : ids) ch_setsortn(st, id, nullptr);
}

// The text set on: characters, attributes, tokens, the break routine, the paragraph routines as
// the paragraph stands and the table routines as the table mode stands.
void ch_text_set_on(CHSTATE* st) {
    ch_setsortn(st, SO_PUTCHAR, CH_RTN(_SOPUTCHAR));
    ch_setsortn(st, SO_PUTCHARX, CH_RTN(_SOPUTCHARX));
    ch_setsortn(st, SO_PUTSPECIALCHARX, CH_RTN(_SOPUTSPECIALCHARX));
    ch_setsortn(st, SO_PUTSTRING, CH_RTN(_SOPUTSTRING));
    ch_setsortn(st, SO_PUTCHARATTR, CH_RTN(_SOPUTCHARATTR));
    ch_setsortn(st, SO_PUTCHARHEIGHT, CH_RTN(_SOPUTCHARHEIGHT));
    ch_setsortn(st, SO_PUTLOCALSTRING, CH_RTN(_SOPUTLOCALSTRING));
    ch_setsortn(st, SO_PUTBREAK, CH_RTN(_SOPUTBREAK));
    ch_setsortn(st, SO_ENDTABSTOPS, CH_RTN(_SOENDTABSTOPS));
    ch_setsortn(st, SO_RESERVED12, nullptr);
    ch_setsortn(st, SO_TAGBEGIN, CH_RTN(_SOTAGBEGIN));
    ch_setsortn(st, SO_TAGEND, CH_RTN(_SOTAGEND));
    ch_setsortn(st, SO_PUTCHARFONTBYID, CH_RTN(_SOPUTCHARFONTBYID));
    ch_setsortn(st, SO_PUTCHARFONTBYNAME, CH_RTN(_SOPUTCHARFONTBYNAME));
    ch_setsortn(st, SO_GOTOPOSITION, CH_RTN(_SOGOTOPOSITION));
    ch_setsortn(st, SO_DRAWLINE, CH_RTN(_SODRAWLINE));
    ch_para_routines(st);
    ch_table_routines(st);
    ch_setsortn(st, SO_PUTGRAPHICOBJECT, CH_RTN(_SOPUTGRAPHICOBJECT));
}

// The text set off: everything that writes text does nothing.
void ch_text_set_off(CHSTATE* st) {
    for (WORD id = SO_PUTCHAR; id <= SO_PUTBREAK; ++id) ch_setsortn(st, id, nullptr);
    static const WORD ids[] = {
        SO_TAGBEGIN,          SO_TAGEND,         SO_PUTSTRING,     SO_PUTCHARFONTBYID,
        SO_PUTCHARFONTBYNAME, SO_PUTPARASPACING, SO_PUTLOCALSTRING};
    for (WORD id : ids) ch_setsortn(st, id, nullptr);
    for (WORD id = SO_BEGINTABLE; id <= SO_DRAWLINE; ++id) ch_setsortn(st, id, nullptr);
}

// The skip set of a rebuilt continuation chunk: every routine that would write, count an object
// or change the table state is off, and characters, strings and breaks are only counted, so that
// the chunk starts exactly where the chunk before it stopped.
void ch_skip_set(CHSTATE* st) {
    ch_text_set_off(st);
    ch_setsortn(st, SO_PUTCHAR, CH_RTN(_SOPUTDELETEDCHAR));
    ch_setsortn(st, SO_PUTCHARX, CH_RTN(_SOPUTDELETEDCHARX));
    ch_setsortn(st, SO_PUTSPECIALCHARX, CH_RTN(_SOPUTDELETEDCHARX));
    ch_setsortn(st, SO_PUTSTRING, CH_RTN(_SOPUTDELETEDSTRING));
    ch_setsortn(st, SO_PUTBREAK, CH_RTN(_SOPUTDELETEDBREAK));
}

// The break routine of the section type, sub-documents aside.
void ch_break_routine(CHSTATE* st) {
    ch_setsortn(st, SO_PUTBREAK, CH_RTN(_SOPUTBREAK));
}

// The tag pair: collecting while building, skipping while rebuilding.
void ch_tag_routines(CHSTATE* st) {
    bool build = st->wMode & CHM_BUILD;
    ch_setsortn(st, SO_BEGINTAG, build ? CH_RTN(_SOBEGINTAG) : CH_RTN(_SOBEGINSKIPTAG));
    ch_setsortn(st, SO_ENDTAG, build ? CH_RTN(_SOENDTAG) : CH_RTN(_SOENDSKIPTAG));
}

// Announces the section type: while the section is read for the first time, installs the
// routines of the type and gives the default name. Types whose chunk format this library does not
// build yet get no chunks: their section and file ends are all that is kept of them.
W16EXPORT WORD _SOPUTSECTIONTYPE(WORD type, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    if (!(s->wFlags & CHSF_FIRSTREADING)) return 0;
    ch_setsortn(st, SO_PUTSECTIONNAME, CH_RTN(_SOPUTSECTIONNAME));
    ch_setsortn(st, SO_SETDATEBASE, CH_RTN(_SOSETDATEBASE));
    ch_setsortn(st, SO_STARTHDRINFO, CH_RTN(_SOSTARTHDRINFO));
    ch_setsortn(st, SO_ENDHDRINFO, nullptr);
    ch_setsortn(st, SO_PUTHDRENTRY, CH_RTN(_SOPUTHDRENTRY));
    ch_setsortn(st, SO_BEGINTAG, CH_RTN(_SOBEGINTAG));
    ch_setsortn(st, SO_ENDTAG, CH_RTN(_SOENDTAG));
    s->wType = type;
    if (type == SOSECT_TEXT) {
        ch_setsortn(st, SO_STARTFONTTABLE, CH_RTN(_SOSTARTFONTTABLE));
        ch_table_clear(st);
        st->bParaNoProps = FALSE;
        ch_text_set_on(st);
    } else {
        if (type == SOSECT_VECTOR) ch_vector_section_on(st);
        ch_break_routine(st);
    }
    ch_default_name(st, type);
    return 0;
}

// The filter gives up on its data.
W16EXPORT WORD _SOBAILOUT(WORD, SOUSER, SOUSER) {
    ch_bail(UTBAIL_FILTER);
}

// Kind 1: the range of columns every row must cover (text sections have none); other kinds
// write nothing.
W16EXPORT WORD _SOGETINFO(WORD kind, LPVOID out, SOUSER, SOUSER) {
    if (kind != 1) return (WORD)(kind - 1);
    WORD range[2] = {0, 0xFFFF};
    if (out) memcpy(out, range, sizeof range);
    return 0;
}

// The date base of the section.
W16EXPORT WORD _SOSETDATEBASE(DWORD base, WORD flag, SOUSER u1, SOUSER) {
    ch_st(u1)->cur->dwDateBase = base;
    ch_st(u1)->cur->wDateFlag = flag;
    return 0;
}

// The break of a section without chunks: its section and file ends are kept, nothing else.
WORD ch_none_break(CHSTATE* st, WORD kind) {
    if (kind != SOBRK_SECTION && kind != SOBRK_EOF) return 0;
    st->bStopped = TRUE;
    if (!(st->wMode & CHM_BUILD)) return 1;
    st->cur->wFlags |= CHSF_COMPLETE;
    st->bSectionEnded = TRUE;
    if (kind == SOBRK_EOF)
        st->sFileComplete = -1;
    else
        ch_add_section(st);
    return 1;
}

// The break routine: by the section type.
W16EXPORT WORD _SOPUTBREAK(WORD kind, DWORD, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    WORD type = st->cur->wType;
    if (type == SOSECT_TEXT) return ch_text_break(st, kind);
    return type == SOSECT_VECTOR ? ch_vector_break(st, kind) : ch_none_break(st, kind);
}

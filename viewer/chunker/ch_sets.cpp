// The stream-output routine sets the chunker installs into the filter, and when: the routines that
// are always there, the section announcement that installs a type's routines, the text set on and
// off, the paragraph routines, the skip set of a rebuilt continuation chunk; and the break routine
// by section type, with that of sections whose chunk format this library does not build.
#include "ch_private.h"

W16EXPORT WORD _SOPUTSECTIONTYPE(WORD type, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOBAILOUT(WORD value, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOGETINFO(WORD kind, LPVOID out, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSETDATEBASE(DWORD base, WORD flag, SOUSER u1, SOUSER u2);

// The routines that are always there, from the start on.
void ch_install_always(CHSTATE* st, bool user_blocks) {
    for (WORD id = 1; id <= SO_COUNT; ++id) st->slots[id] = (FARPROC)(intptr_t)1;
    ch_so<SO_PUTSECTIONTYPE>(st, &_SOPUTSECTIONTYPE);
    ch_so<SO_BAILOUT>(st, &_SOBAILOUT);
    ch_so<SO_GETINFO>(st, &_SOGETINFO);
    if (user_blocks) {
        ch_so<SO_USERSAVEDATA>(st, &_SUUSERSAVEDATA);
        ch_so<SO_USERRETRIEVEDATA>(st, &_SUUSERRETRIEVEDATA);
    }
}

// Offers the filter's shell the run routine for plain characters, unless KVX.INI's
// [KVXVIEWER89] CHARRUNS=0 says every character is to come in a call of its own. A shell without
// the entry goes on a call a character.
void ch_offer_char_run(CHSTATE* st) {
    FAFILE* fa = st->fa;
    if (!fa->rtns.SetCharRun || !GetPrivateProfileInt("KVXVIEWER89", "CHARRUNS", 1, "KVX.INI"))
        return;
    fa->rtns.SetCharRun(&_SOPUTCHARRUN, fa->hProc);
}

// The paragraph routines: the inserting forms, which update a property the paragraph has a token
// of already; nothing for the rest of a continuation chunk's first paragraph. A paragraph start
// finds them installed and changes no slot.
void ch_para_routines(CHSTATE* st) {
    if (st->bParaNoProps) {
        ch_para_routines_off(st);
        return;
    }
    ch_so<SO_PUTPARAALIGN>(st, &_SOPUTPARAALIGN);
    ch_so<SO_PUTPARAINDENTS>(st, &_SOPUTPARAINDENTS);
    ch_so<SO_PUTMARGINS>(st, &_SOPUTMARGINS);
    ch_so<SO_PUTPARASPACING>(st, &_SOPUTPARASPACING);
    ch_so<SO_STARTTABSTOPS>(st, &_SOSTARTTABSTOPS);
    ch_so<SO_PUTTABSTOP>(st, &_SOPUTTABSTOP);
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
    ch_so<SO_PUTCHAR>(st, &_SOPUTCHAR);
    ch_so<SO_PUTCHARX>(st, &_SOPUTCHARX);
    ch_so<SO_PUTSPECIALCHARX>(st, &_SOPUTSPECIALCHARX);
    ch_so<SO_PUTSTRING>(st, &_SOPUTSTRING);
    ch_so<SO_PUTCHARATTR>(st, &_SOPUTCHARATTR);
    ch_so<SO_PUTCHARHEIGHT>(st, &_SOPUTCHARHEIGHT);
    ch_so<SO_PUTLOCALSTRING>(st, &_SOPUTLOCALSTRING);
    ch_so<SO_PUTBREAK>(st, &_SOPUTBREAK);
    ch_so<SO_ENDTABSTOPS>(st, &_SOENDTABSTOPS);
    ch_setsortn(st, SO_RESERVED12, nullptr);
    ch_so<SO_TAGBEGIN>(st, &_SOTAGBEGIN);
    ch_so<SO_TAGEND>(st, &_SOTAGEND);
    ch_so<SO_PUTCHARFONTBYID>(st, &_SOPUTCHARFONTBYID);
    ch_so<SO_PUTCHARFONTBYNAME>(st, &_SOPUTCHARFONTBYNAME);
    ch_so<SO_GOTOPOSITION>(st, &_SOGOTOPOSITION);
    ch_so<SO_DRAWLINE>(st, &_SODRAWLINE);
    ch_para_routines(st);
    ch_table_routines(st);
    ch_so<SO_PUTGRAPHICOBJECT>(st, &_SOPUTGRAPHICOBJECT);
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
    ch_so<SO_PUTCHAR>(st, &_SOPUTDELETEDCHAR);
    ch_so<SO_PUTCHARX>(st, &_SOPUTDELETEDCHARX);
    ch_so<SO_PUTSPECIALCHARX>(st, &_SOPUTDELETEDCHARX);
    ch_so<SO_PUTSTRING>(st, &_SOPUTDELETEDSTRING);
    ch_so<SO_PUTBREAK>(st, &_SOPUTDELETEDBREAK);
}

// The break routine of the section type, sub-documents aside.
void ch_break_routine(CHSTATE* st) {
    ch_so<SO_PUTBREAK>(st, &_SOPUTBREAK);
}

// The tag pair: collecting while building, skipping while rebuilding.
void ch_tag_routines(CHSTATE* st) {
    bool build = st->wMode & CHM_BUILD;
    ch_so<SO_BEGINTAG>(st, build ? &_SOBEGINTAG : &_SOBEGINSKIPTAG);
    ch_so<SO_ENDTAG>(st, build ? &_SOENDTAG : &_SOENDSKIPTAG);
}

// Announces the section type: while the section is read for the first time, installs the
// routines of the type and gives the default name. Types whose chunk format this library does not
// build yet (neither text nor archive) get no chunks: their section and file ends are all that is
// kept of them.
W16EXPORT WORD _SOPUTSECTIONTYPE(WORD type, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    if (!(s->wFlags & CHSF_FIRSTREADING)) return 0;
    ch_so<SO_PUTSECTIONNAME>(st, &_SOPUTSECTIONNAME);
    ch_so<SO_SETDATEBASE>(st, &_SOSETDATEBASE);
    ch_so<SO_STARTHDRINFO>(st, &_SOSTARTHDRINFO);
    ch_setsortn(st, SO_ENDHDRINFO, nullptr);
    ch_so<SO_PUTHDRENTRY>(st, &_SOPUTHDRENTRY);
    ch_so<SO_BEGINTAG>(st, &_SOBEGINTAG);
    ch_so<SO_ENDTAG>(st, &_SOENDTAG);
    s->wType = type;
    if (type == SOSECT_TEXT) {
        ch_so<SO_STARTFONTTABLE>(st, &_SOSTARTFONTTABLE);
        ch_table_clear(st);
        st->bParaNoProps = FALSE;
        ch_text_set_on(st);
    } else if (type == SOSECT_BITMAP) {
        ch_bitmap_routines(st);
    } else {
        if (ch_is_cell_type(type)) ch_cell_section_on(st, type);
        if (type == SOSECT_ARCHIVE) ch_so<SO_PUTARCHIVEFIELD>(st, &_SOPUTARCHIVEFIELD);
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
    switch (st->cur->wType) {
    case SOSECT_TEXT: return ch_text_break(st, kind);
    case SOSECT_ARCHIVE: return ch_arc_break(st, kind);
    case SOSECT_BITMAP: return ch_bitmap_break(st, kind);
    case SOSECT_VECTOR: return ch_vector_break(st, kind);
    case SOSECT_SPREADSHEET:
    case SOSECT_DATABASE: return ch_cell_break(st, kind);
    default: return ch_none_break(st, kind);
    }
}

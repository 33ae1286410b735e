// Side data of sections: the character map, section names, the font table, the header
// information block with the header tags that feed it, typed tags and the list of items
// collected from them.
#include "ch_private.h"
#include <kvchmac.h>
#include <kvlocal.h>
#include <w16/keyboard.h>

W16EXPORT WORD _SOPUTFONTTABLEENTRY(DWORD id, WORD family, LPCSTR name, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOENDFONTTABLE(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDPCHAR(WORD ch, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDPCHARX(WORD ch, WORD flags, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDPSPECIALCHARX(WORD type, WORD flags, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDPBREAK(WORD kind, DWORD ignored, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SODUMMYBREAK(WORD kind, DWORD ignored, SOUSER u1, SOUSER u2);

namespace {

constexpr WORD k_fonts_step = 10;
constexpr WORD k_hdr_step = 512;
constexpr DWORD k_list_max = 0x100000;

// EBCDIC bytes 64 to 255 in Windows ANSI (bytes 0 to 63 have none).
const BYTE k_ebcdic[192] = {
    0x20, 0x20, 0xE2, 0xE4, 0xE0, 0xE1, 0xE3, 0xE5, 0xE7, 0xF1, 0x5B, 0x2E, 0x3C, 0x28, 0x2B, 0x21,
    0x26, 0xE9, 0xEA, 0xEB, 0xE8, 0xED, 0xEE, 0xEF, 0xEC, 0xDF, 0x5D, 0x24, 0x2A, 0x29, 0x3B, 0x5E,
    0x2D, 0x2F, 0xC2, 0xC4, 0xC0, 0xC1, 0xC3, 0xC5, 0xC7, 0xD1, 0x7C, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,
    0xF8, 0xC9, 0xCA, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,
    0xD8, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0xAB, 0xBB, 0xF0, 0xFD, 0xFE, 0xB1,
    0xB0, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0xAA, 0xBA, 0xE6, 0xB8, 0xC6, 0xA4,
    0xB5, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xA1, 0xBF, 0xD0, 0xDD, 0xFE, 0xAE,
    0xA2, 0xA3, 0xA5, 0x01, 0x01, 0xA7, 0xB6, 0xBC, 0xBD, 0xBE, 0xAC, 0x7C, 0xAF, 0xA8, 0xB4, 0x3D,
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x2D, 0xF4, 0xF6, 0xF2, 0xF3, 0xF5,
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x01, 0xFB, 0xFC, 0xF9, 0xFA, 0xFF,
    0x5C, 0x20, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xB2, 0xD4, 0xD6, 0xD2, 0xD3, 0xD5,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xB3, 0xDB, 0xDC, 0xD9, 0xDA, 0x01};

// Appends bytes to the section's header-information block, growing it by 512 at a time; false
// when the block cannot grow (its size is a word).
bool ch_hdr_append(CHSTATE* st, const void* b, WORD n) {
    CHSECTION* s = st->cur;
    DWORD need = (DWORD)s->wHdrUsed + n;
    if (need > 0xFFFF) return false;
    DWORD size = s->hHdrInfo ? GlobalSize(s->hHdrInfo) : 0;
    if (need > size) {
        DWORD want = size + ((need - size + k_hdr_step - 1) / k_hdr_step) * k_hdr_step;
        HGLOBAL h = s->hHdrInfo ? GlobalReAlloc(s->hHdrInfo, want, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                : GlobalAlloc(GHND, want);
        if (!h) return false;
        s->hHdrInfo = h;
    }
    BYTE* p = (BYTE*)GlobalLock(s->hHdrInfo);
    memcpy(p + s->wHdrUsed, b, n);
    GlobalUnlock(s->hHdrInfo);
    s->wHdrUsed = (WORD)need;
    return true;
}

// A mapped character appended to the header block, escaped as in text.
void ch_hdr_char(CHSTATE* st, BYTE m, WORD flags, bool plain) {
    if (plain && m >= 2) {
        ch_hdr_append(st, &m, 1);
        return;
    }
    BYTE t[4];
    ch_char_escape(t, m, flags);
    ch_hdr_append(st, t, 4);
}

// True for the tag types that mark text in the chunk.
bool ch_tag_marks(DWORD type) {
    return type >= SOTAG_MARK && type <= SOTAG_LISTITEM;
}

// Writes FF 19 or FF 1A with the tag's type and id.
void ch_tag_token(CHSTATE* st, BYTE code, DWORD type, DWORD id) {
    if (!ch_room(st, 10)) return;
    BYTE t[10] = {0xFF, code};
    kv_put32(t + CHTOK_DATA + CHTAG_TYPE, type);
    kv_put32(t + CHTOK_DATA + CHTAG_ID, id);
    ch_put_bytes(st, t, 10);
}

// Collects a list item from a tag's data: the first item fixes the element size.
void ch_list_collect(CHSTATE* st, DWORD id, LPCVOID data) {
    if (!data || id < st->dwListCount) return;
    DWORD elem = st->dwListElem;
    if (!elem) elem = kv_get32((const BYTE*)data);
    if (elem < 4 || elem > CHLIST_ITEMMAX || (id + 1) > k_list_max / elem) return;
    if (id + 1 > st->dwListCapacity) {
        DWORD bytes = (id + 1) * elem;
        HGLOBAL h = st->hList ? GlobalReAlloc(st->hList, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                              : GlobalAlloc(GHND, bytes);
        if (!h) ch_bail(UTBAIL_NOMEMORY);
        st->hList = h;
        st->dwListCapacity = id + 1;
    }
    st->dwListElem = elem;
    BYTE* p = (BYTE*)GlobalLock(st->hList);
    memcpy(p + id * elem, data, elem);
    GlobalUnlock(st->hList);
    st->dwListCount = id + 1;
}

// Gives the text routines back after a header tag.
void ch_hdr_tag_done(CHSTATE* st) {
    st->bInHdrTag = FALSE;
    bool text = st->cur->wType == SOSECT_TEXT;
    if (!text) {
        ch_break_routine(st);
        return;
    }
    // A rebuilt chunk that is still skipping goes on counting its breaks as skipped ones (inside
    // a sub-document, through the sub-document's routine, which returns to the skip).
    if (st->wMode & CHM_SKIP) {
        ch_skip_set(st);
        if (st->wSubdocDepth) ch_so<SO_PUTBREAK>(st, &_SOSUBDOCPUTBREAK);
        return;
    }
    if (st->wSubdocDepth || st->bClosed)
        for (WORD id = SO_PUTCHAR; id <= SO_PUTSPECIALCHARX; ++id) ch_setsortn(st, id, nullptr);
    else
        ch_text_set_on(st);
    ch_so<SO_PUTBREAK>(st, st->wSubdocDepth ? &_SOSUBDOCPUTBREAK : &_SOPUTBREAK);
}

} // namespace

// Makes the character map from the filter's character set, once for each set: every chunk start
// asks for it. Unicode text reaches the chunker already in Windows ANSI (the filter converts it),
// so it maps to itself like ANSI; no byte ever maps to 0xFF, and 0 and 1 keep their own meaning.
void ch_build_charmap(CHSTATE* st) {
    st->dwTagCount = 0xFFFFFFFF;
    if (st->bMapBuilt && st->wMapCharset == st->fa->wCharset) return;
    st->bMapBuilt = TRUE;
    st->bRunMapBuilt = FALSE;
    st->wMapCharset = st->fa->wCharset;
    BYTE* m = st->charmap;
    for (int i = 0; i < 256; ++i) m[i] = (BYTE)i;
    switch (st->fa->wCharset) {
    case VWCHARSET_MAC:
        for (int i = 0; i < 32; ++i) m[i] = 1;
        m[127] = 1;
        memcpy(m + 128, kvch_mac_ansi, 128);
        break;
    case VWCHARSET_ANSI:
    case 5:
    case VWCHARSET_UNICODE: break;
    case VWCHARSET_EBCDIC:
        memset(m, 1, 64);
        memcpy(m + 64, k_ebcdic, 192);
        break;
    default: OemToAnsiBuff((LPCSTR)m, (LPSTR)m, 256); break;
    }
    for (int i = 0; i < 256; ++i) m[i] = m[i] == 0 ? 1 : m[i] == 0xFF ? 0 : m[i];
    st->bMapAsciiSame = TRUE;
    for (int i = 0x20; i <= 0x7E; ++i)
        if (m[i] != i) st->bMapAsciiSame = FALSE;
}

// The default name of a new section: the localized word and the type's running number.
void ch_default_name(CHSTATE* st, WORD type) {
    WORD string = 0, counter = 0;
    switch (type) {
    case SOSECT_TEXT: string = 12001, counter = 0; break;
    case SOSECT_SPREADSHEET: string = 12002, counter = 1; break;
    case SOSECT_DATABASE: string = 12004, counter = 2; break;
    case SOSECT_VECTOR: string = 12003, counter = 3; break;
    case SOSECT_BITMAP: counter = 3; break;
    default: return;
    }
    char word[17] = "Image ";
    if (string && LOGETSTRING(LOSTRING(LOTABLE_OWN, string), word, sizeof word, 0) != LOERR_OK)
        return;
    word[16] = 0;
    wsprintf(st->cur->szName, "%s%u", word, (unsigned)++st->wNameCounters[counter]);
}

// Frees a section's side blocks.
void ch_side_free(CHSECTION* s) {
    HGLOBAL* hs[] = {&s->hHdrInfo,    &s->hFonts,   &s->hRowFormats,
                     &s->hTableIndex, &s->hObjects, &s->hCellInfo, &s->hPalette};
    for (HGLOBAL* h : hs) {
        if (*h) GlobalFree(*h);
        *h = 0;
    }
}

// Frees the tag list.
void ch_list_free(CHSTATE* st) {
    if (st->hList) GlobalFree(st->hList);
    st->hList = 0;
    st->dwListCount = st->dwListCapacity = st->dwListElem = 0;
}

// Names the current section: at most 39 characters, through the map.
W16EXPORT WORD _SOPUTSECTIONNAME(LPCSTR name, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    const BYTE* n = (const BYTE*)name;
    int i = 0;
    for (; n && i < 39 && n[i]; ++i) {
        st->cur->szName[i] = (char)ch_plain_char(st, n[i]);
    }
    st->cur->szName[i] = 0;
    return 0;
}

// Starts the section's font table afresh.
W16EXPORT WORD _SOSTARTFONTTABLE(SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    ch_setsortn(st, SO_STARTFONTTABLE, nullptr);
    ch_so<SO_PUTFONTTABLEENTRY>(st, &_SOPUTFONTTABLEENTRY);
    ch_so<SO_ENDFONTTABLE>(st, &_SOENDFONTTABLE);
    if (s->hFonts) GlobalFree(s->hFonts);
    s->wFontCount = 0;
    s->hFonts = GlobalAlloc(GHND, k_fonts_step * sizeof(CHFONTENTRY));
    return 0;
}

// Adds an entry to the font table; an entry that finds no room is dropped.
W16EXPORT WORD _SOPUTFONTTABLEENTRY(DWORD id, WORD family, LPCSTR name, SOUSER u1, SOUSER) {
    CHSECTION* s = ch_st(u1)->cur;
    if (!s->hFonts || s->wFontCount == 0xFFFF) return 0;
    if (s->wFontCount && s->wFontCount % k_fonts_step == 0) {
        HGLOBAL h = GlobalReAlloc(s->hFonts, (s->wFontCount + k_fonts_step) * sizeof(CHFONTENTRY),
                                  GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!h) return 0;
        s->hFonts = h;
    }
    CHFONTENTRY* t = (CHFONTENTRY*)GlobalLock(s->hFonts);
    CHFONTENTRY* e = &t[s->wFontCount++];
    memset(e, 0, sizeof *e);
    e->dwId = id;
    e->wFamily = family;
    if (name) lstrcpyn(e->szName, name, sizeof e->szName);
    GlobalUnlock(s->hFonts);
    return 0;
}

// Ends the font table.
W16EXPORT WORD _SOENDFONTTABLE(SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    ch_so<SO_STARTFONTTABLE>(st, &_SOSTARTFONTTABLE);
    ch_setsortn(st, SO_PUTFONTTABLEENTRY, nullptr);
    ch_setsortn(st, SO_ENDFONTTABLE, nullptr);
    return 0;
}

// A font change by name: the name's id in the font table, added when it is new.
W16EXPORT WORD _SOPUTCHARFONTBYNAME(WORD family, LPCSTR name, SOUSER u1, SOUSER u2) {
    CHSTATE* st = ch_st(u1);
    CHSECTION* s = st->cur;
    if (!s->hFonts) {
        s->wFontCount = 0;
        s->hFonts = GlobalAlloc(GHND, k_fonts_step * sizeof(CHFONTENTRY));
        if (!s->hFonts) return 0;
    }
    char key[40] = {};
    if (name) lstrcpyn(key, name, sizeof key);
    CHFONTENTRY* t = (CHFONTENTRY*)GlobalLock(s->hFonts);
    DWORD id = 0;
    bool found = false;
    for (WORD i = 0; i < s->wFontCount && !found; ++i)
        if (lstrcmp(t[i].szName, key) == 0) id = t[i].dwId, found = true;
    if (!found) {
        id = 0x40000000u + s->wFontCount;
        for (bool clash = true; clash;) {
            clash = false;
            for (WORD i = 0; i < s->wFontCount; ++i)
                if (t[i].dwId == id) clash = true;
            if (clash) ++id;
        }
    }
    GlobalUnlock(s->hFonts);
    if (!found) _SOPUTFONTTABLEENTRY(id, family, key, u1, u2);
    BYTE tk[6] = {0xFF, SOTOK_FONTID};
    kv_put32(tk + CHTOK_DATA, id);
    if (ch_room(st, 6)) ch_put_bytes(st, tk, 6);
    return 0;
}

// Empties the header-information block.
W16EXPORT WORD _SOSTARTHDRINFO(SOUSER u1, SOUSER) {
    CHSECTION* s = ch_st(u1)->cur;
    if (s->hHdrInfo) GlobalFree(s->hHdrInfo);
    s->hHdrInfo = 0;
    s->wHdrCount = 0;
    s->wHdrUsed = 0;
    return 0;
}

// A property entry: id, name length, value length, name, value.
W16EXPORT WORD _SOPUTHDRENTRY(LPCSTR name, LPCSTR value, WORD id, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    WORD n = name ? (WORD)lstrlen(name) : 0, v = value ? (WORD)lstrlen(value) : 0;
    if ((DWORD)n + v + 6 > 0xFFFF) return 0;
    WORD head[3] = {id, n, v};
    WORD used = st->cur->wHdrUsed;
    if (ch_hdr_append(st, head, 6) && (!n || ch_hdr_append(st, name, n)) &&
        (!v || ch_hdr_append(st, value, v)))
        ++st->cur->wHdrCount;
    else
        st->cur->wHdrUsed = used;
    return 0;
}

// A typed tag begins (building): a header tag sends its text to the header block, the marking
// types write their token, and type 4098 collects its data as a list item.
W16EXPORT WORD _SOBEGINTAG(DWORD type, DWORD id, LPCVOID data, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (type == SOTAG_HEADER) {
        if (st->dwCount != st->dwTagCount) st->dwTagCount = st->dwCount, st->wTagOrd = 0;
        WORD ord = st->wTagOrd++;
        st->bHdrCollect = st->dwCount > st->dwHdrHighCount ||
                          (st->dwCount == st->dwHdrHighCount && ord >= st->wHdrHighOrd) ||
                          (st->dwHdrHighCount == 0 && st->wHdrHighOrd == 0);
        if (st->bHdrCollect) {
            st->dwHdrHighCount = st->dwCount;
            st->wHdrHighOrd = (WORD)(ord + 1);
            DWORD first = 0;
            if (data) memcpy(&first, data, 4);
            ch_hdr_append(st, &first, 4);
        }
        st->bInHdrTag = TRUE;
        if (st->cur->wType == SOSECT_TEXT) ch_text_set_off(st);
        ch_so<SO_PUTCHAR>(st, &_SOPUTDPCHAR);
        ch_so<SO_PUTCHARX>(st, &_SOPUTDPCHARX);
        ch_so<SO_PUTSPECIALCHARX>(st, &_SOPUTDPSPECIALCHARX);
        ch_so<SO_PUTBREAK>(st, &_SOPUTDPBREAK);
        return 0;
    }
    if (!ch_tag_marks(type)) return 1;
    if (st->wMode & CHM_SKIP) return 0;
    ch_tag_token(st, SOTOK_BEGINTAG, type, id);
    if (type == SOTAG_LISTITEM && (st->wMode & CHM_BUILD)) ch_list_collect(st, id, data);
    return 0;
}

// A typed tag ends (building).
W16EXPORT WORD _SOENDTAG(DWORD type, DWORD id, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (type == SOTAG_HEADER) {
        if (!st->bInHdrTag) return 0;
        if (st->bHdrCollect) {
            BYTE t[3] = {0xFF, SOTOK_BREAK, CHHDR_TAGEND};
            ch_hdr_append(st, t, 3);
            ++st->cur->wHdrCount;
        }
        st->bHdrCollect = FALSE;
        ch_hdr_tag_done(st);
        return 0;
    }
    if (!ch_tag_marks(type)) return 1;
    if (!(st->wMode & CHM_SKIP)) ch_tag_token(st, SOTOK_ENDTAG, type, id);
    return 0;
}

// A typed tag begins while rebuilding: a header tag's text is dropped (it was collected when the
// chunk was built); the marking types write their token as they did then, collecting nothing.
W16EXPORT WORD _SOBEGINSKIPTAG(DWORD type, DWORD id, LPCVOID, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (type == SOTAG_HEADER) {
        st->bInHdrTag = TRUE;
        st->bHdrCollect = FALSE;
        ch_text_set_off(st);
        ch_so<SO_PUTBREAK>(st, &_SODUMMYBREAK);
        return 0;
    }
    if (!ch_tag_marks(type)) return 1;
    if (!(st->wMode & CHM_SKIP)) ch_tag_token(st, SOTOK_BEGINTAG, type, id);
    return 0;
}

// A typed tag ends while rebuilding.
W16EXPORT WORD _SOENDSKIPTAG(DWORD type, DWORD id, SOUSER u1, SOUSER u2) {
    CHSTATE* st = ch_st(u1);
    if (type == SOTAG_HEADER) {
        if (st->bInHdrTag) ch_hdr_tag_done(st);
        return 0;
    }
    return _SOENDTAG(type, id, u1, u2);
}

// A character of a header tag.
W16EXPORT WORD _SOPUTDPCHAR(WORD ch, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if ((ch & 0xFF) == 0 || !st->bHdrCollect) return 0;
    ch_hdr_char(st, st->charmap[ch & 0xFF], 1, true);
    return 0;
}

W16EXPORT WORD _SOPUTDPCHARX(WORD ch, WORD flags, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->bHdrCollect) ch_hdr_char(st, st->charmap[ch & 0xFF], flags, false);
    return 0;
}

W16EXPORT WORD _SOPUTDPSPECIALCHARX(WORD type, WORD flags, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE t[4] = {0xFF, SOTOK_SPECIALCHAR, (BYTE)flags, (BYTE)type};
    if (st->bHdrCollect) ch_hdr_append(st, t, 4);
    return 0;
}

// A break inside a header tag: a paragraph end is kept, nothing else.
W16EXPORT WORD _SOPUTDPBREAK(WORD kind, DWORD, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE t[3] = {0xFF, SOTOK_BREAK, SOBRK_PARA};
    if (kind == SOBRK_PARA && st->bHdrCollect) ch_hdr_append(st, t, 3);
    return 0;
}

// A break that writes nothing and answers 0.
W16EXPORT WORD _SODUMMYBREAK(WORD, DWORD, SOUSER, SOUSER) {
    return 0;
}

// Copies item n of the list collected from tags of type 4098; -1 for another list type, no list,
// or an item the list does not hold.
W16EXPORT LONG _CHGETLISTITEM(HGLOBAL hFile, DWORD type, DWORD index, LPVOID dst) {
    FAFILE* fa = hFile ? (FAFILE*)GlobalLock(hFile) : nullptr;
    if (!fa) return -1;
    CHSTATE* st = fa->hChState ? (CHSTATE*)GlobalLock(fa->hChState) : nullptr;
    LONG r = -1;
    if (st && type == SOTAG_LISTITEM && st->hList && index < st->dwListCount && dst) {
        BYTE* p = (BYTE*)GlobalLock(st->hList);
        memcpy(dst, p + index * st->dwListElem, st->dwListElem);
        GlobalUnlock(st->hList);
        r = 0;
    }
    if (st) GlobalUnlock(fa->hChState);
    GlobalUnlock(hFile);
    return r;
}

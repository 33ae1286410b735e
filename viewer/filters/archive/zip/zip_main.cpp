// KS89ZIP, the ZIP archive filter: its constants and id table, the open that recognises an
// archive (or the archive inside a self-extracting program) and finds its central directory, the
// one archive section, and the listing of one entry of fields per member.
#include "zip_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1802, VWCLASS_ARCHIVE, "PKZip"},
    {1803, VWCLASS_ARCHIVE, "Self-Extracting PKZip File"},
};

// Steps of a walk over bytes that are no record, after which the walk gives up: a walk through
// a member's data by a header's zero sizes takes a step of a few bytes each time.
constexpr DWORD k_most_strays = 65536;
// How far back from the file's end the end record may begin: its size and the longest comment.
constexpr DWORD k_end_reach = ZIPEND_SIZE + 0xFFFF;

// The method index and flag bits of a central entry (flag bit i set = flag character i 'T').
void zip_method(const BYTE* cen, WORD* index, WORD* flags) {
    WORD m = kv_get16(cen + ZIPCEN_METHOD);
    *flags = 0;
    if (m == ZIPM_STORED)
        *index = SOARCM_STORED;
    else if (m == ZIPM_SHRUNK)
        *index = SOARCM_SHRUNK;
    else if (m >= ZIPM_REDUCED1 && m <= ZIPM_REDUCED4)
        *index = SOARCM_REDUCED;
    else if (m == ZIPM_IMPLODED)
        *index = SOARCM_IMPLODED;
    else if (m == ZIPM_TOKENIZED)
        *index = SOARCM_TOKENIZED, *flags = 1 << SOARCF_NOSAVE | 1 << SOARCF_UNSUPPORTED;
    else if (m == ZIPM_DEFLATED)
        *index = SOARCM_DEFLATED;
    else
        *index = SOARCM_UNKNOWN, *flags = 1 << SOARCF_NOSAVE | 1 << SOARCF_UNRECOGNIZED;
    if (kv_get16(cen + ZIPCEN_FLAGS) & ZIPF_ENCRYPTED)
        *flags |= 1 << SOARCF_NOSAVE | 1 << SOARCF_ENCRYPTED;
}

// The signature read at a position; 0 when fewer than four bytes are there.
DWORD zip_sig_at(ZIPSTATE* st, DWORD at) {
    BYTE b[4];
    return zip_read_at(st, at, b, 4) == 4 ? kv_get32(b) : 0;
}

// Walks the central directory from its first entry (read into st->central at `at`) to the end
// record; true with the end record's body position kept. Four bytes that begin no record are
// passed by the last entry's own lengths.
bool zip_walk_directory(ZIPSTATE* st, DWORD at) {
    DWORD strays = 0;
    unsigned long long next = zip_next_entry(st, at);
    for (;;) {
        if (next > 0xFFFFFFFFull) return false;
        DWORD sig = zip_sig_at(st, (DWORD)next);
        if (sig == ZIPSIG_CENTRAL) {
            if (zip_read_at(st, (DWORD)next, st->central, ZIPCEN_SIZE) != ZIPCEN_SIZE)
                return false;
            next = zip_next_entry(st, (DWORD)next);
        } else if (sig == ZIPSIG_END) {
            st->save.end = (DWORD)next + 4;
            return true;
        } else if (!sig || ++strays > k_most_strays) {
            return false;
        } else {
            next += 4 + zip_next_entry(st, 0) - ZIPCEN_SIZE;
        }
    }
}

// The bytes a local header (in st->local) and its member take together after its fixed part.
DWORD zip_local_lengths(const ZIPSTATE* st) {
    return kv_get16(st->local + ZIPLOC_NAMELEN) + kv_get16(st->local + ZIPLOC_EXTRALEN) +
           kv_get32(st->local + ZIPLOC_PACKED);
}

// Walks the local headers from the first one (read into st->local at `at`) to the central
// directory, and that to the end record; true when both are found. Four bytes that begin no
// record are passed by the last header's lengths, as a header whose sizes follow its data (in a
// descriptor) leaves the walk to step through the data.
bool zip_walk_local(ZIPSTATE* st, DWORD at) {
    DWORD strays = 0;
    unsigned long long next = (unsigned long long)at + ZIPLOC_SIZE + zip_local_lengths(st);
    for (;;) {
        if (next > 0xFFFFFFFFull) return false;
        DWORD sig = zip_sig_at(st, (DWORD)next);
        if (sig == ZIPSIG_LOCAL) {
            if (zip_read_at(st, (DWORD)next, st->local, ZIPLOC_SIZE) != ZIPLOC_SIZE) return false;
            next += ZIPLOC_SIZE + zip_local_lengths(st);
        } else if (sig == ZIPSIG_CENTRAL) {
            if (zip_read_at(st, (DWORD)next, st->central, ZIPCEN_SIZE) != ZIPCEN_SIZE)
                return false;
            st->dir_start = (DWORD)next;
            return zip_walk_directory(st, (DWORD)next);
        } else if (!sig || ++strays > k_most_strays) {
            return false;
        } else {
            next += 4 + zip_local_lengths(st);
        }
    }
}

bool zip_read_tail(ZIPSTATE* st, DWORD from, BYTE* buf, DWORD want);
bool zip_end_in(ZIPSTATE* st, const BYTE* tail, DWORD from, DWORD want);

// Finds the end record from the end of the file and the directory from its offset (or, in an
// archive whose offsets count from its own start, from the directory's size), as for archives
// whose local headers leave their sizes to data descriptors. True with both kept.
bool zip_find_from_end(ZIPSTATE* st) {
    if (VWIOSEEK(st->io, IOSEEK_END, 0) != 0) return false;
    DWORD size = VWIOTELL(st->io);
    if (size == 0xFFFFFFFF || size < ZIPEND_SIZE) return false;
    DWORD from = size > k_end_reach ? size - k_end_reach : 0;
    DWORD want = size - from;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, want);
    BYTE* tail = h ? (BYTE*)GlobalLock(h) : nullptr;
    bool found = tail && zip_read_tail(st, from, tail, want) && zip_end_in(st, tail, from, want);
    if (h) {
        GlobalUnlock(h);
        GlobalFree(h);
    }
    return found;
}

// Reads want bytes from a position into buf; false when they are not all there.
bool zip_read_tail(ZIPSTATE* st, DWORD from, BYTE* buf, DWORD want) {
    WORD got = 0;
    if (VWIOSEEK(st->io, IOSEEK_SET, (LONG)from) != 0) return false;
    for (DWORD have = 0; have < want; have += got) {
        WORD chunk = (WORD)(want - have > 0x8000 ? 0x8000 : want - have);
        if (VWIOREAD(st->io, buf + have, chunk, &got) != 0 || got == 0) return false;
    }
    return true;
}

// The last end record in the file's last bytes (those from `from`) whose comment ends inside the
// file, and the directory it leads to; true with both kept.
bool zip_end_in(ZIPSTATE* st, const BYTE* tail, DWORD from, DWORD want) {
    for (DWORD i = want - ZIPEND_SIZE + 1; i-- > 0;) {
        const BYTE* e = tail + i;
        if (kv_get32(e) != ZIPSIG_END || i + ZIPEND_SIZE + kv_get16(e + ZIPEND_COMMENTLEN) > want)
            continue;
        DWORD end_at = from + i;
        DWORD dir = kv_get32(e + ZIPEND_DIROFFSET), dir_size = kv_get32(e + ZIPEND_DIRSIZE);
        DWORD tries[2] = {dir, dir_size <= end_at ? end_at - dir_size : 0xFFFFFFFF};
        for (DWORD at : tries) {
            DWORD sig = at < end_at ? zip_sig_at(st, at) : at == end_at ? ZIPSIG_END : 0;
            if (sig != ZIPSIG_CENTRAL && sig != ZIPSIG_END) continue;
            st->dir_start = at;
            st->save.end = end_at + 4;
            return true;
        }
        return false;
    }
    return false;
}

// Recognises the archive and finds its central directory.
SHORT zip_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    ZIPSTATE* st = (ZIPSTATE*)state;
    memset(st, 0, sizeof *st);
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!r) return VWERR_FAIL;
    st->io = r->io;
    const VWIDENTRY& row = k_ids[id == 1803 ? 1 : 0];
    if (info) {
        info->wClass = VWCLASS_ARCHIVE;
        info->wCharset = VWCHARSET_PC;
        lstrcpyn(info->szName, row.szName, VWFILTERNAME_SIZE);
    }
    DWORD first = 0xFFFFFFFF;
    if (id == 1803) {
        for (DWORD at : ZIP_SFX_OFFSETS) {
            if (zip_read_at(st, at, st->local, ZIPLOC_SIZE) == ZIPLOC_SIZE &&
                kv_get32(st->local) == ZIPSIG_LOCAL) {
                first = at;
                break;
            }
        }
    } else {
        DWORD at = zip_sig_at(st, 0) == ZIPSIG_SPANNED ? 4 : 0;
        st->spanned = at != 0;
        if (zip_read_at(st, at, st->local, ZIPLOC_SIZE) == ZIPLOC_SIZE &&
            kv_get32(st->local) == ZIPSIG_LOCAL)
            first = at;
    }
    if (first == 0xFFFFFFFF) return VWERR_BADFORMAT;
    if (!zip_walk_local(st, first) && !zip_find_from_end(st))
        return st->spanned ? VWERR_VERSION : VWERR_BADFORMAT;
    st->save.next = st->dir_start;
    return VWERR_OK;
}

// The one archive section, named "Archive Section". The end record is read, but its entry count
// and the archive's comment are not sent on: the header information stays empty.
SHORT zip_section(VWHFILE, void* state) {
    ZIPSTATE* st = (ZIPSTATE*)state;
    VWSOBLOCK* so = vw_so(state);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_ARCHIVE);
    so_call<SO_PUTSECTIONNAME>(so, "Archive Section");
    HGLOBAL scratch = GlobalAlloc(GMEM_MOVEABLE, 256);
    if (!scratch) return 0;
    zip_read_at(st, st->save.end, st->end, sizeof st->end);
    so_call<SO_STARTHDRINFO>(so);
    so_call<SO_ENDHDRINFO>(so);
    st->save.next = st->dir_start;
    GlobalFree(scratch);
    return 0;
}

// Sends a field whose value is a number's decimal text with its zero.
void zip_decimal_field(VWSOBLOCK* so, WORD id, DWORD v) {
    char buf[12];
    WORD n = so_fmt_dword(buf, v);
    so_call<SO_PUTARCHIVEFIELD>(so, id, n, buf);
}

// Sends the fields of one listed member after its name and path, and its entry end; answers the
// break's answer.
WORD zip_member_fields(ZIPSTATE* st, VWSOBLOCK* so, const char* comment, WORD comment_len) {
    const BYTE* c = st->central;
    WORD index = 0, flags = 0;
    zip_method(c, &index, &flags);
    BYTE w[4];
    so_call<SO_PUTARCHIVEFIELD>(so, SOARC_COMMENT, comment_len, comment);
    kv_put16(w, index);
    so_call<SO_PUTARCHIVEFIELD>(so, SOARC_METHOD, 2, w);
    so_call<SO_PUTARCHIVEFIELD>(so, SOARC_SIZE, 4, c + ZIPCEN_SIZE_);
    so_call<SO_PUTARCHIVEFIELD>(so, SOARC_MADEBY, 2, c + ZIPCEN_MADEBY);
    zip_decimal_field(so, SOARC_CRC, kv_get32(c + ZIPCEN_CRC));
    zip_decimal_field(so, SOARC_PACKED, kv_get32(c + ZIPCEN_PACKED));
    so_call<SO_PUTARCHIVEFIELD>(so, SOARC_DATE, 2, c + ZIPCEN_DATE);
    so_call<SO_PUTARCHIVEFIELD>(so, SOARC_TIME, 2, c + ZIPCEN_TIME);
    char f[SOARC_FLAGCOUNT];
    for (int i = 0; i < SOARC_FLAGCOUNT; ++i)
        f[i] = (flags >> i) & 1 ? SOARC_FLAGSET : SOARC_FLAGCLEAR;
    so_call<SO_PUTARCHIVEFIELD>(so, SOARC_FLAGS, SOARC_FLAGCOUNT, f);
    return so_call<SO_PUTBREAK>(so, SOBRK_ARCHIVEENTRY, 0);
}

// Lists members from the entry the save data names until a break says stop or the directory
// ends; a directory entry or a member without a name is passed over.
SHORT zip_read(VWHFILE, void* state) {
    ZIPSTATE* st = (ZIPSTATE*)state;
    VWSOBLOCK* so = vw_so(state);
    char comment[SOARC_MAXTEXT + 1];
    for (;;) {
        DWORD at = st->save.next;
        WORD got = zip_read_at(st, at, st->central, ZIPCEN_SIZE);
        bool end = got >= 4 && kv_get32(st->central) == ZIPSIG_END;
        if (end) {
            so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
            return 0;
        }
        if (got < ZIPCEN_SIZE) so_call<SO_BAILOUT>(so, UTBAIL_FILTER);
        WORD n = kv_get16(st->central + ZIPCEN_NAMELEN);
        WORD want = n > SOARC_MAXTEXT ? SOARC_MAXTEXT : n;
        if (zip_read_at(st, at + ZIPCEN_SIZE, st->name, want) != want)
            so_call<SO_BAILOUT>(so, UTBAIL_FILTER);
        st->name[want] = 0;
        DWORD comment_at = at + ZIPCEN_SIZE + n + kv_get16(st->central + ZIPCEN_EXTRALEN);
        WORD c = kv_get16(st->central + ZIPCEN_COMMENTLEN);
        WORD cwant = c > SOARC_MAXTEXT ? SOARC_MAXTEXT : c;
        if (zip_read_at(st, comment_at, comment, cwant) != cwant)
            so_call<SO_BAILOUT>(so, UTBAIL_FILTER);
        comment[cwant] = 0;
        st->save.next = zip_next_entry(st, at);
        if (!zip_listed(st->name, want)) continue;
        const char* slash = strrchr(st->name, '/');
        const char* file = slash ? slash + 1 : st->name;
        so_call<SO_PUTARCHIVEFIELD>(so, SOARC_NAME, (WORD)(want - (file - st->name)), file);
        if (slash) so_call<SO_PUTARCHIVEFIELD>(so, SOARC_PATH, (WORD)(slash - st->name), st->name);
        if (zip_member_fields(st, so, comment, cwant) == 1) return 0;
    }
}

} // namespace

WORD zip_read_at(ZIPSTATE* st, DWORD at, void* buf, WORD count) {
    WORD got = 0;
    if (!count) return 0;
    if (VWIOSEEK(st->io, IOSEEK_SET, (LONG)at) != 0 || VWIOREAD(st->io, buf, count, &got) != 0)
        return 0;
    return got;
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(ZIPSAVE),
    .wStateSize = sizeof(ZIPSTATE),
    .wDynamicSize = 840,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "13:03:13",
    .Open = zip_open,
    .Section = zip_section,
    .Read = zip_read,
    .Tell = vw_tell_seek_nop,
    .Seek = vw_tell_seek_nop,
    .DoSpecial = zip_special,
};

W16_MODULE_DEF = {.name = "KS89ZIP", .ordinals = vw_shell_ordinals};

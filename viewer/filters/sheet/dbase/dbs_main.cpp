// KS89DBS, the dBASE filter: its constants and id table, the open that reads the table's header,
// and the section with its field information and the first record that is not deleted. The
// records are read in dbs_read.cpp.
#include "dbs_private.h"

namespace {

const VWIDENTRY k_ids[] = {{1201, VWCLASS_DATABASE, "DBase III"},
                           {1202, VWCLASS_DATABASE, "DBase IV/V"}};

// The text length a field of a type shows in: its fixed texts, or the field's own length.
WORD dbs_text_length(BYTE type, BYTE length) {
    switch (type) {
    case 'B': return 13;
    case 'G':
    case 'M': return 11;
    case 'L': return 7;
    default: return length;
    }
}

// Reads the header: ids 1201 and 1202 only; a record length of 0 or a header without a field
// is no table; the record count is held to what the file can hold.
SHORT dbs_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    DBSSTATE* st = (DBSSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!vw_open_id(id, info, VWCHARSET_PC) || !r) return VWERR_BADFORMAT;
    if (VWIOBUFSEEK(r, DBS_COUNT, IOSEEK_SET) != 0) return VWERR_BADFORMAT;
    st->count = vw_get32(r);
    st->header = vw_get16(r);
    st->reclen = vw_get16(r);
    if (vw_ended(r) || st->reclen == 0 || st->header < DBS_DESCRIPTORS + DBS_DESCSIZE)
        return VWERR_BADFORMAT;
    st->fields = (WORD)(st->header / DBS_DESCSIZE - 1);
    st->shown = st->fields < DBS_MAXFIELDS ? st->fields : DBS_MAXFIELDS;
    DWORD size = vw_file_size(r);
    if (size != VWREC_NONE) {
        DWORD room = size > st->header ? (size - st->header) / st->reclen : 0;
        if (st->count > room) st->count = room;
    }
    st->counter = 0;
    st->in_sequence = FALSE;
    return VWIOBUFSEEK(r, st->header, IOSEEK_SET) == 0 ? VWERR_OK : VWERR_BADFORMAT;
}

// The one database section: its fields (every value a text of the field's text length), then the
// first record that is not deleted.
SHORT dbs_section(VWHFILE hFile, void* state) {
    DBSSTATE* st = (DBSSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    VWSOBLOCK* so = vw_so(state);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_DATABASE);
    so_call<SO_STARTFIELDINFO>(so);
    st->hidden = 0;
    for (WORD i = 0; i < st->fields; ++i) {
        BYTE d[DBS_DESCSIZE] = {};
        VWIOBUFSEEK(r, DBS_DESCRIPTORS + (LONG)DBS_DESCSIZE * i, IOSEEK_SET);
        vw_read_block(r, d, sizeof d);
        if (i >= st->shown) {
            st->hidden += d[DBS_DESC_LENGTH];
            continue;
        }
        st->type[i] = d[DBS_DESC_TYPE];
        st->length[i] = d[DBS_DESC_LENGTH];
        SOFIELDREC f = {};
        f.wSize = SOFIELD_SIZE;
        f.dwWidth = d[DBS_DESC_LENGTH] > 11 ? d[DBS_DESC_LENGTH] : 11;
        memcpy(f.szName, d + DBS_DESC_NAME, DBS_DESC_NAMESIZE);
        f.wStorage = SOSTORE_TEXT;
        f.wPrecision = dbs_text_length(st->type[i], st->length[i]);
        f.wAlign = st->type[i] == 'N' ? SOCALIGN_RIGHT : SOCALIGN_LEFT;
        so_call<SO_PUTFIELDINFO>(so, &f);
    }
    so_call<SO_ENDFIELDINFO>(so);
    VWIOBUFSEEK(r, st->header, IOSEEK_SET);
    st->counter = 0;
    dbs_find_next(r, st);
    return 0;
}

} // namespace

// The buffered shell with the generic Tell and Seek, and a record routine of its own.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = DBS_SAVESIZE,
    .wStateSize = sizeof(DBSSTATE),
    .wDynamicSize = 78,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Oct  6 1995",
    .pBuildTime = "14:00:17",
    .Open = dbs_open,
    .Section = dbs_section,
    .Read = dbs_read,
    .ReadRecord = dbs_read_record,
};

W16_MODULE_DEF = {.name = "KS89DBS", .ordinals = vw_shell_ordinals};

// The filter interface as its callers see it: the routine table every filter hands out, the
// information types and open results, the stream-output ids with the form of each routine, and the
// break kinds and section types they carry. The chunker, the filter-access library, the filters
// and the tools share it.
#pragma once

#include <w16/w16.h>
#include <kvio.h>

// ---- the filter's own view of a file and of an instance ----
typedef DWORD_PTR VWHFILE; // the local file handle: a buffered reader, or the I/O object itself
typedef WORD VWHPROC;      // near handle of the instance in the filter's local heap

#define VWCLASS_DOCUMENT 120
#define VWCLASS_SPREADSHEET 121
#define VWCLASS_DATABASE 122
#define VWCLASS_BITMAP 4
#define VWCLASS_ARCHIVE 5
#define VWCLASS_VECTOR 6

#define VWCHARSET_PC 1
#define VWCHARSET_MAC 2
#define VWCHARSET_ANSI 3
#define VWCHARSET_EBCDIC 4
#define VWCHARSET_UNICODE 6

#define VWERR_OK 0
#define VWERR_FAIL (-1)
#define VWERR_BADFORMAT (-2)
#define VWERR_NODATA (-3)
#define VWERR_PROTECTED (-4)
#define VWERR_NOSTREAM (-5)
#define VWERR_NOMEMORY (-6)
#define VWERR_VERSION (-7)

#define VWINFO_SAVESIZE 1
#define VWINFO_STATICSIZE 2
#define VWINFO_DYNAMICSIZE 3
#define VWINFO_SPECLEVEL 4
#define VWINFO_FILTERLEVEL 5
#define VWINFO_IDCOUNT 6
#define VWINFO_IDLIST 7
#define VWINFO_BUILDDATE 8
#define VWINFO_BUILDTIME 9
#define VWINFO_USERSAVESIZE 10
#define VWINFO_SECTIONSAVESIZE 11
#define VWINFO_MAGIC 12

#define VWFILTERNAME_SIZE 40

// Bytes of input one VWSTREAMREAD takes at most before it returns, whatever they give (a chunk's
// worth): a filter that reaches it returns without a break and goes on where it stopped when it
// is called again, so that a long stretch of input that gives nothing holds no read call long.
#define VWREAD_INPUTMAX 4096

// What VWSTREAMOPEN reports of the file.
typedef struct tagVWFILTERINFO {
    WORD wClass;
    WORD wCharset;
    char szName[VWFILTERNAME_SIZE];
} VWFILTERINFO;

// One row of a filter's id table, packed as it lies in the filter's static data.
#pragma pack(push, 1)
typedef struct tagVWIDENTRY {
    WORD wId;
    BYTE bClass;
    char szName[VWFILTERNAME_SIZE];
} VWIDENTRY;
#pragma pack(pop)
static_assert(sizeof(VWIDENTRY) == 43, "VWIDENTRY is 43 bytes");

typedef SHORT (*VWSTREAMOPENPROC)(VWHFILE hFile, WORD id, LPCSTR name, VWFILTERINFO* info,
                                  VWHPROC hProc);
// Section, read, tell, seek, close and read-record share one form.
typedef SHORT (*VWSTREAMPROC)(VWHFILE hFile, VWHPROC hProc);
typedef WORD (*VWGETINFOPROC)(LPVOID out, WORD type, VWHPROC hProc);
typedef void (*VWDATAPROC)(LPVOID data, VWHPROC hProc);
typedef SHORT (*VWLOCALUPPROC)(DWORD_PTR io, DWORD_PTR* out, VWHPROC hProc);
typedef SHORT (*VWLOCALDOWNPROC)(DWORD_PTR local, DWORD_PTR* out, VWHPROC hProc);
typedef VWHPROC (*VWALLOCPROCPROC)(void);
typedef void (*VWFREEPROCPROC)(VWHPROC hProc);
typedef DWORD_PTR (*VWSETUSERPROC)(DWORD_PTR user1, DWORD_PTR user2, VWHPROC hProc);
typedef void (*VWSETSORTNPROC)(WORD id, FARPROC rtn, VWHPROC hProc);
typedef SHORT (*VWDOSPECIALPROC)(VWHFILE hFile, DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3,
                                 DWORD_PTR a4, DWORD_PTR a5, VWHPROC hProc);
// A run of plain characters in one call: of the n bytes at chars, those at the front from 32 to
// top, each taken as a call of the character slot (SO_PUTCHAR) would take it, with the user
// values appended; answers how many it took. The chunker offers it to a filter's shell through
// VWSETCHARRUN.
typedef WORD (*SOCHARRUNPROC)(const BYTE* chars, WORD n, BYTE top, DWORD_PTR user1,
                              DWORD_PTR user2);
typedef void (*VWSETCHARRUNPROC)(SOCHARRUNPROC rtn, VWHPROC hProc);

#define VWRTNS_COUNT 20
// The routine table, in the order VWGETRTNS fills it; entries 15 and 16 are null in a filter
// without per-section data. Entry 19 announces the chunker's run routine to the shell (a null
// routine takes it back); a caller with a shorter table never announces one.
typedef struct tagVWRTNS {
    VWSTREAMOPENPROC StreamOpen;
    VWSTREAMPROC StreamSection;
    VWSTREAMPROC StreamRead;
    VWSTREAMPROC StreamTell;
    VWSTREAMPROC StreamSeek;
    VWGETINFOPROC GetInfo;
    VWDATAPROC GetData;
    VWDATAPROC SetData;
    VWLOCALUPPROC LocalUp;
    VWLOCALDOWNPROC LocalDown;
    VWALLOCPROCPROC AllocProc;
    VWFREEPROCPROC FreeProc;
    VWSETUSERPROC SetUser;
    VWSETSORTNPROC SetSoRtn;
    VWSTREAMPROC StreamClose;
    VWDATAPROC GetSectionData;
    VWDATAPROC SetSectionData;
    VWSTREAMPROC StreamReadRecord;
    VWDOSPECIALPROC DoSpecial;
    VWSETCHARRUNPROC SetCharRun;
} VWRTNS;
static_assert(sizeof(VWRTNS) == VWRTNS_COUNT * sizeof(FARPROC), "VWRTNS holds 20 routines");

typedef WORD (*VWGETRTNSPROC)(VWRTNS* table, WORD count);

// Ordinals of the filter entry points.
#define VWORD_GETRTNS 80
#define VWORD_STREAMOPEN 81
#define VWORD_STREAMSEEK 82
#define VWORD_STREAMTELL 83
#define VWORD_STREAMREAD 84
#define VWORD_ALLOCPROC 91
#define VWORD_FREEPROC 92
#define VWORD_GETINFO 93
#define VWORD_GETDATA 94
#define VWORD_SETDATA 95
#define VWORD_LOCALUP 96
#define VWORD_LOCALDOWN 97
#define VWORD_SETSORTN 98
#define VWORD_SETUSER 99
#define VWORD_STREAMSECTION 100
#define VWORD_STREAMCLOSE 101
#define VWORD_GETSECTIONDATA 102
#define VWORD_SETSECTIONDATA 103
#define VWORD_STREAMREADRECORD 104
#define VWORD_DOSPECIAL 105
#define VWORD_SETCHARRUN 106

// ---- stream-output ids ----
// Every stream-output routine, one row an id: its number, its name, the name the chunker exports
// it under, and its own arguments (the two user values follow them in every call). The ids, the
// shell's do-nothing routines, the typed call of vwshell.h and the trace of the tests are all made
// from this list, so a call whose arguments do not fit its id does not compile.
// clang-format off
#define SO_LIST(X)                                                                               \
    X(1,  SO_PUTCHAR,            "_SOPUTCHAR",            WORD)                                  \
    X(2,  SO_PUTCHARX,           "_SOPUTCHARX",           WORD, WORD)                            \
    X(3,  SO_PUTSPECIALCHARX,    "_SOPUTSPECIALCHARX",    WORD, WORD)                            \
    X(4,  SO_PUTCHARATTR,        "_SOPUTCHARATTR",        WORD, WORD)                            \
    X(5,  SO_PUTCHARHEIGHT,      "_SOPUTCHARHEIGHT",      WORD)                                  \
    X(6,  SO_PUTPARAALIGN,       "_SOPUTPARAALIGN",       WORD)                                  \
    X(7,  SO_PUTPARAINDENTS,     "_SOPUTPARAINDENTS",     LONG, LONG, LONG)                      \
    X(8,  SO_STARTTABSTOPS,      "_SOSTARTTABSTOPS")                                             \
    X(9,  SO_ENDTABSTOPS,        "_SOENDTABSTOPS")                                               \
    X(10, SO_PUTTABSTOP,         "_SOPUTTABSTOP",         LPCVOID)                               \
    X(11, SO_PUTMARGINS,         "_SOPUTMARGINS",         LONG, LONG)                            \
    X(12, SO_RESERVED12,         "SORESERVED12",          DWORD)                                 \
    X(13, SO_PUTBREAK,           "_SOPUTBREAK",           WORD, DWORD)                           \
    X(14, SO_PUTDATACELL,        "_SOPUTDATACELL",        LPCVOID)                               \
    X(15, SO_PUTTEXTCELL,        "_SOPUTTEXTCELL",        LPCVOID, WORD, LPCSTR, WORD)           \
    X(16, SO_PUTMORETEXT,        "_SOPUTMORETEXT",        WORD, LPCSTR, WORD)                    \
    X(17, SO_PUTFIELD,           "_SOPUTFIELD",           LPCVOID)                               \
    X(18, SO_PUTVARFIELD,        "_SOPUTVARFIELD",        LPCVOID, WORD, WORD)                   \
    X(19, SO_PUTMOREVARFIELD,    "_SOPUTMOREVARFIELD",    LPCVOID, WORD, WORD)                   \
    X(20, SO_STARTCELLINFO,      "_SOSTARTCELLINFO")                                             \
    X(21, SO_STARTFIELDINFO,     "_SOSTARTFIELDINFO")                                            \
    X(22, SO_PUTCOLUMNINFO,      "_SOPUTCOLUMNINFO",      LPCVOID)                               \
    X(23, SO_PUTFIELDINFO,       "_SOPUTFIELDINFO",       LPCVOID)                               \
    X(24, SO_ENDCOLUMNINFO,      "SOENDCOLUMNINFO")                                              \
    X(25, SO_ENDFIELDINFO,       "SOENDFIELDINFO")                                               \
    X(26, SO_PUTSECTIONTYPE,     "_SOPUTSECTIONTYPE",     WORD)                                  \
    X(27, SO_PUTSECTIONNAME,     "_SOPUTSECTIONNAME",     LPCSTR)                                \
    X(28, SO_SETDATEBASE,        "_SOSETDATEBASE",        DWORD, WORD)                           \
    X(29, SO_BAILOUT,            "_SOBAILOUT",            WORD)                                  \
    X(30, SO_TAGBEGIN,           "_SOTAGBEGIN",           DWORD)                                 \
    X(31, SO_TAGEND,             "_SOTAGEND")                                                    \
    X(32, SO_GETINFO,            "_SOGETINFO",            WORD, LPVOID)                          \
    X(33, SO_PUTSTRING,          "_SOPUTSTRING",          LPCSTR, WORD)                          \
    X(34, SO_USERSAVEDATA,       "_SUUSERSAVEDATA",       LPCVOID)                               \
    X(35, SO_USERRETRIEVEDATA,   "_SUUSERRETRIEVEDATA",   WORD, LPVOID)                          \
    X(36, SO_PUTBITMAPHEADER,    "_SOPUTBITMAPHEADER",    LPCVOID)                               \
    X(37, SO_STARTPALETTE,       "_SOSTARTPALETTE")                                              \
    X(38, SO_PUTPALETTEENTRY,    "_SOPUTPALETTEENTRY",    WORD, WORD, WORD)                      \
    X(39, SO_ENDPALETTE,         "_SOENDPALETTE")                                                \
    X(40, SO_PUTSCANLINEDATA,    "_SOPUTSCANLINEDATA",    LPCVOID)                               \
    X(41, SO_STARTFONTTABLE,     "_SOSTARTFONTTABLE")                                            \
    X(42, SO_PUTFONTTABLEENTRY,  "_SOPUTFONTTABLEENTRY",  DWORD, WORD, LPCSTR)                   \
    X(43, SO_ENDFONTTABLE,       "_SOENDFONTTABLE")                                              \
    X(44, SO_PUTCHARFONTBYID,    "_SOPUTCHARFONTBYID",    DWORD)                                 \
    X(45, SO_PUTCHARFONTBYNAME,  "_SOPUTCHARFONTBYNAME",  WORD, LPCSTR)                          \
    X(46, SO_PUTPARASPACING,     "_SOPUTPARASPACING",     WORD, LONG, LONG, LONG)                \
    X(47, SO_PUTARCHIVEFIELD,    "_SOPUTARCHIVEFIELD",    WORD, WORD, LPCVOID)                   \
    X(48, SO_STARTHDRINFO,       "_SOSTARTHDRINFO")                                              \
    X(49, SO_ENDHDRINFO,         "_SOENDHDRINFO")                                                \
    X(50, SO_PUTHDRENTRY,        "_SOPUTHDRENTRY",        LPCSTR, LPCSTR, WORD)                  \
    X(51, SO_PUTVECTORHEADER,    "_SOPUTVECTORHEADER",    LPCVOID)                               \
    X(52, SO_VECTOROBJECT,       "_SOVECTOROBJECT",       WORD, WORD, LPCVOID)                   \
    X(53, SO_VECTORATTR,         "_SOVECTORATTR",         WORD, WORD, LPCVOID)                   \
    X(54, SO_BEGINTABLE,         "_SOBEGINTABLE")                                                \
    X(55, SO_ENDTABLE,           "_SOENDTABLE")                                                  \
    X(56, SO_PUTTABLEROWFORMAT,  "_SOPUTTABLEROWFORMAT",  DWORD, WORD, WORD, WORD, WORD, WORD)   \
    X(57, SO_PUTTABLECELLINFO,   "_SOPUTTABLECELLINFO",   LPCVOID)                               \
    X(58, SO_PUTGRAPHICOBJECT,   "_SOPUTGRAPHICOBJECT",   LPCVOID)                               \
    X(59, SO_GOTOPOSITION,       "_SOGOTOPOSITION",       LPCVOID)                               \
    X(60, SO_DRAWLINE,           "_SODRAWLINE",           LPCVOID, DWORD, WORD, DWORD, DWORD)    \
    X(61, SO_CELLLAYOUTINFO,     "_SOCELLLAYOUTINFO",     LPCVOID)                               \
    X(62, SO_BEGINTAG,           "_SOBEGINTAG",           DWORD, DWORD, LPCVOID)                 \
    X(63, SO_ENDTAG,             "_SOENDTAG",             DWORD, DWORD)                          \
    X(64, SO_RESERVED64,         "SORESERVED64")                                                 \
    X(65, SO_PUTLOCALSTRING,     "_SOPUTLOCALSTRING",     DWORD)
// clang-format on

enum : WORD {
#define SO_ID(n, id, ...) id = n,
    SO_LIST(SO_ID)
#undef SO_ID
};
#define SO_COUNT 65

// Slot of an id in the instance's table: ids 14, 15 and 16 lie in slots 15, 13 and 14.
constexpr int VWSOSLOT(WORD id) {
    return id == 14 ? 15 : id == 15 ? 13 : id == 16 ? 14 : id - 1;
}

// The form of a stream-output routine: its own arguments, then user1 and user2.
typedef DWORD_PTR SOUSER;
template <class... A> struct SoArgs { typedef WORD (*Proc)(A..., SOUSER, SOUSER); };
// The arguments of an id, from the list.
template <WORD ID> struct SoForm;
#define SO_FORM(n, id, name, ...)                                                                  \
    template <> struct SoForm<n> { typedef SoArgs<__VA_ARGS__> Args; };
SO_LIST(SO_FORM)
#undef SO_FORM
// The routine type of an id: what the chunker installs for it and what a filter calls.
template <WORD ID> using SoProc = typename SoForm<ID>::Args::Proc;

// Break kinds.
#define SOBRK_PARA 1
#define SOBRK_EOF 2
#define SOBRK_SECTION 3
#define SOBRK_CELL 4
#define SOBRK_RECORD 5
#define SOBRK_SUBDOCBEGIN 6
#define SOBRK_SUBDOCEND 7
#define SOBRK_SCANLINE 8
#define SOBRK_ARCHIVEENTRY 9
#define SOBRK_VECTORITEM 10
#define SOBRK_TABLEROW 19
#define SOBRK_TABLECELL 20

// The kind of _SOGETINFO a cell section answers: the range of columns every row covers.
#define SOINFO_COLUMNS 1
// The kind a spreadsheet chunk answers for a run of empty cells (SOEMPTYRUN, so_cell.h): how many
// of them it takes at once. A host that answers other than 0 took none.
#define SOINFO_EMPTYCELLS 2

// Section types.
#define SOSECT_TEXT 0
#define SOSECT_SPREADSHEET 1
#define SOSECT_DATABASE 2
#define SOSECT_NONE 3
#define SOSECT_BITMAP 4
#define SOSECT_ARCHIVE 5
#define SOSECT_VECTOR 6

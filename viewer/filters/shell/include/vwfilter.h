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

#define VWRTNS_COUNT 19
// The routine table, in the order VWGETRTNS fills it; entries 15 and 16 are null in a filter
// without per-section data.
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
} VWRTNS;
static_assert(sizeof(VWRTNS) == VWRTNS_COUNT * sizeof(FARPROC), "VWRTNS holds 19 routines");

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

// ---- stream-output ids ----
#define SO_PUTCHAR 1
#define SO_PUTCHARX 2
#define SO_PUTSPECIALCHARX 3
#define SO_PUTCHARATTR 4
#define SO_PUTCHARHEIGHT 5
#define SO_PUTPARAALIGN 6
#define SO_PUTPARAINDENTS 7
#define SO_STARTTABSTOPS 8
#define SO_ENDTABSTOPS 9
#define SO_PUTTABSTOP 10
#define SO_PUTMARGINS 11
#define SO_RESERVED12 12
#define SO_PUTBREAK 13
#define SO_PUTDATACELL 14
#define SO_PUTTEXTCELL 15
#define SO_PUTMORETEXT 16
#define SO_PUTFIELD 17
#define SO_PUTVARFIELD 18
#define SO_PUTMOREVARFIELD 19
#define SO_STARTCELLINFO 20
#define SO_STARTFIELDINFO 21
#define SO_PUTCOLUMNINFO 22
#define SO_PUTFIELDINFO 23
#define SO_ENDCOLUMNINFO 24
#define SO_ENDFIELDINFO 25
#define SO_PUTSECTIONTYPE 26
#define SO_PUTSECTIONNAME 27
#define SO_SETDATEBASE 28
#define SO_BAILOUT 29
#define SO_TAGBEGIN 30
#define SO_TAGEND 31
#define SO_GETINFO 32
#define SO_PUTSTRING 33
#define SO_USERSAVEDATA 34
#define SO_USERRETRIEVEDATA 35
#define SO_PUTBITMAPHEADER 36
#define SO_STARTPALETTE 37
#define SO_PUTPALETTEENTRY 38
#define SO_ENDPALETTE 39
#define SO_PUTSCANLINEDATA 40
#define SO_STARTFONTTABLE 41
#define SO_PUTFONTTABLEENTRY 42
#define SO_ENDFONTTABLE 43
#define SO_PUTCHARFONTBYID 44
#define SO_PUTCHARFONTBYNAME 45
#define SO_PUTPARASPACING 46
#define SO_PUTARCHIVEFIELD 47
#define SO_STARTHDRINFO 48
#define SO_ENDHDRINFO 49
#define SO_PUTHDRENTRY 50
#define SO_PUTVECTORHEADER 51
#define SO_VECTOROBJECT 52
#define SO_VECTORATTR 53
#define SO_BEGINTABLE 54
#define SO_ENDTABLE 55
#define SO_PUTTABLEROWFORMAT 56
#define SO_PUTTABLECELLINFO 57
#define SO_PUTGRAPHICOBJECT 58
#define SO_GOTOPOSITION 59
#define SO_DRAWLINE 60
#define SO_CELLLAYOUTINFO 61
#define SO_BEGINTAG 62
#define SO_ENDTAG 63
#define SO_RESERVED64 64
#define SO_PUTLOCALSTRING 65
#define SO_COUNT 65

// Slot of an id in the instance's table: ids 14, 15 and 16 lie in slots 15, 13 and 14.
inline int VWSOSLOT(WORD id) {
    return id == 14 ? 15 : id == 15 ? 13 : id == 16 ? 14 : id - 1;
}

// The forms of the stream-output routines: their own arguments, then user1 and user2.
typedef DWORD_PTR SOUSER;
typedef WORD (*SOPROC_V)(SOUSER, SOUSER);
typedef WORD (*SOPROC_W)(WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_WW)(WORD, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_WWW)(WORD, WORD, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_D)(DWORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_DD)(DWORD, DWORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_LL)(LONG, LONG, SOUSER, SOUSER);
typedef WORD (*SOPROC_LLL)(LONG, LONG, LONG, SOUSER, SOUSER);
typedef WORD (*SOPROC_WD)(WORD, DWORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_DW)(DWORD, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_P)(LPCVOID, SOUSER, SOUSER);
typedef WORD (*SOPROC_PWPW)(LPCVOID, WORD, LPCSTR, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_WPW)(WORD, LPCSTR, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_PWW)(LPCVOID, WORD, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_WP)(WORD, LPVOID, SOUSER, SOUSER);
typedef WORD (*SOPROC_PW)(LPCSTR, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_DWP)(DWORD, WORD, LPCSTR, SOUSER, SOUSER);
typedef WORD (*SOPROC_WS)(WORD, LPCSTR, SOUSER, SOUSER);
typedef WORD (*SOPROC_WLLL)(WORD, LONG, LONG, LONG, SOUSER, SOUSER);
typedef WORD (*SOPROC_WWP)(WORD, WORD, LPCVOID, SOUSER, SOUSER);
typedef WORD (*SOPROC_SSW)(LPCSTR, LPCSTR, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_DWWWWW)(DWORD, WORD, WORD, WORD, WORD, WORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_PDWDD)(LPCVOID, DWORD, WORD, DWORD, DWORD, SOUSER, SOUSER);
typedef WORD (*SOPROC_DDP)(DWORD, DWORD, LPCVOID, SOUSER, SOUSER);

// The form of each id, by the letters of the typedef names above (index = id).
#define SOFORM_LIST                                                                                \
    X(1, W)                                                                                        \
    X(2, WW) X(3, WW) X(4, WW) X(5, W) X(6, W) X(7, LLL) X(8, V) X(9, V) X(10, P) X(11, LL)        \
        X(12, D) X(13, WD) X(14, P) X(15, PWPW) X(16, WPW) X(17, P) X(18, PWW) X(19, PWW) X(20, V) \
            X(21, V) X(22, P) X(23, P) X(24, V) X(25, V) X(26, W) X(27, P) X(28, DW) X(29, W)      \
                X(30, D) X(31, V) X(32, WP) X(33, PW) X(34, P) X(35, WP) X(36, P) X(37, V)         \
                    X(38, WWW) X(39, V) X(40, P) X(41, V) X(42, DWP) X(43, V) X(44, D) X(45, WS)   \
                        X(46, WLLL) X(47, WWP) X(48, V) X(49, V) X(50, SSW) X(51, P) X(52, WWP)    \
                            X(53, WWP) X(54, V) X(55, V) X(56, DWWWWW) X(57, P) X(58, P) X(59, P)  \
                                X(60, PDWDD) X(61, P) X(62, DDP) X(63, DD) X(64, V) X(65, D)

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

// Section types.
#define SOSECT_TEXT 0
#define SOSECT_SPREADSHEET 1
#define SOSECT_DATABASE 2
#define SOSECT_NONE 3
#define SOSECT_BITMAP 4
#define SOSECT_ARCHIVE 5
#define SOSECT_VECTOR 6

// Special-character types and character attributes used in text.
#define SOCHAR_TAB 1
#define SOCHAR_NOANSI 2
#define SOCHAR_HYPHEN 3
#define SOCHAR_PAGEBREAK 4
#define SOCHAR_LINEBREAK 5
#define SOCHAR_HARDSPACE 6
#define SOCHAR_HARDHYPHEN 7
#define SOCHAR_PAGENUMBER 8
#define SOCHAR_DATE 9
#define SOCHAR_TIME 10
#define SOCHAR_CELLTAB 11
#define SOCHAR_SOFTPAGE 12
#define SOCF_COUNT 1

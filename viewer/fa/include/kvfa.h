// The filter-access library KV89FA as its callers see it: the filter record FAFILE that it makes
// for an open file and the chunker works on, the filter-list element, and its exports.
#pragma once

#include <w16/w16.h>
#include <kvfitype.h>
#include <kvlists.h>
#include <vwfilter.h>

struct tagCHSTATE;
typedef void (*FAHOOKPROC)(HGLOBAL hFile);

// The filter record, one global block per open file. The fields up to the hooks keep the order
// the chunker relies on; the chunker's own fields are 0 when the record is handed out.
typedef struct tagFAFILE {
    DWORD_PTR dwStream; // the filter's stream handle (its local file handle)
    WORD wTypeId;       // the file-type id the filter was opened for
    WORD wClass;        // the class the filter reported
    WORD wCharset;      // the character set the filter reported
    HINSTANCE hFilter;  // the filter library
    VWRTNS rtns;        // copy of the filter's routine table
    VWHPROC hProc;      // the filter instance
    HGLOBAL hChState;   // chunker: its state
    struct tagCHSTATE* pChState;
    HGLOBAL hSaveInfo;    // chunker: save buffers
    HGLOBAL hUserIndex;   // chunker: user-block index, 0 for none
    HGLOBAL hSectionData; // chunker: section-data buffer, 0 for none
    HGLOBAL hStore;       // chunker: the saved-state store
    WORD wSectionSize;    // chunker: bytes of the filter's section data
    FAHOOKPROC pfnBefore; // called with the record's handle before calls into the filter
    FAHOOKPROC pfnAfter;  // and after them
    // The library's own fields.
    IOOBJ io;      // the object the filter reads (owned by the caller)
    HGLOBAL hSelf; // this record's handle
    char szFormat[VWFILTERNAME_SIZE];
} FAFILE;

// The filter-list element: the ids of one filter file and its name. A filter that claims more
// than FALIST_MAXIDS ids has one element for each further group of up to FALIST_MAXIDS ids, all
// with the same file name, in the order of its id list.
#define FALIST_MAXIDS 20
#define FALIST_NAMESIZE 14
#pragma pack(push, 1)
typedef struct tagFAFILTERELEM {
    WORD wCount;                  // ids in this element, 1 to 20
    WORD wIds[FALIST_MAXIDS];     // from byte 2
    char szName[FALIST_NAMESIZE]; // at byte 42: the filter's file name, "KS89TEXT.DLL"
} FAFILTERELEM;
#pragma pack(pop)
static_assert(sizeof(FAFILTERELEM) == 56, "FAFILTERELEM is 56 bytes");

// The information record ordinal 2 fills.
#pragma pack(push, 1)
typedef struct tagFAINFOREC {
    WORD wSize;
    WORD wReserved;
    WORD wSaveSize;    // at 4
    WORD wDynamicSize; // at 6
    WORD wStaticSize;  // at 8
    WORD wSpecLevel;   // at 10: level x 100
    WORD wFilterLevel; // at 12
    BYTE reserved[32];
    char szDate[12]; // at 46
    char szTime[12]; // at 58
} FAINFOREC;
#pragma pack(pop)
static_assert(sizeof(FAINFOREC) == 70, "FAINFOREC holds the date at 46 and the time at 58");

// Error words of the open.
#define FAERR_NOMEMORY 1
#define FAERR_NOFILTER 2
#define FAERR_REFUSED 4

// Ordinals.
#define FAORD_INFO 2
#define FAORD_DIALOG 3
#define FAORD_OPEN 4
#define FAORD_CLOSE 5
#define FAORD_INIT 6
#define FAORD_DEINIT 7

W16EXPORT WORD FAINFO(const FAFILTERELEM* elem, FAINFOREC* info);
W16EXPORT WORD FADIALOG(HWND hwnd);
W16EXPORT HGLOBAL FAOPEN(IOOBJ io, FITYPEID id, LPWORD result, LPWORD err);
W16EXPORT WORD FACLOSE(HGLOBAL hFile);
W16EXPORT WORD FAINIT(WORD one);
W16EXPORT WORD FADEINIT(void);
W16EXPORT WORD _FABUILDFILTERLIST(LSLIST* list);
// Opens the filter library at a DOS path for the file, as the ordinal-4 open does for a filter it
// found by id: for tools and tests that drive a filter outside the filter list.
W16EXPORT HGLOBAL FAOPENFILTERFILE(LPCSTR path, IOOBJ io, FITYPEID id, LPWORD result, LPWORD err);

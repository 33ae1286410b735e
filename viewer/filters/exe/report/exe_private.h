// What the files of the executable report share: the report sections, the line tables, the filter
// state whose first 40 bytes are the save data, the headers as read from the file, the build
// variant each filter library defines, and the routines every section writes with. Both builds of
// the executable filter are made from these files.
#pragma once

#include <cstddef>
#include <so_text.h>
#include <vwshell.h>

// Report sections, in the order of a report's kinds: DOS header, NE tables, PE tables.
enum : WORD {
    EXESTATE_DONE = 0,
    EXESTATE_DOSHEADER = 1,
    EXESTATE_NEGENERAL = 2,
    EXESTATE_NESEGMENTS = 3,
    EXESTATE_NERESNAMES = 4,
    EXESTATE_NENONRESNAMES = 5,
    EXESTATE_NEMODREFS = 6,
    EXESTATE_PEHEADERS = 7,
    EXESTATE_PESCAN = 8,
    EXESTATE_PEEXPORTS = 9,
    EXESTATE_PEEXPORTLIST = 10,
    EXESTATE_PEIMPORTS = 11,
    EXESTATE_PESECTIONS = 12,
    EXESTATE_COUNT = 13,
};

// One line of a section's table: the label's text, how often the line is produced, and the index
// of the line that follows (-1 ends the section). Tables are walked by next, from entry 0.
typedef struct tagEXELINE {
    WORD label;
    WORD count;
    SHORT next;
} EXELINE;

// Texts of the report: the localization library's string numbers 13100-13246 and 13500-13596,
// and a few places whose wording the older build has apart from the string's own.
#define EXET_PETITLE 0xFF01    // PE title of a program (13174)
#define EXET_PETITLEDLL 0xFF02 // first PE title line of a library (13174)
#define EXET_OTHERISSET 0xFF03 // " is set" after an other-flags bit (13133)
#define EXET_NESTACK 0xFF04    // label of the NE initial stack size (13508)
#define EXET_PELINKER 0xFF05   // label of the PE linker version (13522)
#define EXET_BLANK 13596       // the label of lines without one of their own

// The save data: the first 40 bytes of the state, everything a chunk needs to begin.
//   off size meaning
//     0    2 state: the report section
//     2    2 line: next line of the section's table; -1 when the section is finished
//     4    2 repeat: times the line was produced, or rows of a section that lists rows
//     6    2 sectionCount: PE sections the file holds
//     8    2 sectionIndex: the PE section reported
//    10    2 part: inner paragraphs of the current line already sent
//    12    2 (unused)
//    14    4 exportCount: exported names listed, or the import lookup entry just read
//    18    4 exportRow: export rows written
//    22    4 cursorA: function address array / next import lookup entry (file offsets)
//    26    4 cursorB: next name pointer / the module name of the import descriptor
//    30    4 cursorC: next name ordinal
//    34    2 importIndex: the import descriptor to read next
//    36    4 sectionTablePos: file offset of the PE section table
#pragma pack(push, 1)
typedef struct tagEXESAVE {
    WORD state;
    SHORT line;
    WORD repeat;
    WORD sectionCount;
    WORD sectionIndex;
    WORD part;
    WORD unused;
    DWORD exportCount;
    DWORD exportRow;
    DWORD cursorA;
    DWORD cursorB;
    DWORD cursorC;
    WORD importIndex;
    DWORD sectionTablePos;
} EXESAVE;
#pragma pack(pop)
static_assert(sizeof(EXESAVE) == 40, "the save data is 40 bytes");

// A file offset that names no place in the file.
#define EXE_NOWHERE 0xFFFFFFFFu

// The MZ header (64 bytes at offset 0).
//   off size meaning
//     0    2 e_magic "MZ"          2  2 bytes on the last page   4  2 pages of 512 bytes
//     6    2 relocation items      8  2 header paragraphs       10  2 minimum extra paragraphs
//    12    2 maximum extra        14  2 initial SS              16  2 initial SP
//    18    2 checksum             20  2 initial IP              22  2 initial CS
//    24    2 relocation table     26  2 overlay number          28 32 sixteen reserved words
//    60    4 e_lfanew, the new header's offset
#define EXE_MZSIZE 64
typedef struct tagEXEMZ {
    WORD magic, cblp, cp, crlc, cparhdr, minalloc, maxalloc, ss, sp, csum, ip, cs, lfarlc, ovno;
    WORD res[16];
    DWORD lfanew;
} EXEMZ;
// The fourteen words in front of the reserved ones, in file order.
extern WORD EXEMZ::*const exe_mz_words[14];

// The NE header (64 bytes at e_lfanew; offsets from the new header).
//   off size meaning                     off size meaning
//     0    2 signature "NE"               2    1 linker version
//     3    1 linker revision              4    2 entry table offset
//     6    2 entry table length           8    4 checksum
//    12    2 flags                       14    2 automatic data segment
//    16    2 initial heap                18    2 initial stack
//    20    4 IP (low), CS (high)         24    4 SP (low), SS (high)
//    28    2 segments                    30    2 module references
//    32    2 nonresident table length    34    2 segment table offset
//    36    2 resource table offset       38    2 resident-name table offset
//    40    2 module-reference offset     42    2 imported-names offset
//    44    4 nonresident table (file)    48    2 moveable entry points
//    50    2 alignment shift             52    2 resource segments
//    54    1 target operating system     55    1 other flags
//    56    2 fast-load start             58    2 fast-load length
//    60    2 minimum code swap area      62    2 expected Windows version (minor, major)
#define EXE_NESIZE 64
typedef struct tagEXENE {
    WORD magic;
    BYTE ver, rev;
    WORD enttab, cbenttab;
    DWORD crc;
    WORD flags, autodata, heap, stack;
    DWORD csip, sssp;
    WORD cseg, cmod, cbnrestab, segtab, rsrctab, restab, modtab, imptab;
    DWORD nrestab;
    WORD cmovent, align, cres;
    BYTE exetyp, flagsothers;
    WORD fastload, fastlen, swaparea, expver;
} EXENE;

// The PE signature, file header and optional header, in the PE32 or the PE32+ form.
//   off size meaning (from e_lfanew)
//     0    4 signature "PE\0\0"
//     4   20 file header: machine 2, sections 2, time stamp 4, symbol table 4, symbols 4,
//            optional header size 2, characteristics 2
//    24      optional header: magic 2 (0x10B PE32, 0x20B PE32+), linker 1+1, code 4,
//            initialized 4, uninitialized 4, entry 4, base of code 4, then
//            PE32:  base of data 4, image base 4          PE32+: image base 8
//            section and file alignment 4+4, six version words, reserved 4, image size 4,
//            headers size 4, checksum 4, subsystem 2, DLL characteristics 2,
//            stack reserve, stack commit, heap reserve, heap commit (4 each in PE32, 8 in
//            PE32+), loader flags 4, directories 4, then 16 directories of address 4, size 4
#define EXE_PESIZE 248     // signature, file header and a PE32 optional header
#define EXE_PEWIDESIZE 264 // the same with a PE32+ optional header
#define EXE_PEMAGIC_WIDE 0x20B
#define EXE_PEDIRS 16
typedef struct tagEXEPE {
    DWORD signature;
    WORD machine, sections;
    DWORD timestamp, symbols, nsymbols;
    WORD optsize, characteristics;
    WORD magic;
    BYTE linkerMajor, linkerMinor;
    DWORD code, idata, udata, entry, baseCode, baseData;
    DWORD imageBase[2]; // low, high
    DWORD sectionAlign, fileAlign;
    WORD osMajor, osMinor, imageMajor, imageMinor, subMajor, subMinor;
    DWORD reserved1, imageSize, headersSize, checksum;
    WORD subsystem, dllChars;
    DWORD stackReserve[2], stackCommit[2], heapReserve[2], heapCommit[2]; // low, high
    DWORD loaderFlags, rvaCount;
    DWORD dirs[EXE_PEDIRS][2]; // virtual address, size
    WORD wide;                 // 1 for a PE32+ header
} EXEPE;

// A PE section header (40 bytes).
//   off size meaning
//     0    8 name, zero-padded           8  4 virtual size        12  4 virtual address
//    16    4 raw data size              20  4 raw data offset     24  4 relocations offset
//    28    4 line numbers offset        32  2 relocations         34  2 line numbers
//    36    4 characteristics
#define EXE_SECTIONSIZE 40
typedef struct tagEXESECTION {
    BYTE name[8];
    DWORD vsize, va, rawSize, rawPtr, relocPtr, linePtr;
    WORD nrelocs, nlines;
    DWORD characteristics;
} EXESECTION;

// The export directory (40 bytes).
//   off size meaning
//     0    4 characteristics      4  4 time stamp      8  2 major version  10  2 minor version
//    12    4 name                16  4 ordinal base   20  4 functions     24  4 names
//    28    4 function addresses  32  4 name pointers  36  4 name ordinals
#define EXE_EXPORTDIRSIZE 40
#define EXE_EXPORTNAMESAT 24 // offset of the number of names in the directory
typedef struct tagEXEEXPORTDIR {
    DWORD characteristics, timestamp;
    WORD major, minor;
    DWORD name, base, nfuncs, nnames, funcs, names, ordinals;
} EXEEXPORTDIR;

// An import descriptor (20 bytes).
//   off size meaning
//     0    4 lookup table   4  4 time stamp   8  4 forwarder chain   12  4 name   16  4 thunks
#define EXE_IMPORTDESCSIZE 20
typedef struct tagEXEIMPORTDESC {
    DWORD lookup, timestamp, forwarder, name, firstThunk;
} EXEIMPORTDESC;

// The filter state: the save data, then what the open and the sections fill and keep.
typedef struct tagEXEFILTERSTATE {
    EXESAVE save;
    EXEMZ mz;
    EXENE ne;
    EXEPE pe;
    EXESECTION section;
    DWORD edataVA, edataRaw, idataVA, idataRaw;
    DWORD edataSize, idataSize; // raw bytes of the two sections that the file holds
    EXEEXPORTDIR exportDir;     // its name and arrays as file offsets, EXE_NOWHERE when outside
    BOOL exportDirRead;         // the directory lies whole in the file
    EXEIMPORTDESC importDesc;
    WORD segEntry[4];
    WORD newFormat;
    WORD showExpectedVersion;
    DWORD fileSize;
} EXEFILTERSTATE;

#define EXE_SAVESIZE ((WORD)sizeof(EXESAVE))
static_assert(offsetof(EXEFILTERSTATE, save) == 0, "the save data comes first");

// What the two builds do apart: how a fixed text is written, how a header or table record is
// read, and their few differences of behaviour.
#define EXEB_SEGMENTBAIL 0x0001 // a segment entry that cannot be read whole gives up the file
#define EXEB_IMPORTBREAK 0x0002 // each import descriptor begins with one more empty line
typedef struct tagEXEBUILD {
    void (*PutText)(VWSOBLOCK* so, WORD text);
    // Reads count bytes at a file offset; answers how many came.
    WORD (*ReadRecord)(VWBUFREADER* r, DWORD offset, BYTE* buf, WORD count);
    WORD wFlags;
} EXEBUILD;

// Each filter library defines its build once under this name.
extern "C" __attribute__((visibility("hidden"))) const EXEBUILD exe_build;

// What every line of a read works with.
typedef struct tagEXECTX {
    EXEFILTERSTATE* st;
    VWSOBLOCK* so;
    VWBUFREADER* r;
    WORD kind;  // the break that ends the step: paragraph, or the end of the file
    WORD start; // the part at which the line began in this read
} EXECTX;

// ---- output (exe_output.cpp) ----
void exe_char(EXECTX* c, WORD ch);
void exe_string(EXECTX* c, const char* s);
void exe_text(EXECTX* c, WORD text);
void exe_attr(EXECTX* c, WORD attr, WORD on);
void exe_height(EXECTX* c, WORD height);
void exe_tab(EXECTX* c);
void exe_linebreak(EXECTX* c);
void exe_fmtnum(EXECTX* c, WORD value, WORD base, WORD digits);
void exe_hex4(EXECTX* c, WORD value);
void exe_hex8(EXECTX* c, DWORD value);
void exe_dec(EXECTX* c, WORD value);
void exe_dec2(EXECTX* c, WORD value);
void exe_version(EXECTX* c, WORD major, WORD minor);
BOOL exe_bit_texts(EXECTX* c, DWORD bits, const WORD* texts, WORD count);
void exe_heading(EXECTX* c, WORD text);
void exe_label(EXECTX* c, WORD text);
void exe_indents(EXECTX* c, LONG left, LONG right, LONG first);
BOOL exe_break(EXECTX* c);
BOOL exe_part(const EXECTX* c, WORD k);
BOOL exe_resumed(const EXECTX* c, WORD k);
BOOL exe_title_block(EXECTX* c, const WORD* titles, WORD count);
void exe_set_layout(EXECTX* c, WORD state);

// ---- reading (exe_read.cpp) ----
BOOL exe_seek(VWBUFREADER* r, DWORD offset);
WORD exe_counted_string(EXECTX* c, DWORD offset);
void exe_zstring(EXECTX* c, DWORD offset);
BOOL exe_read_section(EXECTX* c, WORD k);
BOOL exe_rva_edata(const EXEFILTERSTATE* st, DWORD rva, DWORD size, DWORD* offset);
BOOL exe_rva_idata(const EXEFILTERSTATE* st, DWORD rva, DWORD size, DWORD* offset);
SHORT exe_open(VWHFILE hFile, WORD id, LPCSTR name, VWFILTERINFO* info, void* state);
SHORT exe_seek_restart(VWHFILE hFile, void* state);

// ---- sections: each produces one line; TRUE when an inner break stopped the read ----
typedef BOOL (*EXELINERTN)(EXECTX* c);
BOOL exe_dos_line(EXECTX* c);
BOOL exe_ne_line(EXECTX* c);
BOOL exe_neseg_line(EXECTX* c);
BOOL exe_nenames_line(EXECTX* c);
BOOL exe_nemodref_line(EXECTX* c);
BOOL exe_pe_line(EXECTX* c);
BOOL exe_pescan_line(EXECTX* c);
BOOL exe_peexport_line(EXECTX* c);
BOOL exe_peimport_line(EXECTX* c);
BOOL exe_pesection_line(EXECTX* c);

// The line of a table that follows entry e: repeat counts the productions, and lines the skip
// rule passes over are followed on at once.
typedef BOOL (*EXESKIPRTN)(const EXEFILTERSTATE* st, SHORT line);
void exe_next_line(EXECTX* c, const EXELINE* table, EXESKIPRTN skip);
SHORT exe_follow(const EXEFILTERSTATE* st, const EXELINE* table, SHORT e, EXESKIPRTN skip);

// ---- the machine (exe_machine.cpp) ----
SHORT exe_section(VWHFILE hFile, void* state);
SHORT exe_read(VWHFILE hFile, void* state);
SHORT exe_tell(VWHFILE hFile, void* state);

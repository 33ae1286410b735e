// The identification rule table: one constant byte string of 219 byte-coded rules, each ending
// with FF E0, the table ending with FF E1; and the opcodes of its operations.
#pragma once

#include <w16/types.h>

#define FIOP_ESCAPE 0xFF
#define FIOP_LITERALFF 0xFF
#define FIOP_SEEK 0x01
#define FIOP_NOTBYTE 0x03
#define FIOP_BYTERANGE 0x04
#define FIOP_WORDOUTSIDE 0x05
#define FIOP_SKIP 0x06
#define FIOP_MATCH 0x08
#define FIOP_REWIND 0x0A
#define FIOP_CALL 0x0C
#define FIOP_ONEOF 0x0D
#define FIOP_EXT 0x0E
#define FIOP_SEEKEND 0x0F
#define FIOP_CLSID 0x10
#define FIOP_ENDRULE 0xE0
#define FIOP_ENDTABLE 0xE1

#define FI_RULECOUNT 219

// One rule as it is written in the source: its number, its id and its tests in the table's
// notation; the byte string is compiled from these.
struct FIRULESRC {
    WORD rule;
    WORD id;
    const char* tests;
};

extern const BYTE* const FIRULES;
extern const DWORD FIRULES_SIZE;
extern const FIRULESRC* const FIRULESOURCE;

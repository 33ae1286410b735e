// Test and tool helper: a stream-output trace sink. It plays the filter-access library and the
// chunker against any filter: it loads the filter, opens the stream, installs a recording routine
// for every stream-output id (made from the id list, so each records its own argument types),
// announces sections and reads until the file ends. Each call is kept as a record {id, typed
// arguments, answer}, with the save data at every stop; sotrace_line prints a record as the
// kvxsotrace tool shows it ("13 _SOPUTBREAK 1 0 -> 0"), and sotrace_nesting checks that what the
// calls open they close.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <vwfilter.h>
#include "kvharness.h"

// One argument of a recorded call: a number, or what a pointer argument pointed at.
struct SoArg {
    char form = 'W';   // W word, D dword, L signed dword, S text, P record or buffer
    long long num = 0; // the number; for S and P 1 when the pointer is not null
    bool null = false; // a null pointer
    std::string bytes; // S: the text; P: the record's bytes, where its size is known
};

// What an entry of the trace is: a call, or a step of the sink's own.
enum SoMark {
    SOMARK_CALL,    // a stream-output call
    SOMARK_SECTION, // the sink announced a section
    SOMARK_READ,    // the sink read once (kvxsotrace marks its reads)
    SOMARK_SAVE,    // the save data the filter gave at a stop
};

struct SoCall {
    SoMark mark = SOMARK_CALL;
    WORD id = 0;
    std::vector<SoArg> args;
    WORD answer = 0;
    std::vector<BYTE> save; // SOMARK_SAVE: the save data
    // Argument i as a number, or its bytes; 0 and empty past the last.
    long long num(size_t i) const { return i < args.size() ? args[i].num : 0; }
    std::string bytes(size_t i) const { return i < args.size() ? args[i].bytes : std::string(); }
};

struct SoTrace {
    HINSTANCE lib = 0;
    VWRTNS r{};
    VWHPROC proc = 0;
    DWORD_PTR local = 0;
    IOOBJ io = nullptr;
    VWFILTERINFO info{};
    SHORT open_result = 0;
    std::vector<SoCall> calls;
    // The answer of the break routine; by default stop at section and file ends only.
    std::function<WORD(WORD kind)> on_break;
    bool ended = false;       // the file-end break came
    bool section_end = false; // a section-end break came since the last section call
    bool print_save = true;   // record the save data after every stop
    // The column range _SOGETINFO answers for the chunk (first, last); none: the buffer is left as
    // the filter gave it.
    std::optional<std::pair<WORD, WORD>> columns;
    // The bytes each field of the database section takes (by its storage kind), from its field
    // records, and the field the next value is for: so the values of _SOPUTFIELD are kept.
    std::vector<size_t> field_sizes;
    size_t field_index = 0;
    // The user blocks the filter stored, by index.
    std::vector<std::vector<BYTE>> user_blocks;
};

// Loads the filter at a DOS path and opens the object for the id; false when either fails.
bool sotrace_open(SoTrace& t, const std::string& filter, IOOBJ io, WORD id, bool with_info = true);
// Announces the current section, or reads once.
void sotrace_section(SoTrace& t);
void sotrace_read(SoTrace& t);
// Sections and reads until the file ends (at most limit reads).
void sotrace_run(SoTrace& t, int limit = 100000);
void sotrace_close(SoTrace& t);
// The name of a stream-output id ("_SOPUTCHAR").
const char* sotrace_name(WORD id);
// An entry as the trace tool prints it: "13 _SOPUTBREAK 1 0 -> 0", "section", "read",
// "save 00 01 ...".
std::string sotrace_line(const SoCall& c);
// The arguments of a call as sotrace_line prints them, each after a blank (" 1 0").
std::string sotrace_args(const SoCall& c);
// The cell calls of a trace, one a line: "data S D F P A T" (storage, display, flags dword,
// precision, alignment, attributes), "text A T N more M" (alignment, attributes, length, more
// follows), "more N more M".
std::vector<std::string> sotrace_cell_calls(const std::vector<SoCall>& calls);

// A filter's calls for a file, read through to its end or its bail-out (whose call is then the
// last): the open's result, the filter information and the calls.
struct SoFileTrace {
    SHORT open_result = 0;
    VWFILTERINFO info{};
    std::vector<SoCall> calls;
};
// The object is closed afterwards; a null object gives an empty trace.
SoFileTrace sotrace_file(const std::string& filter, IOOBJ io, WORD id);

// The calls in a compact form: characters as text (others as "<n>"), every other call in braces
// with its name, less the _SOPUT or _SO head and in lower case, and its arguments
// ("{charattr 2 1}"). With after, only what follows the first call of that id.
std::string sotrace_compact(const std::vector<SoCall>& calls, WORD after = 0);

// Checks that the calls open and close in pairs, properly nested: font table, tab stops, header
// information, column and field information, palette, table, tags and typed tags, sub-documents;
// that entries come inside their list (font-table entries, tab stops, header entries, column and
// field records, palette entries, row formats and cell records inside a table, as many cell
// records as the row format has cells) and row and cell ends inside a table; and that nothing is
// open at a section end or the file end. Answers "" or what is wrong, at which call.
std::string sotrace_nesting(const std::vector<SoCall>& calls);
// The harness's trace case: the file (its companions beside it) through the filter at a DOS path
// under the trace sink, read
// to its end once straight through and once with a stop at every third paragraph end; a fault
// when the nesting check finds fault with either, an error when the filter refuses the file or
// bails out.
KvCaseResult sotrace_case(const std::string& filter, const std::vector<BYTE>& file, WORD id,
                          const std::vector<KvFile>& companions = {},
                          const std::string& name = "");

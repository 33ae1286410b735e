// Test and tool helper: a stream-output trace sink. It plays the filter-access library and the
// chunker against any filter: it loads the filter, opens the stream, installs a recording routine
// for every stream-output id, announces sections and reads until the file ends, and keeps one line
// per call ("13 _SOPUTBREAK 1 0 -> 0"), with the save data at every stop.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <vwfilter.h>

struct SoTrace {
    HINSTANCE lib = 0;
    VWRTNS r{};
    VWHPROC proc = 0;
    DWORD_PTR local = 0;
    IOOBJ io = nullptr;
    VWFILTERINFO info{};
    SHORT open_result = 0;
    std::vector<std::string> calls;
    // The answer of the break routine; by default stop at section and file ends only.
    std::function<WORD(WORD kind)> on_break;
    bool ended = false;       // the file-end break came
    bool section_end = false; // a section-end break came since the last section call
    bool print_save = true;   // record the save data after every stop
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

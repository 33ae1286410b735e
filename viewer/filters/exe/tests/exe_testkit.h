// The executable filters' test helpers: a report as extracted text (through the chunker, the
// localized strings looked up as the document engine shows them), as a compact trace of its
// stream-output calls, and the restart check at every paragraph break of the report.
#pragma once

#include <string>
#include <vector>
#include <kvio.h>
#include <w16/w16.h>

// The DOS path of a build: KS89EXE2.DLL, or the older KS89EXE.DLL.
std::string exe_filter(bool old);

// The report's text: paragraphs and line breaks as line ends, tabs as tabs, the localized strings
// as their texts. ended tells whether the file's end came (a bail-out leaves it false).
struct ExeText {
    bool opened = false;
    bool ended = false;
    std::string text;
    std::vector<std::string> lines;
};
ExeText exe_text(const std::string& filter, const std::vector<BYTE>& file);
// The same over an I/O object the caller made (closed with the document).
ExeText exe_text_io(const std::string& filter, IOOBJ io);
// Whether a line of the text is exactly want.
bool exe_has_line(const ExeText& t, const std::string& want);
// The lines from the first one that is exactly from, up to (not including) the first one after it
// that begins with stop (or to the end).
std::vector<std::string> exe_lines_between(const ExeText& t, const std::string& from,
                                           const std::string& stop);

// The stream-output calls of the whole report, compact: characters run together, every other call
// in braces ({attr 2 1}, {h 28}, {loc 13100}, {x 5}, {brk 1}, {tabs}{tab 2 2880}..., {ind 3100 0
// 0}, {bail}); ended tells whether the end of the file came.
struct ExeCalls {
    bool opened = false;
    bool ended = false;
    std::string calls;
    std::vector<WORD> ids; // every stream-output id called
    std::string nesting;   // what the trace's nesting check finds wrong, "" for nothing
};
ExeCalls exe_calls(const std::string& filter, const std::vector<BYTE>& file);

// The restart check at every paragraph break: the report is read once with the state taken at
// each break, as the chunker takes it; then for each break a fresh instance restored to that
// state must write exactly the content (characters, texts, tabs, line and paragraph breaks) the
// first reading wrote after it. breaks counts the breaks checked; failure says where they differ.
struct ExeBreakCheck {
    bool ok = true;
    int breaks = 0;
    std::string failure;
};
ExeBreakCheck exe_break_restart_check(const std::string& filter, const std::vector<BYTE>& file);

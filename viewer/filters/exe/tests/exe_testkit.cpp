// The executable filters' test helpers: extracted text from the chunks, the compact trace, and the
// restart check at every paragraph break.
#include "exe_testkit.h"
#include <cstdio>
#include <cstring>
#include <chdecode.h>
#include <chdoc.h>
#include <kvlocal.h>
#include <kvmemio.h>
#include <so_text.h>
#include <sotrace.h>
#include "exe_fixtures.h"

namespace {

IOOBJ memory_io(const std::vector<BYTE>& file) {
    IOOBJ io = nullptr;
    // The file bytes are wrapped in a memory object that is itself handed over as the file
    // specification, so no file on disk is needed.
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
    return io;
}

// The text of a localized string id as the document engine shows it.
std::string local_string(long id) {
    char buf[80] = {};
    LOGETSTRING((LOSTRINGID)id, buf, sizeof buf, 0);
    // Ends the text by force, so a string that fills all 80 bytes still stops inside the buffer.
    buf[sizeof buf - 1] = 0;
    return buf;
}

// Plain text from the readable form of text chunks: tokens in braces, bytes escaped as \xNN.
void plain_text(const std::string& r, std::string& out, bool* ended) {
    // Tokens without a branch below leave no text. The flag behind ended is set but never cleared,
    // so one flag can be carried over the chunks of a document.
    for (size_t i = 0; i < r.size(); ++i) {
        char ch = r[i];
        // An escape takes four characters: "\x41" adds "A", and i += 3 with the loop's own step
        // moves past it. A backslash too near the end for two digits is kept as plain text.
        if (ch == '\\' && i + 3 < r.size() && r[i + 1] == 'x') {
            out += (char)strtol(r.substr(i + 2, 2).c_str(), nullptr, 16);
            i += 3;
            continue;
        }
        // Line feeds in the readable form are layout only; the report's own line ends come from
        // tokens such as {p}.
        if (ch == '\n') continue;
        if (ch != '{') {
            out += ch;
            continue;
        }
        size_t end = r.find('}', i);
        // A brace that is never closed ends the conversion, and what follows it is dropped.
        if (end == std::string::npos) break;
        std::string tok = r.substr(i + 1, end - i - 1);
        i = end;
        long a = 0, b = 0;
        if (sscanf(tok.c_str(), "loc %ld", &a) == 1)
            out += local_string(a);
        else if (tok == "p")
            out += '\n';
        else if (tok == "tab" || tok == "sp 1/0")
            out += '\t';
        else if (tok == "sp 5/0")
            out += '\n';
        else if (sscanf(tok.c_str(), "x %lx/%ld", &a, &b) == 2)
            out += (char)a;
        else if (tok == "eof")
            *ended = true;
    }
}

// Blank lines are kept, but a final line feed adds no extra line: "a\n\nb\n" gives "a", "" and
// "b", and an empty text gives no lines.
std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= s.size()) {
        size_t nl = s.find('\n', at);
        if (nl == std::string::npos) {
            if (at < s.size()) out.push_back(s.substr(at));
            break;
        }
        out.push_back(s.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// The content of one recorded call: characters, texts, tabs, line and paragraph breaks; empty for
// calls that only set properties.
std::string content_of(const SoCall& c) {
    if (c.mark != SOMARK_CALL) return "";
    switch (c.id) {
    case SO_PUTCHAR: return std::string(1, (char)c.num(0));
    // Only the low 16 bits of the argument count as the string's id.
    case SO_PUTLOCALSTRING: return "{loc " + std::to_string(c.num(0) & 0xFFFF) + "}";
    case SO_PUTSPECIALCHARX: return "{x " + std::to_string(c.num(0)) + "}";
    case SO_PUTBREAK: return "{brk " + std::to_string(c.num(0)) + "}";
    case SO_BAILOUT: return "{bail}";
    default: return "";
    }
}

// The compact form of one recorded call.
std::string compact_of(const SoCall& c) {
    if (c.mark != SOMARK_CALL) return "";
    std::string content = content_of(c);
    // Calls that write content look the same here as in the restart check; the switch below is
    // left for the calls that set properties.
    if (!content.empty() || c.id == SO_PUTCHAR) return content;
    std::string args = sotrace_args(c);
    switch (c.id) {
    case SO_PUTCHARATTR: return "{attr" + args + "}";
    case SO_PUTCHARHEIGHT: return "{h" + args + "}";
    case SO_PUTPARAINDENTS: return "{ind" + args + "}";
    case SO_STARTTABSTOPS: return "{tabs}";
    case SO_ENDTABSTOPS: return "{/tabs}";
    case SO_PUTTABSTOP: {
        std::string rec = c.bytes(0);
        // The record is decoded from a bare pointer, so its length has to be checked first.
        if (rec.size() < SOTABSTOP_SIZE) return "{tab ?}";
        SOTABSTOP t = so_get_tabstop((const BYTE*)rec.data());
        return "{tab " + std::to_string(t.kind) + " " + std::to_string(t.pos) + "}";
    }
    case SO_PUTSECTIONTYPE: return "{sect" + args + "}";
    default: return "{" + std::string(sotrace_name(c.id)) + args + "}";
    }
}

// A bail-out the sink met, as a call of its own.
SoCall bailout_call() {
    SoCall c;
    c.id = SO_BAILOUT;
    return c;
}

// A trace sink over the file; false when the filter refused it.
bool open_trace(SoTrace& t, const std::string& filter, const std::vector<BYTE>& file) {
    t.print_save = false;
    return sotrace_open(t, filter, memory_io(file), EXE_FILE_ID) && t.open_result == 0;
}

// Reads until the end of the file, a bail-out or limit reads.
void read_on(SoTrace& t, int limit) {
    try {
        // The limit stops a filter that would never reach its end. A bail-out arrives as an
        // exception and is recorded as a call, so it shows up in the compact trace and can be
        // compared like other content; ended is not set by it.
        for (int i = 0; i < limit && !t.ended; ++i) sotrace_read(t);
    } catch (const std::exception&) {
        t.calls.push_back(bailout_call());
    }
}

} // namespace

std::string exe_filter(bool old) {
    return chdoc_bin_path(old ? "KS89EXE.DLL" : "KS89EXE2.DLL");
}

ExeText exe_text(const std::string& filter, const std::vector<BYTE>& file) {
    return exe_text_io(filter, memory_io(file));
}

ExeText exe_text_io(const std::string& filter, IOOBJ io) {
    ExeText t;
    ChDoc d = chdoc_open_io(filter, io, EXE_FILE_ID);
    t.opened = d.chunker;
    if (t.opened) {
        // Reading everything first lets the loops below run over the sections and chunks of the
        // whole document.
        chdoc_read_all(d);
        for (WORD s = 0; s < chdoc_sections(d); ++s)
            for (WORD k = 0; k < chdoc_chunks(d, s); ++k)
                plain_text(chdecode_text(chdoc_chunk(d, s, k)), t.text, &t.ended);
    }
    chdoc_close(d);
    t.lines = split_lines(t.text);
    return t;
}

bool exe_has_line(const ExeText& t, const std::string& want) {
    for (const std::string& l : t.lines)
        if (l == want) return true;
    return false;
}

// The line equal to from comes first in the result, so callers find the first row below a heading
// at index 1. The stop line is matched by its beginning and left out; an empty stop runs to the
// end of the report.
std::vector<std::string> exe_lines_between(const ExeText& t, const std::string& from,
                                           const std::string& stop) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : t.lines) {
        if (!in) {
            in = l == from;
        } else if (!stop.empty() && l.rfind(stop, 0) == 0) {
            break;
        }
        if (in) out.push_back(l);
    }
    return out;
}

ExeCalls exe_calls(const std::string& filter, const std::vector<BYTE>& file) {
    ExeCalls c;
    SoTrace t;
    c.opened = open_trace(t, filter, file);
    // For a refused file nesting stays empty, just as for a well nested report, so callers must
    // look at opened first.
    if (c.opened) {
        sotrace_section(t);
        read_on(t, 100000);
        c.ended = t.ended;
        for (const SoCall& l : t.calls) {
            if (l.mark == SOMARK_CALL) c.ids.push_back(l.id);
            c.calls += compact_of(l);
        }
        c.nesting = sotrace_nesting(t.calls);
    }
    sotrace_close(t);
    return c;
}

// The first reading saves the filter's state at each paragraph break. Then a fresh instance is
// opened for each save, given that state, and its content compared with what the first reading
// wrote after the break. Calls that only set properties are left out of the comparison.
ExeBreakCheck exe_break_restart_check(const std::string& filter, const std::vector<BYTE>& file) {
    ExeBreakCheck out;
    struct Stop {
        size_t call; // index of the break's trace line
        std::vector<BYTE> save;
    };
    std::vector<Stop> stops;
    SoTrace t;
    if (!open_trace(t, filter, file)) {
        sotrace_close(t);
        return out;
    }
    WORD size = 0;
    // The filter tells the size of its saved state, and every save buffer is made that long.
    t.r.GetInfo(&size, VWINFO_SAVESIZE, t.proc);
    t.on_break = [&](WORD kind) -> WORD {
        // A nonzero answer stops the current read and zero lets it go on; read_on then starts the
        // next read after a stop.
        if (kind != SOBRK_PARA) return 1;
        Stop s{t.calls.size(), std::vector<BYTE>(size)};
        // The stream position is noted before the state is copied out; the restart mirrors this
        // with SetData first and StreamSeek after it.
        t.r.StreamTell(t.local, t.proc);
        t.r.GetData(s.save.data(), t.proc);
        stops.push_back(std::move(s));
        return 0;
    };
    sotrace_section(t);
    read_on(t, 100000);
    std::vector<std::string> first;
    // Maps a call's index to the number of content entries before it. Calls attr, "A", break, "B"
    // give the contents "A", break, "B" and the map 0, 0, 1, 2, 3. The extra last entry keeps an
    // index equal to the number of calls valid.
    std::vector<size_t> at_call(t.calls.size() + 1, 0);
    for (size_t i = 0; i < t.calls.size(); ++i) {
        at_call[i] = first.size();
        std::string c = content_of(t.calls[i]);
        if (!c.empty()) first.push_back(c);
    }
    at_call[t.calls.size()] = first.size();
    sotrace_close(t);
    // Each restart reads a chunk's worth: up to 64 paragraphs.
    for (const Stop& s : stops) {
        SoTrace r;
        if (!open_trace(r, filter, file)) {
            out.ok = false;
            out.failure = "the filter refused the file on a restart";
            break;
        }
        int paras = 0;
        // Other kinds of break stop the read at once and are not counted; the 64th paragraph break
        // stops it too.
        r.on_break = [&](WORD kind) -> WORD { return kind != SOBRK_PARA || ++paras >= 64; };
        r.r.SetData((LPVOID)s.save.data(), r.proc);
        r.r.StreamSeek(r.local, r.proc);
        try {
            sotrace_read(r);
        } catch (const std::exception&) {
            r.calls.push_back(bailout_call());
        }
        // The restart begins after the break, so the break's own entry is skipped: in the example
        // above the break is call 2, its entry is 1, and comparing starts at entry 2, "B".
        size_t k = at_call[s.call] + 1;
        for (const SoCall& line : r.calls) {
            std::string c = content_of(line);
            if (c.empty()) continue;
            // Content beyond the end of the first reading is a failure too. The comparison runs as
            // far as the restart wrote, not to the end of the report.
            if (k >= first.size() || first[k] != c) {
                out.ok = false;
                out.failure = "restart at break " + std::to_string(out.breaks) + ": expected " +
                              (k < first.size() ? first[k] : "the end") + " at content " +
                              std::to_string(k) + ", got " + c;
                break;
            }
            ++k;
        }
        sotrace_close(r);
        // Counted after the comparison, so the failure text numbers the breaks from 0.
        ++out.breaks;
        if (!out.ok) break;
    }
    return out;
}

// The RTF filter's test helpers: the trace sink's lines turned into a compact text.
#include "rtfcalls.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <kvmemio.h>
#include "w16test.h"

// Runs RTF texts through the filter and turns the outcome into strings or documents a test can
// compare. A text becomes either a byte vector or a memory I/O object; rtf_calls and rtf_text
// trace the filter over that object, walk the recorded calls, then close the trace before the
// object it reads from. rtf_doc goes through the chunker instead, and unrtf_text gives another
// program's reading of the same bytes.
std::string rtf_filter() {
    return chdoc_bin_path("KS89RTF.DLL");
}

std::vector<BYTE> rtf_bytes(const std::string& s) {
    return std::vector<BYTE>(s.begin(), s.end());
}

// The caller closes the returned object through its own Close.
IOOBJ rtf_io(const std::string& s) {
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(rtf_bytes(s))), IOFLAG_READ);
    return io;
}

namespace {

// The short name of a call: its routine name without the _SO or _SOPUT head, lower case.
std::string short_name(const std::string& name) {
    std::string n = name;
    // The longer head is tested first, since "_SO" also begins "_SOPUT": "_SOPUTCHARATTR" becomes
    // "charattr" and then "attr".
    if (n.rfind("_SOPUT", 0) == 0)
        n = n.substr(6);
    else if (n.rfind("_SO", 0) == 0)
        n = n.substr(3);
    for (char& c : n) c = (char)tolower((unsigned char)c);
    // Matched whole and after lowering the case, so entries must be lower case. A name not listed
    // is returned in full.
    static const struct {
        const char* from;
        const char* to;
    } k_short[] = {
        {"charattr", "attr"},      {"charheight", "h"},      {"paraalign", "q"},
        {"paraindents", "ind"},    {"paraspacing", "sp"},    {"charfontbyid", "font"},
        {"specialcharx", "x"},     {"break", "brk"},         {"margins", "marg"},
        {"starttabstops", "tabs"}, {"endtabstops", "/tabs"}, {"tabstop", "tab"},
        {"startfonttable", "ft"},  {"endfonttable", "/ft"},  {"fonttableentry", "fe"},
        {"begintable", "table"},   {"endtable", "/table"},   {"tablerowformat", "row"},
        {"tablecellinfo", "cell"}, {"graphicobject", "obj"}, {"sectiontype", "sect"},
    };
    for (const auto& s : k_short)
        if (n == s.from) return s.to;
    return n;
}

} // namespace

std::string rtf_calls(const std::string& rtf, bool body, SHORT* open_result, VWFILTERINFO* info) {
    IOOBJ io = rtf_io(rtf);
    SoTrace t;
    t.print_save = false;
    bool opened = sotrace_open(t, rtf_filter(), io, RTF_ID);
    // Set even when the open fails, so a test can check the refusal; the returned text is then
    // empty.
    if (open_result) *open_result = t.open_result;
    if (info) *info = t.info;
    std::string out;
    if (opened && t.open_result == 0) {
        sotrace_run(t, 100000);
        // With body, everything up to and including the first font call is dropped. If no such
        // call comes, the result is empty.
        bool in_body = !body;
        for (const SoCall& c : t.calls) {
            if (c.mark != SOMARK_CALL) continue;
            if (!in_body) {
                if (c.id == SO_PUTCHARFONTBYID) in_body = true;
                continue;
            }
            if (c.id == SO_PUTCHAR) {
                long long ch = c.num(0);
                // Printable ASCII stands as itself, any other code as a number: 233 gives "<233>".
                out += ch >= 32 && ch < 127 ? std::string(1, (char)ch)
                                            : "<" + std::to_string(ch) + ">";
                continue;
            }
            out += "{" + short_name(sotrace_name(c.id)) + sotrace_args(c) + "}";
        }
    }
    sotrace_close(t);
    io->Close(io);
    return out;
}

std::string rtf_text(const std::string& rtf) {
    IOOBJ io = rtf_io(rtf);
    SoTrace t;
    t.print_save = false;
    std::string out;
    if (sotrace_open(t, rtf_filter(), io, RTF_ID)) {
        sotrace_run(t, 100000);
        for (const SoCall& c : t.calls) {
            if (c.mark != SOMARK_CALL) continue;
            if (c.id == SO_PUTCHAR) out += (char)c.num(0);
            // Only paragraph breaks give a line end; other breaks leave no mark in the text.
            if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_PARA) out += '\n';
        }
    }
    sotrace_close(t);
    io->Close(io);
    return out;
}

std::string unrtf_text(const std::string& rtf) {
    std::string path = w16test_root() + "/unrtf.rtf";
    {
        std::ofstream f(path, std::ios::binary);
        f << rtf;
    }
    FILE* p = popen(("unrtf --text '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return "unrtf failed";
    std::string all;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) all.append(buf, n);
    // pclose waits for the shell and returns its status, which is also nonzero when unrtf is not
    // installed.
    if (pclose(p) != 0) return "unrtf failed";
    // The text follows the line of dashes that ends unrtf's header.
    const std::string rule = "-----------------\n";
    size_t at = all.find(rule);
    return at == std::string::npos ? "unrtf failed" : all.substr(at + rule.size());
}

ChDoc rtf_doc(const std::string& rtf) {
    ChDoc d = chdoc_open(rtf_filter(), rtf_bytes(rtf), RTF_ID);
    // A document that failed to open is returned unread, with its error for the caller to check.
    // Either way the caller passes it to chdoc_close, as Shown does.
    if (d.chunker) chdoc_read_all(d);
    return d;
}

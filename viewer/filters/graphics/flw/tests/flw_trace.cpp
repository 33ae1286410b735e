// The Freelance tests' trace of a file through the filter.
#include "flw_trace.h"
#include <cstring>
#include <kvbytes.h>
#include <so_vector.h>
#include "chdoc.h"
#include "flw_fixtures.h"

// Runs a file through the filter and turns the recorded calls into text that tests can compare. A
// drawing is first written to bytes; each vector item then becomes a line in both the whole trace
// and the current section. SO_PUTSECTIONTYPE starts a section, so items before the first one reach
// the whole trace alone.
std::string flw_filter() {
    return chdoc_bin_path("KS89FLW.DLL");
}

// An item as a line: its name and its data as signed words; runs as their characters.
std::string item_line(const SoCall& c) {
    WORD id = (WORD)c.num(0);
    std::string d = c.bytes(2);
    const BYTE* p = (const BYTE*)d.data();
    std::string s = sov_name(id);
    // Data too short to hold the bytes before the characters falls through to the word listing.
    if ((id == SOVO_FRAMETEXT && d.size() >= 2) || (id == SOVO_TEXT && d.size() >= 8)) {
        size_t at = id == SOVO_TEXT ? 8 : 2;
        s += " \"" + d.substr(at) + "\"";
        return s;
    }
    if (id == SOVA_FONT && d.size() >= SOVLOGFONT_SIZE)
        return s + " " + std::to_string((SHORT)kv_get16(p)) + " " +
               std::string((const char*)p + 18, strnlen((const char*)p + 18, 32));
    // An odd last byte is dropped: 5 bytes give two words.
    for (size_t i = 0; i + 1 < d.size(); i += 2) s += " " + std::to_string((SHORT)kv_get16(p + i));
    return s;
}

Trace trace(const std::vector<BYTE>& bytes, WORD id) {
    Trace t;
    SoFileTrace f = sotrace_file(flw_filter(), chdoc_fixture_io(bytes), id);
    t.open = f.open_result;
    t.info = f.info;
    for (const SoCall& c : f.calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTSECTIONTYPE) t.pages.emplace_back();
        if (c.id == SO_VECTOROBJECT || c.id == SO_VECTORATTR) {
            std::string l = item_line(c);
            t.lines.push_back(l);
            if (!t.pages.empty()) t.pages.back().push_back(l);
            continue;
        }
        // c_str ends the name at its first NUL, keeping the terminator out of comparisons.
        if (c.id == SO_PUTSECTIONNAME) t.names.push_back(c.bytes(0).c_str());
        if (c.id == SO_PUTVECTORHEADER) t.headers.push_back(sotrace_line(c));
        t.lines.push_back(sotrace_line(c));
    }
    return t;
}

Trace trace(const KvFlwDoc& d) {
    return trace(kvflw_write(d), kvflw_id(d));
}

KvFlwDoc one_page(const std::vector<KvFlwObject>& objects) {
    KvFlwDoc d = flw_sample();
    // Only the pages are cut; the sample's masters and styles stay for tests to use.
    d.pages.resize(1);
    d.pages[0].master = -1;
    d.pages[0].objects = objects;
    return d;
}


// The WordPerfect 5 filter's test helpers over the trace sink and libwpd's tools.
#include "wp5calls.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <kvmemio.h>
#include "w16test.h"

std::string wp5_filter() {
    return chdoc_bin_path("KS89WP5.DLL");
}

Wp5Trace wp5_trace(const std::vector<BYTE>& file, WORD id) {
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
    return sotrace_file(wp5_filter(), io, id);
}

std::string wp5_compact(const std::vector<SoCall>& calls, bool body) {
    return sotrace_compact(calls, body ? SO_PUTPARAINDENTS : 0);
}

std::string wp5_calls(const std::vector<BYTE>& file, WORD id) {
    return wp5_compact(wp5_trace(file, id).calls);
}

std::string wp5_text(const std::vector<BYTE>& file, WORD id) {
    std::string out;
    int depth = 0, tags = 0;
    for (const SoCall& c : wp5_trace(file, id).calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_BEGINTAG) ++tags;
        if (c.id == SO_ENDTAG) --tags;
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCBEGIN) ++depth;
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCEND) --depth;
        if (depth || tags) continue;
        if (c.id == SO_PUTCHAR) out += (char)c.num(0);
        if (c.id == SO_PUTSPECIALCHARX && (c.num(0) == SOCHAR_TAB || c.num(0) == SOCHAR_CELLTAB))
            out += '\t';
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_HARDHYPHEN) out += '-';
        if (c.id == SO_PUTBREAK && (c.num(0) == SOBRK_PARA || c.num(0) == SOBRK_TABLECELL))
            out += '\n';
    }
    return out;
}

bool wpd_tools_present() {
    return system("command -v wpd2text >/dev/null 2>&1") == 0;
}

std::string wpd_tool(const char* tool, const std::vector<BYTE>& file) {
    std::string path = w16test_root() + "/wpd_tool.wp5";
    {
        std::ofstream f(path, std::ios::binary);
        f.write((const char*)file.data(), (std::streamsize)file.size());
    }
    FILE* p = popen((std::string(tool) + " '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return std::string(tool) + " failed";
    std::string all;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) all.append(buf, n);
    if (pclose(p) != 0) return std::string(tool) + " failed";
    return all;
}

std::string wpd2text(const std::vector<BYTE>& file) {
    return wpd_tool("wpd2text", file);
}

namespace {

// A character with its marks.
std::string marked(char c, bool b, bool i, bool u) {
    std::string out(1, c);
    if (b) out += 'B';
    if (i) out += 'I';
    if (u) out += 'U';
    return out + " ";
}

} // namespace

std::string wp5_attributed(const std::vector<BYTE>& file) {
    std::string out;
    bool b = false, i = false, u = false;
    int depth = 0, tags = 0;
    for (const SoCall& c : wp5_trace(file).calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_BEGINTAG) ++tags;
        if (c.id == SO_ENDTAG) --tags;
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCBEGIN) ++depth;
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCEND) --depth;
        if (c.id == SO_PUTCHARATTR) {
            bool on = c.num(1) != 0;
            if (c.num(0) == SOATTR_BOLD) b = on;
            if (c.num(0) == SOATTR_ITALIC) i = on;
            if (c.num(0) == SOATTR_UNDERLINE || c.num(0) == SOATTR_WUNDERLINE) u = on;
        }
        if (depth || tags || c.id != SO_PUTCHAR || c.num(0) == ' ') continue;
        out += marked((char)c.num(0), b, i, u);
    }
    return out;
}

std::string wpd2raw_attributed(const std::vector<BYTE>& file) {
    std::string raw = wpd_tool("wpd2raw", file), out;
    bool b = false, i = false, u = false;
    size_t at = 0;
    while (at < raw.size()) {
        size_t end = raw.find('\n', at);
        if (end == std::string::npos) end = raw.size();
        std::string line = raw.substr(at, end - at);
        at = end + 1;
        size_t lead = line.find_first_not_of(' ');
        if (lead == std::string::npos) continue;
        line = line.substr(lead);
        if (line.rfind("openSpan(", 0) == 0) {
            b = line.find("fo:font-weight: bold") != std::string::npos;
            i = line.find("fo:font-style: italic") != std::string::npos;
            u = line.find("style:text-underline-type: single") != std::string::npos;
        } else if (line.rfind("insertText(text: ", 0) == 0 && line.back() == ')') {
            std::string text = line.substr(17, line.size() - 18);
            for (char c : text)
                if (c != ' ') out += marked(c, b, i, u);
        }
    }
    return out;
}

// libwpd's readers over a fixture's bytes: the file is written beside the test's drives and the
// tool's output read back.
#include "kvwpdtools.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <so_text.h>
#include "w16test.h"

// Puts libwpd's view of a fixture and a filter's recorded calls into the same text forms so that a
// test can compare them. One half writes the bytes to a file, runs a command-line tool on it and
// parses what it prints; the other walks the trace and leaves out tags and sub-documents. Both
// marked forms are built by wpd_marked. The input file has one fixed name under the test root, so
// runs that share a root must follow one another.
bool wpd_tools_present() {
    return system("command -v wpd2text >/dev/null 2>&1") == 0;
}

std::string wpd_tool(const char* tool, const std::vector<unsigned char>& file) {
    std::string path = w16test_root() + "/wpd_tool.wpd";
    {
        // The enclosing block closes the stream, so the bytes are written out before the tool
        // opens the file.
        std::ofstream f(path, std::ios::binary);
        f.write((const char*)file.data(), (std::streamsize)file.size());
    }
    FILE* p = popen((std::string(tool) + " '" + path + "' 2>/dev/null").c_str(), "r");
    if (!p) return std::string(tool) + " failed";
    std::string all;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) all.append(buf, n);
    // A non-zero exit status discards whatever was read. A tool that isn't installed ends here
    // too, since the shell itself starts but exits with an error.
    if (pclose(p) != 0) return std::string(tool) + " failed";
    return all;
}

std::string wpd2text(const std::vector<unsigned char>& file) {
    return wpd_tool("wpd2text", file);
}

std::string wpd_marked(char c, bool b, bool i, bool u) {
    std::string out(1, c);
    if (b) out += 'B';
    if (i) out += 'I';
    if (u) out += 'U';
    return out + " ";
}

std::string wpd2raw_attributed(const std::vector<unsigned char>& file) {
    std::string raw = wpd_tool("wpd2raw", file), out;
    bool b = false, i = false, u = false;
    size_t at = 0;
    while (at < raw.size()) {
        size_t end = raw.find('\n', at);
        // A last line without a line end runs to the end of the output, and the step past it ends
        // the loop.
        if (end == std::string::npos) end = raw.size();
        std::string line = raw.substr(at, end - at);
        at = end + 1;
        size_t lead = line.find_first_not_of(' ');
        if (lead == std::string::npos) continue;
        line = line.substr(lead);
        if (line.rfind("openSpan(", 0) == 0) {
            // An openSpan line sets all three marks anew, so a property it doesn't name is off.
            b = line.find("fo:font-weight: bold") != std::string::npos;
            i = line.find("fo:font-style: italic") != std::string::npos;
            u = line.find("style:text-underline-type: single") != std::string::npos;
        } else if (line.rfind("insertText(text: ", 0) == 0 && line.back() == ')') {
            // The opening text is 17 characters long and the closing bracket one more:
            // "insertText(text: ab)" has 20 characters and yields the two of "ab".
            std::string text = line.substr(17, line.size() - 18);
            for (char c : text)
                if (c != ' ') out += wpd_marked(c, b, i, u);
        }
    }
    return out;
}

namespace {

// Counts the tags and sub-documents a call opens or closes; true for a call of the main text.
bool main_text_call(const SoCall& c, int& nested) {
    // The depth lives with the caller, so this has to see the trace's calls in order, including
    // those the caller then drops.
    if (c.mark != SOMARK_CALL) return false;
    if (c.id == SO_BEGINTAG || (c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCBEGIN)) ++nested;
    // The call that closes the outermost level already counts as main text. That adds nothing to
    // the output, as neither caller writes anything for an end tag or a sub-document's end.
    if (c.id == SO_ENDTAG || (c.id == SO_PUTBREAK && c.num(0) == SOBRK_SUBDOCEND)) --nested;
    return nested == 0;
}

} // namespace

std::string wpd_calls_text(const std::vector<SoCall>& calls) {
    std::string out;
    int nested = 0;
    for (const SoCall& c : calls) {
        if (!main_text_call(c, nested)) continue;
        if (c.id == SO_PUTCHAR) out += (char)c.num(0);
        if (c.id == SO_PUTSPECIALCHARX && (c.num(0) == SOCHAR_TAB || c.num(0) == SOCHAR_CELLTAB))
            out += '\t';
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_HARDHYPHEN) out += '-';
        if (c.id == SO_PUTBREAK && (c.num(0) == SOBRK_PARA || c.num(0) == SOBRK_TABLECELL))
            out += '\n';
    }
    return out;
}

std::string wpd_calls_attributed(const std::vector<SoCall>& calls) {
    std::string out;
    bool b = false, i = false, u = false;
    int nested = 0;
    for (const SoCall& c : calls) {
        bool main = main_text_call(c, nested);
        // Attribute calls are followed inside tags and sub-documents as well; just the characters
        // there are left out.
        if (c.mark == SOMARK_CALL && c.id == SO_PUTCHARATTR) {
            bool on = c.num(1) != 0;
            if (c.num(0) == SOATTR_BOLD) b = on;
            if (c.num(0) == SOATTR_ITALIC) i = on;
            if (c.num(0) == SOATTR_UNDERLINE || c.num(0) == SOATTR_WUNDERLINE) u = on;
        }
        if (!main || c.id != SO_PUTCHAR || c.num(0) == ' ') continue;
        out += wpd_marked((char)c.num(0), b, i, u);
    }
    return out;
}


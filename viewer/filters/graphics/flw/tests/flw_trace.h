// The Freelance tests' view of a file: the filter's calls through the trace sink, items as
// lines of their name and signed words (runs as their characters), split by section.
#pragma once

#include <string>
#include <vector>
#include <kvflwwriter.h>
#include <sotrace.h>

std::string flw_filter();
// An item as a line: its name and its data as signed words; runs as their characters.
std::string item_line(const SoCall& c);

struct Trace {
    SHORT open = 0;
    VWFILTERINFO info{};
    std::vector<std::string> lines;              // every call, items as item_line
    std::vector<std::vector<std::string>> pages; // the items of each section
    std::vector<std::string> names, headers;
    int count(size_t page, const std::string& head) const {
        int n = 0;
        for (const std::string& l : pages.at(page)) n += l.rfind(head, 0) == 0;
        return n;
    }
    std::string find(size_t page, const std::string& head, int nth = 0) const {
        for (const std::string& l : pages.at(page))
            if (l.rfind(head, 0) == 0 && nth-- == 0) return l;
        return "";
    }
    // The runs of a page, paragraphs ending in a line end.
    std::string text(size_t page) const {
        std::string out;
        for (const std::string& l : pages.at(page)) {
            if (l.rfind("SOVO_FRAMETEXT ", 0) == 0 || l.rfind("SOVO_TEXT ", 0) == 0) {
                size_t q = l.find('"');
                out += l.substr(q + 1, l.size() - q - 2);
                if (l.rfind("SOVO_TEXT ", 0) == 0) out += " ";
            }
            if (l == "SOVO_FRAMEPARAEND") out += "\n";
        }
        return out;
    }
};

Trace trace(const std::vector<BYTE>& bytes, WORD id = 1526);
Trace trace(const KvFlwDoc& d);
// The sample with one page of the objects, no master behind it.
KvFlwDoc one_page(const std::vector<KvFlwObject>& objects);

// Test helper: the Ami Pro document writer (kvamiwriter.h). Every number stands on a line of
// its own after a tab, every line ends in CR LF.
#include "kvamiwriter.h"
#include <cstdio>

namespace {

void line(KvRec& r, const std::string& s) {
    r.text(s).text("\r\n");
}
void num(KvRec& r, long v) {
    line(r, "\t" + std::to_string(v));
}

void ruler(KvRec& r, int left, int width, const std::vector<std::pair<int, int>>& tabs) {
    num(r, 1);
    num(r, left);
    num(r, width);
    num(r, (long)tabs.size());
    for (const auto& t : tabs) {
        num(r, t.first);
        num(r, t.second);
    }
}

void style(KvRec& r, const KvAmiStyle& s) {
    line(r, "[tag]");
    line(r, "\t" + s.name);
    line(r, "[fnt]");
    line(r, "\t" + s.font);
    num(r, s.size);
    num(r, 0);
    num(r, s.attrs);
    line(r, "[algn]");
    num(r, s.align);
    num(r, 0);
    num(r, s.x);
    num(r, s.y);
    num(r, s.z);
    // The ruler gets no section name of its own, so it has to follow directly on the five numbers
    // of "[algn]". An empty one leaves no line behind.
    if (!s.ruler.empty()) ruler(r, 0, 0, s.ruler);
    line(r, "[spc]");
    num(r, s.spc_flags);
    num(r, s.spacing);
    num(r, 0);
    num(r, s.before);
    num(r, s.after);
    if (s.currency) {
        line(r, "[nfmt]");
        num(r, s.num_kind);
        num(r, s.num_flags);
        // The std::string is built first because adding a char to the bare literal would move its
        // pointer instead of joining text.
        line(r, std::string("\t") + s.currency);
    }
}

// The row count decides whether the table members count at all: with rows at 0 the sizes, widths
// and cells are ignored. As num prints decimals, a table's first number reads 1048576. The object
// is tested apart from the rows.
void frame(KvRec& r, const KvAmiFrame& f) {
    line(r, "[frm]");
    num(r, f.rows > 0 ? 0x100000 : 0);
    num(r, f.width);
    num(r, f.height);
    num(r, f.border);
    if (f.rows > 0) {
        line(r, "[tbl]");
        for (int v : {f.rows, f.cols, f.row_height, 0, f.col_width, f.gap, f.row_flags}) num(r, v);
        if (!f.heights.empty()) {
            line(r, "[h]");
            for (const auto& h : f.heights)
                line(r, "\t" + std::to_string(h.first) + "," + std::to_string(h.second));
        }
        if (!f.widths.empty()) {
            line(r, "[w]");
            for (const auto& w : f.widths)
                line(r, "\t" + std::to_string(w[0]) + "," + std::to_string(w[1]) + "," +
                            std::to_string(w[2]));
        }
        line(r, "[data]");
        for (const KvAmiCell& c : f.cells) {
            char head[128];
            // Seven ints of at most 11 characters, their commas, the tab and the closing 1 take at
            // most 86 characters, so head holds them uncut.
            snprintf(head, sizeof head, "\t%d,%d,%d,%d,%d,%d,%d,1", c.row, c.col, c.flags, c.rspan,
                     c.cspan, c.shade, c.borders);
            line(r, head);
            // The text goes out as it stands and the ">" line closes it, so literal angle brackets
            // must already be doubled by the caller.
            line(r, c.text);
            line(r, ">");
        }
        line(r, "[tble]");
    }
    if (f.object) {
        line(r, "[isd]");
        num(r, f.object);
    }
}

} // namespace

KvRec kvami_file(const KvAmiFile& f) {
    KvRec r;
    if (f.encrypted) {
        line(r, "[encrypt]");
        line(r, "\t1");
    }
    line(r, "[ver]");
    num(r, f.version);
    line(r, "[sty]");
    line(r, "\t");
    r.mark("styles");
    for (const KvAmiStyle& s : f.styles) style(r, s);
    r.mark("frames");
    for (const KvAmiFrame& fr : f.frames) frame(r, fr);
    if (!f.frames.empty()) line(r, "[frmlay]");
    r.mark("layouts");
    for (const KvAmiLayout& l : f.layouts) {
        line(r, "[lay]");
        line(r, "\t" + l.name);
        line(r, "[rght]");
        for (int i = 0; i < 14; ++i) num(r, 0);
        ruler(r, l.left, l.width, l.tabs);
        line(r, "[elay]");
    }
    line(r, "[edoc]");
    r.mark("edoc");
    // Written raw, codes included; kvami_document has escaped its runs by then, while a caller who
    // sets the text by hand must do so himself.
    r.text(f.text);
    line(r, ">");
    size_t embedded = 0;
    r.mark("embedded");
    if (!f.objects.empty()) {
        // Taken before the section's name is written, so that the trailer points at its "[".
        // Without objects the offset stays 0.
        embedded = r.size();
        line(r, "[Embedded]");
        for (int n : f.objects)
            line(r, "\t" + std::to_string(n) + ",PICTURE" + std::to_string(n) + ".BMP");
        line(r, "[eemb]");
    }
    char trailer[16];
    // Zero-padded to ten digits and written without a line end, so it forms exactly the last 10
    // bytes: offset 1234 gives 0000001234.
    snprintf(trailer, sizeof trailer, "%010zu", embedded);
    r.mark("trailer");
    r.text(trailer);
    return r;
}

// Doubles the character by adding it once more before the normal copy: "@a<b" becomes "@@a<<b"
// with para_start, and "@a<<b" without it.
std::string kvami_escape(const std::string& s, bool para_start) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '<' || c == '>') out += c;
        if (c == '@' && para_start && i == 0) out += c;
        out += c;
    }
    return out;
}

KvAmiFile kvami_document(const KvTextDoc& d) {
    KvAmiFile f;
    // Relies on KvAmiFile starting out with one default style; "TableText" then becomes the second
    // and shares its font.
    f.styles[0].font = d.fonts.empty() ? "Times New Roman" : d.fonts[0];
    KvAmiStyle table;
    table.name = "TableText";
    table.font = f.styles[0].font;
    f.styles.push_back(table);
    static const char* k_align[] = {"", "<+B>", "<+A>", "<+C>"};
    std::string& t = f.text;
    for (const KvPara& p : d.paras) {
        if (!p.cells.empty()) {
            KvAmiFrame fr;
            fr.rows = (int)p.cells.size();
            fr.cols = 0;
            // Rows may differ in length; the longest one sets the column count.
            for (const auto& row : p.cells) fr.cols = std::max(fr.cols, (int)row.size());
            fr.col_width = p.widths.empty() ? 1440 : p.widths[0];
            for (size_t c = 0; c < p.widths.size(); ++c)
                fr.widths.push_back({(int)c, p.widths[c], 0});
            fr.gap = 0;
            for (int rr = 0; rr < fr.rows; ++rr)
                for (size_t cc = 0; cc < p.cells[rr].size(); ++cc) {
                    // An empty cell gets no entry, but its row and column numbers are still used
                    // up, so the cells after it keep their places.
                    if (p.cells[rr][cc].empty()) continue;
                    KvAmiCell cell;
                    cell.row = rr;
                    cell.col = (int)cc;
                    cell.text = kvami_escape(p.cells[rr][cc], true);
                    cell.borders = 0x1111;
                    fr.cells.push_back(cell);
                }
            f.frames.push_back(fr);
            // The frame is pushed first, so the size is already its number counted from 1: the
            // first table is anchored by "<:t1>".
            t += "<:t" + std::to_string(f.frames.size()) + ">\r\n";
            continue;
        }
        if (p.align > 0 && p.align < 4) t += k_align[p.align];
        if (p.indent)
            t += "<:I0," + std::to_string(p.indent) + "," + std::to_string(p.indent) + ",0>";
        // Tested after the alignment and indent codes are added, so text right behind a code's ">"
        // still counts as the paragraph's start.
        bool start = t.empty() || (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) ||
                     t.back() == '>';
        for (const KvRun& run : p.runs) {
            // Each run opens and closes its own codes, the closing ones in reverse order, so no
            // attribute leaks into the next run. A bold italic x becomes <+!><+">x<-"><-!>.
            if (run.attrs & KVA_BOLD) t += "<+!>";
            if (run.attrs & KVA_ITALIC) t += "<+\">";
            if (run.attrs & KVA_UNDERLINE) t += "<+#>";
            t += kvami_escape(run.text, start && run.text.size() && run.text[0] == '@');
            start = false;
            if (run.attrs & KVA_UNDERLINE) t += "<-#>";
            if (run.attrs & KVA_ITALIC) t += "<-\">";
            if (run.attrs & KVA_BOLD) t += "<-!>";
        }
        // A paragraph ends in two line ends, a table's anchor in one.
        t += "\r\n\r\n";
    }
    return f;
}

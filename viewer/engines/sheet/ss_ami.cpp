// The Ami text writer of the sheet engine, for Ami Pro 2/3, Ami 1.2 and Professional Write Plus:
// a table frame (Ami 2/3 in table mode) or tab-ruled paragraphs, Ami's character escapes and
// attribute marks, behind a length header patched at the end.
#include "ss_write.h"

namespace {

// Appends a character as Ami writes it: "<" doubled, ">" and "[" and the control and upper
// characters as marks; "@" doubled only as the first character of a frame cell.
void ss_ami_char(SsBuf& o, BYTE c, bool first_in_frame) {
    if (c == '<') {
        o.puts("<<");
    } else if (c == '>') {
        o.puts("<;>");
    } else if (c == '[') {
        o.puts("<[>");
    } else if (c < 32) {
        o.put('<'), o.put('*'), o.put((char)(c + 32)), o.put('>');
    } else if (c >= 128 && c < 192) {
        o.put('<'), o.put('/'), o.put((char)(c - 64)), o.put('>');
    } else if (c >= 192) {
        o.put('<'), o.put('\\'), o.put((char)(c - 128)), o.put('>');
    } else if (c == '@' && first_in_frame) {
        o.puts("@@");
    } else {
        o.put((char)c);
    }
}

void ss_ami_text(SsBuf& o, LPCSTR t, WORD n, bool frame) {
    o.reserve((DWORD)n * 4);
    for (WORD i = 0; i < n; ++i)
        if (t[i]) ss_ami_char(o, (BYTE)t[i], frame && i == 0);
}

// The attribute marks switched on or off.
void ss_ami_attrs(SsBuf& o, WORD attr, bool on) {
    const char* sign = on ? "+" : "-";
    if (attr & SOCATTR_BOLD) o.printf("<%s!>", sign);
    if (attr & SOCATTR_ITALIC) o.printf("<%s\">", sign);
    if (attr & SOCATTR_UNDERLINE) o.printf("<%s#>", sign);
}

void ss_ami_font(SsWriter& w) {
    w.out.printf("<:f%u, %s,0,0,0>", (unsigned)w.font_size * 10, w.face);
}

// The table frame of Ami 2/3: the frame's lines, the table of rows and columns with their widths,
// then each non-empty cell with its row and column.
void ss_ami_frame(SsWriter& w) {
    SsBuf& o = w.out;
    DWORD cols = w.c1 - w.c0 + 1;
    DWORD rows = w.r1 - w.r0 + 1 + (w.names ? 1 : 0);
    long W = 0;
    for (DWORD c = 0; c < cols; ++c) W += w.widths[c];
    long fs = (long)w.font_size * 10;
    long H = (long)rows * fs;
    H = H > 12960 ? 12960 : H + 1440;
    o.puts("[frm]\r\n\t1\r\n\t1048772\r\n\t1440\r\n\t1440\r\n");
    o.printf("\t%ld\r\n\t%ld\r\n", W + 1440, H + 86 * (long)rows + 1483);
    o.puts("\t1\r\n\t1\r\n\t1\r\n\t1 0 0 0 0 0 0\r\n\t0\r\n\t16777215\r\n\t0\r\n\t[frmlay]\r\n");
    o.printf("\t\t%ld\r\n\t\t%ld\r\n", H, W);
    o.puts("\t\t1\r\n\t\t0\r\n\t\t0\r\n\t\t1\r\n\t\t1440\r\n\t\t0\r\n\t\t0\r\n");
    o.puts(
        "\t\t2\r\n\t\t0\r\n\t\t0\r\n\t\t0\r\n\t\t0\r\n\t\t1\r\n\t\t1584\r\n\t\t10656\r\n\t\t0\r\n");
    o.printf("\t[tbl]\r\n\t\t %lu %lu %ld 86", (unsigned long)rows, (unsigned long)cols, fs);
    o.printf(" %ld 86 1 43 43\r\n", (W - 86 * (long)cols - 43) / (long)cols);
    o.puts("\t\t[w]\r\n");
    for (DWORD c = 0; c < cols; ++c) {
        o.printf("\t\t\t%lu %ld 86 6 0\r\n", (unsigned long)c, (long)w.widths[c]);
        o.keep_free();
    }
    o.puts("\t\t[e]\r\n\t\t[data]\r\n");
    DWORD row_index = 0;
    auto cell = [&](DWORD ci, const DESSCELLTEXT& t) {
        o.printf("\t\t\t %lu %lu", (unsigned long)row_index, (unsigned long)ci);
        o.puts(t.align == SOCALIGN_RIGHT ? " 16" : t.align == SOCALIGN_CENTER ? " 24" : " 0");
        o.puts(" 0 0 0 0 1 0 0 0 0\r\n");
        if (t.align == SOCALIGN_RIGHT) o.puts("<+A>");
        if (t.align == SOCALIGN_CENTER) o.puts("<+B>");
        ss_ami_font(w);
        ss_ami_attrs(o, t.attr, true);
        ss_ami_text(o, t.text, t.len, true);
        ss_ami_attrs(o, t.attr, false);
        o.puts("<:f>\r\n\r\n>\r\n");
        o.keep_free();
    };
    if (w.names) {
        for (DWORD c = w.c0; c <= w.c1; ++c) {
            DESSCELLTEXT t = {};
            t.text = t.buf;
            t.len = ss_column_name(w.b, c, t.buf, sizeof t.buf);
            if (t.len) cell(c - w.c0, t);
        }
        ++row_index;
    }
    for (DWORD r = w.r0; r <= w.r1 && !o.failed; ++r, ++row_index)
        for (DWORD c = w.c0; c <= w.c1; ++c) {
            DESSCELLTEXT t;
            if (!ss_writer_cell(w, r, c, &t)) continue;
            if (t.len) cell(c - w.c0, t);
            ss_text_done(&t);
        }
    o.puts("\t\t[e]\r\n\t[tble]\r\n");
}

// Tab-ruled paragraphs: a ruler of the row's stops, then per cell its marks, a tab and the text.
void ss_ami_rows(SsWriter& w, DWORD row, bool names) {
    SsBuf& o = w.out;
    o.puts("<+@><:I0,0,0,0><:R");
    // The ruler: a stop per cell, as RTF places its stops.
    DWORD cols = w.c1 - w.c0 + 1, stops = 0;
    LONG pos = 0;
    char ruler[64];
    SsBuf list;
    list.init(1024);
    for (DWORD c = 0; c < cols; ++c) {
        pos += 180;
        LONG width = w.widths[c];
        DESSCELLTEXT t;
        bool missing = !names && !ss_writer_cell(w, row, w.c0 + c, &t);
        WORD align = names ? SOCALIGN_CENTER : t.align;
        if (!names && !missing) ss_text_done(&t);
        int kind = align == SOCALIGN_RIGHT ? 3 : align == SOCALIGN_CENTER ? 2 : 1;
        LONG at = align == SOCALIGN_RIGHT    ? pos + width
                  : align == SOCALIGN_CENTER ? pos + width / 2
                                             : pos;
        if (!missing || w.clip_mode == 2) {
            wsprintf(ruler, "%d,%ld,", missing ? 1 : kind, (long)at);
            list.puts(ruler);
            ++stops;
        }
        pos += width;
    }
    o.printf("1,%lu,", (unsigned long)stops);
    if (list.p) o.write(list.p, list.used);
    list.free();
    o.put('>');
    ss_ami_font(w);
    for (DWORD c = w.c0; c <= w.c1 && !o.failed; ++c) {
        DESSCELLTEXT t;
        bool missing = false;
        if (names) {
            t = {};
            t.text = t.buf;
            t.len = ss_column_name(w.b, c, t.buf, sizeof t.buf);
        } else {
            missing = !ss_writer_cell(w, row, c, &t);
        }
        if (missing) {
            if (w.clip_mode == 2) o.put('\t');
            continue;
        }
        if (t.len) {
            ss_ami_attrs(o, t.attr, true);
            o.put('\t');
            ss_ami_text(o, t.text, t.len, false);
            ss_ami_attrs(o, t.attr, false);
        }
        if (!names) ss_text_done(&t);
        o.keep_free();
    }
    o.puts("<:f>\r\n\r\n");
}

} // namespace

// Ami text of the rectangle behind its length header: bytes 7, 4 and a word (the table frame), 1
// and a dword (Professional Write Plus) or 1 and a word; a word length of 65,536 or more is
// written 0xFF 0xFF.
void ss_write_ami(SsWriter& w, DWORD format) {
    SsBuf& o = w.out;
    bool frame = format == VWCF_AMI2 && w.clip_mode == 0;
    bool dword = format == VWCF_PROWRITE;
    DWORD head = dword ? 5 : frame ? 4 : 3;
    static const BYTE k_zero[5] = {};
    o.write(k_zero, head);
    if (frame) {
        ss_ami_frame(w);
    } else {
        if (w.names) ss_ami_rows(w, 0, true);
        for (DWORD r = w.r0; r <= w.r1 && !o.failed; ++r) ss_ami_rows(w, r, false);
    }
    o.puts("\r\n>\r\n>\r\n");
    if (o.failed) return;
    DWORD n = o.used;
    BYTE* p = o.p;
    if (frame) {
        p[0] = 7, p[1] = 4;
        kv_put16(p + 2, n > 0xFFFF ? 0xFFFF : (WORD)n);
    } else if (dword) {
        p[0] = 1;
        kv_put32(p + 1, n);
    } else {
        p[0] = 1;
        kv_put16(p + 1, n > 0xFFFF ? 0xFFFF : (WORD)n);
    }
}

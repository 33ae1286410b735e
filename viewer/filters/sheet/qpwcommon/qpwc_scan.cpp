// The notebook scan both Quattro Pro builds share: the header records up to the first sheet
// (protection, styles, fonts, user formats, graph names, the records passed over by scanning)
// and the parser of user format strings.
#include "qpwcommon.h"

namespace {

// Element codes of the element-order word at positions 0 to 4: weekday, month, day, year, hour.
const WORD k_elements[5][5] = {
    {1, 2, 3, 4, 5},
    {8, 16, 24, 32, 40},
    {64, 128, 192, 256, 320},
    {512, 1024, 1536, 2048, 2560},
    {4096, 8192, 12288, 16384, 20480},
};
enum { EL_WEEKDAY, EL_MONTH, EL_DAY, EL_YEAR, EL_HOUR };

struct FormatParse {
    const char* s;
    size_t i;
    int mode; // 0 none, 1 date and time, 2 number
    int p;    // the element position
    bool hour;
    BYTE b[3];
    QPWFORMAT* f;
    char at(size_t k) const {
        char c = s[i + k];
        return (char)(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    void element(int kind) {
        f->order = (WORD)(f->order | k_elements[kind][p]);
        if (p < 4) ++p;
    }
};

// The end of the 799 record's scan: a '$' followed by 3, or a '$' followed by 0xFF and later a
// 0xFF, then a count that is a multiple of 16 and at most 32; the count's bytes are passed over.
// The file's end ends the scan.
void qpw_scan_799(QPWCOMMON* q) {
    for (;;) {
        int marker = 0;
        for (;;) {
            int c = VWIOGETC(q->r);
            if (c < 0) return;
            if (c == '$') {
                marker = VWIOGETC(q->r);
                if (marker < 0) return;
                if (marker == 3) break;
            } else if (marker == 0xFF && c == 0xFF) {
                break;
            }
        }
        WORD n = qpw_word(q);
        if (vw_ended(q->r)) return;
        if (n % 16 == 0 && n <= 32) {
            qpw_skip(q, n);
            return;
        }
    }
}

} // namespace

// Character by character up to the zero: literals are skipped, ';' ends the string, 'T' and 'N'
// set the mode, and the letters of the mode give the display format, the date and time flags
// (bytes 0, 1 and 2 of the flags dword) and the element order.
void qpw_parse_format(const char* text, QPWFORMAT* f) {
    FormatParse x = {text, 0, 0, 0, false, {0, 0, 0}, f};
    f->display = 0;
    f->flags = 0;
    f->order = 0;
    while (x.s[x.i]) {
        char c = x.at(0);
        size_t step = 1;
        if (c == '\'' || c == '"') {
            size_t k = 1;
            while (x.s[x.i + k] && x.s[x.i + k] != '\'' && x.s[x.i + k] != '"') ++k;
            step = x.s[x.i + k] ? k + 1 : k;
        } else if (c == ';') {
            break;
        } else if (c == 'T') {
            f->display = SODISP_DATETIME;
            x.mode = 1;
        } else if (c == 'N') {
            x.mode = 2;
        } else if (x.mode == 2 && c == '$') {
            f->display = SODISP_CURRENCY;
        } else if (x.mode == 2 && c == '%') {
            f->display = SODISP_PERCENT;
        } else if (x.mode == 2 && c == 'E') {
            f->display = SODISP_SCIENTIFIC;
        } else if (x.mode == 2 && c == ',') {
            x.b[0] |= 8;
        } else if (c == '.') {
            if (x.mode == 1) x.b[1] |= 4;
            if (x.mode == 2)
                while (x.s[x.i + step] == '0' || x.s[x.i + step] == '9') {
                    f->order = (WORD)(f->order + 1);
                    ++step;
                }
        } else if (x.mode == 1 && c == 'D') {
            x.element(EL_DAY);
            x.b[2] |= 0x20;
            if (x.at(1) == 'D') step = 2;
        } else if (c == 'Y') {
            size_t k = 1;
            while (x.at(k) == 'Y') ++k;
            step = k;
            if (k >= 3)
                x.b[1] |= 0x80;
            else
                x.b[2] |= 1;
            x.element(EL_YEAR);
        } else if (c == 'H') {
            x.element(EL_HOUR);
            x.hour = true;
            if (x.at(1) == 'H') step = 2;
        } else if (x.mode == 1 && c == 'M') {
            char n1 = x.at(1);
            if (n1 == 'I') {
                x.b[2] |= 2;
                step = 2;
            } else if (x.hour && n1 != 'O') {
                x.b[2] |= 2;
                step = n1 == 'M' ? 2 : 1;
            } else if (n1 == 'M') {
                x.b[1] |= 0x41;
                x.element(EL_MONTH);
                step = 2;
            } else if (n1 == 'O' && x.at(2) == 'N') {
                if (x.at(3) == 'T' && x.s[x.i + 4]) {
                    x.b[1] |= 0x18;
                    step = 5;
                } else {
                    x.b[1] |= 0x28;
                    step = 3;
                }
                x.element(EL_MONTH);
            } else {
                x.b[1] |= 0x41;
                x.element(EL_MONTH);
                if (n1 == 'O') step = 2;
            }
        } else if (c == 'S') {
            size_t k = 1;
            while (x.at(k) == 'S') ++k;
            step = k;
            if (x.hour) x.b[2] = (BYTE)((x.b[2] & ~2) | 4);
        } else if (c == 'A' && x.at(1) == 'M' && x.s[x.i + 2] && x.at(3) == 'M') {
            if (x.b[2] & 4)
                x.b[2] = (BYTE)((x.b[2] & ~0x1E) | 0x0C);
            else if (x.b[2] & 2)
                x.b[2] = (BYTE)((x.b[2] & ~0x1E) | 0x0A);
            step = 4;
        } else if (x.mode == 1 && c == 'W' && (x.at(1) == 'D' || x.at(1) == 'E')) {
            x.b[2] |= x.at(1) == 'D' ? 0x80 : 0x40;
            x.b[1] |= 8;
            x.element(EL_WEEKDAY);
            size_t k = 2;
            while (x.s[x.i + k] && x.at(k) != 'Y') ++k;
            step = k;
        }
        x.i += step;
    }
    f->flags = (DWORD)x.b[0] | (DWORD)x.b[1] << 8 | (DWORD)x.b[2] << 16;
}

// Record 230: the format id, then the string up to its zero, the record's end or the file's.
void QPWPARSEFORMAT(QPWCOMMON* q, WORD len) {
    QPWFORMAT* f = &q->formats[q->format_count];
    char text[QPW_FORMATTEXT + 1];
    f->id = qpw_word(q);
    WORD n = 0;
    for (DWORD k = 2; k < len && n < QPW_FORMATTEXT; ++k) {
        int c = VWIOGETC(q->r);
        if (c <= 0) break;
        text[n++] = (char)c;
    }
    text[n] = 0;
    qpw_parse_format(text, f);
    ++q->format_count;
}

namespace {

// The header records up to the first sheet's 202 record, where the reader stops.
SHORT qpw_scan(QPWCOMMON* q, QPWGRAPHFN graph, void* owner) {
    for (;;) {
        DWORD at = qpw_tell(q);
        WORD len = 0;
        WORD type = qpw_header(q, &len);
        DWORD body = qpw_tell(q);
        switch (type) {
        case QPR_PROTECTED: return VWERR_PROTECTED;
        case QPR_SHEET: qpw_seek(q, at); return VWERR_OK;
        case QPR_END: return VWERR_NODATA;
        case QPR_STYLE:
            if (!q->style_pos) q->style_pos = at;
            break;
        case QPR_FONT:
            if (q->font_count < QPW_FONTS) {
                qpw_word(q);
                BYTE flags = qpw_byte(q);
                WORD a = 0;
                if (flags & 1) a |= SOCATTR_BOLD;
                if (flags & 2) a |= SOCATTR_ITALIC;
                if (flags & 4) a |= SOCATTR_UNDERLINE;
                if (flags & 0x20) a |= SOCATTR_STRIKEOUT;
                q->font_attr[q->font_count++] = a;
            }
            break;
        case QPR_FORMAT:
            if (q->format_count < QPW_FORMATS) QPWPARSEFORMAT(q, len);
            break;
        case QPR_GRAPH:
            if (graph && !graph(q, owner, at, len)) return VWERR_NOMEMORY;
            break;
        case QPR_GRAPHEND: qpw_scan_799(q); continue;
        case QPR_FIXED75: qpw_seek(q, body + 75); continue;
        default:
            if (qpw_after_sheets(type)) return VWERR_NODATA;
            break;
        }
        qpw_seek(q, body + len);
    }
}

} // namespace

SHORT qpw_open_notebook(QPWCOMMON* q, VWBUFREADER* r, WORD id, QPWGRAPHFN graph, void* owner) {
    memset(q, 0, sizeof *q);
    q->id = id;
    q->r = q->main = r;
    q->text_attr.wSize = SOTEXTATTR_SIZE;
    q->cell.wSize = SODATACELL_SIZE;
    q->file_size = vw_file_size(r);
    qpw_seek(q, 0);
    qpw_word(q);
    qpw_word(q);
    WORD version = qpw_word(q);
    if (id == 1429 && version != 0x1002) return VWERR_BADFORMAT;
    return qpw_scan(q, graph, owner);
}

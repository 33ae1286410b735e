// The sheet part of the shell: column letters and text cells cut into pieces, shared by the
// spreadsheet filters.
#include "vwshell.h"

// Stateless helpers that hand sheet content to the stream-output routines. Text cells and variable
// fields go out as one opening call followed by continuation calls, each flagged 1 while more
// bytes follow. Runs of empty cells are skipped only as far as the receiver's answer to an
// information request allows.
const VWLOTUSDATETIME VW_LOTUS_DATETIME[VW_LOTUS_DATETIME_COUNT] = {
    {SODISP_DATE, 0x00212200, 1616}, {SODISP_DATE, 0x00202200, 80},
    {SODISP_DATE, 0x00012200, 1032}, {SODISP_DATE, 0x00214100, 1672},
    {SODISP_DATE, 0x00204100, 136},  {SODISP_TIME, 0x000C0000, 4096},
    {SODISP_TIME, 0x000A0000, 4096}, {SODISP_TIME, 0x00040000, 4096},
    {SODISP_TIME, 0x00020000, 4096},
};

// Column 25 gives Z, 26 gives AA and 701 gives ZZ, the last column two letters can name; out needs
// room for three bytes.
void vw_column_letters(WORD col, char* out) {
    if (col < 26) {
        out[0] = (char)('A' + col);
        out[1] = 0;
        return;
    }
    out[0] = (char)('A' + col / 26 - 1);
    out[1] = (char)('A' + col % 26);
    out[2] = 0;
}

void vw_empty_cells(const VWSOBLOCK* so, DWORD here, DWORD end, DWORD line, WORD* major,
                    WORD* minor) {
    if (end <= here || end - here < 2 || !line) return;
    BYTE run[sizeof(SOEMPTYRUN)];
    kv_put32(run, end - here);
    kv_put32(run + 4, 0);
    if (so_call<SO_GETINFO>(so, SOINFO_EMPTYCELLS, run) != 0) return;
    DWORD taken = kv_get32(run + 4);
    // An answer of none or of the whole run leaves major and minor untouched, so the new position
    // stays before end.
    if (!taken || taken >= end - here) return;
    here += taken;
    *major = (WORD)(here / line);
    *minor = (WORD)(here % line);
}

bool vw_takes_empty_cells(const VWSOBLOCK* so) {
    // A zero-length run only asks whether the request is answered.
    BYTE run[sizeof(SOEMPTYRUN)] = {};
    return so_call<SO_GETINFO>(so, SOINFO_EMPTYCELLS, run) == 0;
}

void vw_text_cell(const VWSOBLOCK* so, const SOTEXTATTR* attr, const char* text, WORD n,
                  WORD first, WORD piece) {
    // The opening call goes out even for empty text. With n 600, first 255 and piece 128 the
    // pieces are 255, 128, 128 and 89. A piece of 0 would never advance the loop.
    WORD head = n < first ? n : first;
    so_call<SO_PUTTEXTCELL>(so, attr, head, text, (WORD)(n > head));
    for (WORD at = head; at < n;) {
        WORD len = (WORD)(n - at < piece ? n - at : piece);
        so_call<SO_PUTMORETEXT>(so, len, text + at, (WORD)(at + len < n));
        at = (WORD)(at + len);
    }
}

void vw_var_field(const VWSOBLOCK* so, BYTE* text, WORD n, WORD piece) {
    WORD done = 0;
    // The test comes last so that an empty field still produces one call, of length 0.
    do {
        WORD len = (WORD)(n - done > piece ? piece : n - done);
        WORD more = done + len < n ? 1 : 0;
        if (done == 0)
            so_call<SO_PUTVARFIELD>(so, text, len, more);
        else
            so_call<SO_PUTMOREVARFIELD>(so, text + done, len, more);
        done = (WORD)(done + len);
    } while (done < n);
}

// Counts the steps on a copy of the magnitude. An infinite or undefined value never reaches the
// interval, and a subnormal one needs more than 300 steps: both are bounded.
int CHARTEXP10(double x) {
    double m = x < 0 ? -x : x;
    // Written as a negation because NaN fails every ordered comparison.
    if (m == 0 || !(m <= 1.7976931348623157e308)) return 0;
    int n = 0;
    while (m >= 10 && n < 400) {
        m *= 0.1;
        ++n;
    }
    // 0.05 becomes 0.5, then 5, giving -2.
    while (m < 1 && n > -400) {
        m *= 10;
        --n;
    }
    return n;
}

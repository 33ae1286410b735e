// Test and tool helper: decodes archive chunks entry by entry, each field by its id as the
// archive family gives it (texts quoted, words and sizes in decimal, the flag characters as they
// are), so that tests and kvxchunks can show what an archive chunk holds.
#include <cstdio>
#include <kvcharc.h>
#include "chdecode.h"

namespace {

// Appends one field's readable form: its id, then its value.
void field_text(ChText& out, WORD id, const BYTE* d, WORD n) {
    char buf[64];
    snprintf(buf, sizeof buf, " %u=", (unsigned)id);
    out.append(buf);
    switch (id) {
    case SOARC_NAME:
    case SOARC_PATH:
    case SOARC_COMMENT:
    case SOARC_PACKED:
    case SOARC_CRC:
    case SOARC_FLAGS: {
        WORD len = n;
        if ((id == SOARC_PACKED || id == SOARC_CRC) && len && d[len - 1] == 0) --len;
        out.append("\"");
        for (WORD i = 0; i < len; ++i) {
            if (d[i] >= 0x20 && d[i] < 0x7F && d[i] != '"' && d[i] != '\\') {
                out.append((const char*)d + i, 1);
            } else {
                snprintf(buf, sizeof buf, "\\x%02X", d[i]);
                out.append(buf);
            }
        }
        out.append("\"");
        return;
    }
    case SOARC_METHOD:
    case SOARC_DATE:
    case SOARC_TIME:
    case SOARC_MADEBY:
        if (n == 2) {
            snprintf(buf, sizeof buf, "%u", (unsigned)kv_get16(d));
            out.append(buf);
            return;
        }
        break;
    case SOARC_SIZE:
        if (n == 4) {
            snprintf(buf, sizeof buf, "%lu", (unsigned long)kv_get32(d));
            out.append(buf);
            return;
        }
        break;
    }
    for (WORD i = 0; i < n; ++i) {
        snprintf(buf, sizeof buf, "%s%02X", i ? " " : "[", d[i]);
        out.append(buf);
    }
    out.append(n ? "]" : "[]");
}

} // namespace

void chdecode_archive_append(ChText& out, const BYTE* chunk, size_t size, WORD first, WORD count) {
    char buf[48];
    if (size < CHARC_CHUNKSIZE) {
        out.append("{truncated}\n");
        return;
    }
    for (WORD i = 0; i < count; ++i) {
        snprintf(buf, sizeof buf, "entry %u:", (unsigned)(first + i));
        out.append(buf);
        WORD start = 0, end = 0;
        if (!ch_arc_entry(chunk, count, i, &start, &end)) {
            out.append(" {damaged}\n");
            continue;
        }
        for (DWORD p = start; p + CHARC_FIELDHEAD <= end;) {
            WORD n = kv_get16(chunk + p + CHARCF_LENGTH);
            if (p + CHARC_FIELDHEAD + n > end) break;
            field_text(out, kv_get16(chunk + p + CHARCF_ID), chunk + p + CHARCF_DATA, n);
            p += CHARC_FIELDHEAD + n;
        }
        out.append("\n");
    }
}

std::string chdecode_archive(const BYTE* chunk, size_t size, WORD first, WORD count) {
    ChText t;
    chdecode_archive_append(t, chunk, size, first, count);
    return std::string(t.data.get() ? t.data.get() : "", t.size);
}

// A small reader of Paradox tables on pxlib, the independent reader the filter's values are held
// to: prints each record as one line of its values separated by '|', by field type: alpha texts,
// dates as their day numbers, shorts, numbers and money amounts with ten significant digits, an
// empty field as nothing; memo fields as their text from the memo file when one is given (or
// "?" where pxlib cannot read it). With -q only the count of values read is printed.
#include <cstdio>
#include <cstring>
extern "C" {
#include <paradox.h>
}
#include <string>
#include <vector>

int main(int argc, char** argv) {
    bool quiet = argc > 1 && strcmp(argv[1], "-q") == 0;
    int at = quiet ? 2 : 1;
    if (argc <= at) {
        fprintf(stderr, "usage: pdx_pxread [-q] table.db [memo.mb]\n");
        return 2;
    }
    pxdoc_t* px = PX_new();
    if (!px || PX_open_file(px, argv[at]) < 0) {
        fprintf(stderr, "pdx_pxread: cannot open %s\n", argv[at]);
        return 1;
    }
    if (argc > at + 1 && PX_set_blob_file(px, argv[at + 1]) < 0)
        fprintf(stderr, "pdx_pxread: cannot open %s\n", argv[at + 1]);
    int nf = PX_get_num_fields(px), nr = PX_get_num_records(px);
    pxfield_t* f = PX_get_fields(px);
    std::vector<char> data(PX_get_recordsize(px) + 16);
    long values = 0;
    std::string line;
    for (int r = 0; r < nr; ++r) {
        if (!PX_get_record(px, r, data.data())) break;
        line.clear();
        int off = 0;
        for (int i = 0; i < nf; ++i) {
            char* p = data.data() + off;
            int len = f[i].px_flen;
            off += len;
            char buf[64] = "";
            switch (f[i].px_ftype) {
            case pxfAlpha: {
                char* v = nullptr;
                if (PX_get_data_alpha(px, p, len, &v) > 0 && v) {
                    snprintf(buf, sizeof buf, "%s", v);
                    px->free(px, v);
                }
                break;
            }
            case pxfDate: {
                // pxlib answers a blank date (no bit set) as the lowest long.
                long v;
                if (PX_get_data_long(px, p, len, &v) > 0 && v != -2147483648L)
                    snprintf(buf, sizeof buf, "%ld", v);
                break;
            }
            case pxfShort: {
                short v;
                if (PX_get_data_short(px, p, len, &v) > 0) snprintf(buf, sizeof buf, "%d", v);
                break;
            }
            case pxfCurrency:
            case pxfNumber: {
                double v;
                if (PX_get_data_double(px, p, len, &v) > 0) snprintf(buf, sizeof buf, "%.10g", v);
                break;
            }
            case pxfMemoBLOb:
            case pxfFmtMemoBLOb: {
                int mod = 0, size = 0;
                char* v = nullptr;
                int got = PX_get_data_blob(px, p, len, &mod, &size, &v);
                if (got > 0 && v) {
                    line += std::string(v, (size_t)size);
                    px->free(px, v);
                } else if (got < 0) {
                    line += "?";
                }
                break;
            }
            default: break;
            }
            line += buf;
            ++values;
            if (i + 1 < nf) line += '|';
        }
        if (!quiet) printf("%s\n", line.c_str());
    }
    if (quiet) printf("%ld\n", values);
    PX_close(px);
    PX_delete(px);
    return 0;
}

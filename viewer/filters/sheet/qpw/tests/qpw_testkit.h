// What the tests of both Quattro Pro builds read notebooks with: a notebook through the chunker
// and the sheet engine (its sections and their grids), and a notebook's stream-output calls
// through the trace sink (its open result, the cell calls, the arguments of every call of an id,
// the values of its number cells).
#pragma once

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>
#include <kvchunk.h>
#include <kvmemio.h>
#include <kvfixture.h>
#include "chdoc.h"
#include "sotrace.h"
#include "ssdoc.h"

// The fixture of a name among a filter's fixtures.
inline const KvFixture& qpw_fixture(const std::vector<KvFixture>& all, const std::string& name) {
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    throw std::runtime_error("no fixture " + name);
}

struct QpwBook {
    ChDoc d;
    QpwBook(const std::string& filter, const std::vector<BYTE>& bytes, WORD id)
        : d(chdoc_open(filter, bytes, id)) {
        if (d.chunker) chdoc_read_all(d);
    }
    ~QpwBook() { chdoc_close(d); }
    SsGrid grid(WORD section, std::vector<std::string>* columns = nullptr) {
        return ss_section_grid(d.hFile, section, columns);
    }
    CHSECTION* section(WORD s) { return _CHLOCKSECTIONINFO(d.hFile, s); }
};

// The cells as "data storage display flags precision alignment attributes", "text alignment
// attributes length more", "more length more"; every call of an id by its arguments.
struct QpwTrace {
    SoTrace t;
    std::vector<BYTE> bytes;
    bool opened = false;
    QpwTrace(const std::string& filter, const std::vector<BYTE>& file, WORD id) : bytes(file) {
        IOOBJ io = nullptr;
        IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(bytes)), IOFLAG_READ);
        opened = sotrace_open(t, filter, io, id);
        if (opened) sotrace_run(t);
    }
    ~QpwTrace() { sotrace_close(t); }
    std::vector<std::string> cells() const { return sotrace_cell_calls(t.calls); }
    std::vector<std::string> of(WORD id) const {
        std::vector<std::string> out;
        for (const SoCall& c : t.calls)
            if (c.mark == SOMARK_CALL && c.id == id) {
                std::string a = sotrace_args(c);
                out.push_back(a.substr(a.find_first_not_of(' ')));
            }
        return out;
    }
    // The value of every data cell of an 8-byte real, in call order.
    std::vector<double> numbers() const {
        std::vector<double> out;
        for (const SoCall& c : t.calls) {
            std::string rec = c.bytes(0);
            if (c.mark != SOMARK_CALL || c.id != SO_PUTDATACELL || rec.size() < SODATACELL_SIZE)
                continue;
            if (kv_get16((const BYTE*)rec.data() + SODC_STORAGE) != SOSTORE_DOUBLE) continue;
            double v = 0;
            memcpy(&v, rec.data() + SODC_VALUE, 8);
            out.push_back(v);
        }
        return out;
    }
};

// Helpers of KV89UT's tests: opening bytes in memory as an object, and the streams and storages
// inside a compound file by name.
#pragma once

#include <cstring>
#include <vector>
#include <kvio.h>
#include "kvmemio.h"

// Opens bytes as a caller-supplied object (a root storage when they carry the signature).
inline IOOBJ ut_test_open_bytes(const std::vector<BYTE>& bytes, KvMemIo** mem = nullptr) {
    KvMemIo* m = kvmemio_new(bytes);
    if (mem) *mem = m;
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(m), IOFLAG_READ);
    return io;
}

// Opens a named stream (IOSPEC_SUBSTREAM) or storage (IOSPEC_SUBSTORAGE) of a storage.
inline IOERR ut_test_open_child(IOOBJ* out, IOOBJ storage, DWORD type, const char* name) {
    IOSPECNAMED spec{};
    spec.io = storage;
    strncpy(spec.name, name, sizeof spec.name - 1);
    return IOOPEN(out, type, &spec, IOFLAG_READ);
}

// The whole of a named stream, empty when it cannot be opened.
inline std::vector<BYTE> ut_test_stream_bytes(IOOBJ storage, const char* name,
                                              IOERR* err = nullptr) {
    IOOBJ s = nullptr;
    IOERR e = ut_test_open_child(&s, storage, IOSPEC_SUBSTREAM, name);
    if (err) *err = e;
    if (e) return {};
    std::vector<BYTE> all = kvio_read_all(s);
    s->Close(s);
    return all;
}

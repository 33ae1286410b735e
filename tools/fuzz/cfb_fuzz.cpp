// libFuzzer driver of the compound-file reader: the input is opened as a caller-supplied object,
// which becomes a root storage when it carries the signature; then every directory entry's name
// is opened as a stream and a storage, streams are read whole and at sought positions, and the
// sector exports are called with numbers taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include <kvio.h>
#include "fuzz_session.h"
#include "kvmemio.h"

namespace {

constexpr DWORD k_entries = 64;
constexpr DWORD k_depth = 3;

void read_stream(IOOBJ s) {
    static BYTE buf[70000];
    DWORD got = 0, size = 0;
    for (int i = 0; i < 64; ++i)
        if (s->Read(s, buf, 3000, &got) != 0 || got == 0) break;
    if (s->GetInfo(s, 0, IOINFO_SIZE, &size) == 0) {
        s->Seek(s, IOSEEK_SET, (LONG)(size / 2));
        s->Read(s, buf, sizeof buf, &got);
        s->Seek(s, IOSEEK_END, -1);
        s->Read(s, buf, 10, &got);
        s->Seek(s, IOSEEK_SET, 1);
        s->Read(s, buf, 700, &got);
    }
    DWORD pos = 0;
    s->Tell(s, &pos);
}

// Opens every name that the first directory entries carry, inside storage, as both kinds.
void walk(IOOBJ root, IOOBJ storage, DWORD depth) {
    BYTE entry[128];
    for (DWORD n = 0; n < k_entries; ++n) {
        if (IOOLE2ROOTSTGGETDIRENTRY(root, n, entry) != 0) break;
        IOSPECNAMED spec{};
        spec.io = storage;
        for (int i = 0; i < 32; ++i) spec.name[i] = (char)entry[2 * i];
        IOOBJ child = nullptr;
        if (IOOPEN(&child, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) == 0) {
            read_stream(child);
            child->Close(child);
        }
        if (depth < k_depth && IOOPEN(&child, IOSPEC_SUBSTORAGE, &spec, IOFLAG_READ) == 0) {
            walk(root, child, depth + 1);
            child->Close(child);
        }
    }
}

DWORD word_at(const uint8_t* data, size_t size, size_t at) {
    DWORD v = 0;
    for (size_t i = 0; i < 4 && at + i < size; ++i) v |= (DWORD)data[at + i] << (8 * i);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    KvMemIo* mem = kvmemio_new(std::vector<BYTE>(data, data + size));
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(mem), IOFLAG_READ) != 0) return 0;
    if (io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == 0) {
        walk(io, io, 0);
        static BYTE buf[1 << 16];
        DWORD a = word_at(data, size, 40), b = word_at(data, size, 52);
        IOOLE2ROOTSTGREADSECTOR(io, a, buf);
        IOOLE2ROOTSTGREADCONSECUTIVESECTOR(io, a, b & 15, buf);
        IOOLE2ROOTSTGREADMINISECTOR(io, b, buf);
        IOOLE2ROOTSTGREADCONSECUTIVEMINISECTOR(io, b, a & 15, buf);
        for (const char* name : {"WordDocument", "Book", "Workbook", "PP40", "\001CompObj"}) {
            IOSPECNAMED spec{};
            spec.io = io;
            strcpy(spec.name, name);
            IOOBJ s = nullptr;
            if (IOOPEN(&s, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) == 0) {
                read_stream(s);
                s->Close(s);
            }
        }
    }
    io->Close(io);
    return 0;
}

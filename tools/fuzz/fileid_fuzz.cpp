// libFuzzer driver of file identification. The input is a file name and the file: its first byte
// holds the name's length (low four bits) and whether the object claims to be a storage whose
// class id is the file's first 16 bytes (bit 4). The file is identified directly on the memory
// object, and again by locator through IOOPEN, which makes a root storage of a compound file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <kvfitype.h>
#include "fi_exports.h"
#include "fuzz_session.h"
#include "kvmemio.h"

namespace {

const BYTE k_cfb_signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Stops the run with the broken promise, so that libFuzzer keeps the input.
void fail(const char* what, unsigned a, unsigned b) {
    fprintf(stderr, "fileid_fuzz: %s (%u, %u)\n", what, a, b);
    abort();
}

// Every id identification answers is 1999 or an id of a family.
void check_id(FITYPEID id) {
    if (FIFAMILYOF(id) == FIT_NONE) fail("identification answered an id of no family", id, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    size_t name_len = size ? data[0] & 15 : 0;
    bool storage = size && (data[0] & 16);
    if (name_len + 1 > size) name_len = size ? size - 1 : 0;
    const uint8_t* file = data + (size ? 1 + name_len : 0);
    size_t file_size = size ? size - 1 - name_len : 0;
    std::string name(reinterpret_cast<const char*>(data) + (size ? 1 : 0), name_len);
    std::vector<BYTE> bytes(file, file + file_size);

    KvMemIo raw = kvmemio_kept(bytes, name);
    raw.storage = storage;
    for (size_t i = 0; i < 16 && i < bytes.size(); ++i) raw.clsid[i] = bytes[i];
    FITYPEID direct = 0;
    if (_FIIDHANDLE(kvmemio_obj(&raw), &direct) != 0) fail("_FIIDHANDLE failed", direct, 0);
    check_id(direct);
    if (raw.pos != 0) fail("the object was not left at offset 0", raw.pos, 0);
    if (raw.closes != 0) fail("_FIIDHANDLE closed the object", raw.closes, 0);

    KvMemIo wrapped = kvmemio_kept(bytes, name);
    FITYPEID by_spec = 0;
    char display[40];
    if (_FIIDFILEEX(IOSPEC_CALLEROBJ, kvmemio_obj(&wrapped), 0, &by_spec, display, sizeof display))
        fail("_FIIDFILEEX could not open a memory object", 0, 0);
    check_id(by_spec);
    if (wrapped.closes != 1)
        fail("the object opened by spec was not closed once", wrapped.closes, 0);
    if (strlen(display) >= sizeof display) fail("the display name overran its buffer", 0, 0);
    bool compound = bytes.size() >= 8 && memcmp(bytes.data(), k_cfb_signature, 8) == 0;
    if (!storage && !compound && direct != by_spec)
        fail("the same bytes identified differently through IOOPEN", direct, by_spec);
    return 0;
}

// The module definition of KV89CH: the chunk-access exports by ordinal; the stream-output
// routines are exported by name only, since the chunker installs them by address. Its first load
// in a session removes the store files that killed runs left behind.
#include "ch_private.h"

namespace {

int ch_libmain(HINSTANCE, WORD, WORD, LPSTR) {
    ch_tempfile_sweep(SU_NAME);
    return 1;
}

const W16ORDINAL k_ordinals[] = {
    {13, "_CHINITBITMAPPALINFO", W16_PROC(_CHINITBITMAPPALINFO)},
    {37, "_CHINITBITMAPSECTION", W16_PROC(_CHINITBITMAPSECTION)},
    {39, "_CHSETUPBITMAPCHUNKTABLE", W16_PROC(_CHSETUPBITMAPCHUNKTABLE)},
    {100, "_CHGETCHUNK", W16_PROC(_CHGETCHUNK)},
    {101, "_CHREADAHEAD", W16_PROC(_CHREADAHEAD)},
    {102, "_CHINIT", W16_PROC(_CHINIT)},
    {103, "_CHDEINIT", W16_PROC(_CHDEINIT)},
    {104, "_CHGETSECDATA", W16_PROC(_CHGETSECDATA)},
    {122, "_CHTOTALCHUNKS", W16_PROC(_CHTOTALCHUNKS)},
    {150, "_CHDOFILTERSPECIAL", W16_PROC(_CHDOFILTERSPECIAL)},
    {158, "_CHFLUSHCHUNKS", W16_PROC(_CHFLUSHCHUNKS)},
    {166, "_CHLOCKSECTIONINFO", W16_PROC(_CHLOCKSECTIONINFO)},
    {167, "_CHUNLOCKSECTIONINFO", W16_PROC(_CHUNLOCKSECTIONINFO)},
    {168, "_CHTAKECHUNK", W16_PROC(_CHTAKECHUNK)},
    {180, "_CHGETLISTITEM", W16_PROC(_CHGETLISTITEM)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89CH", k_ordinals, nullptr, nullptr, ch_libmain, nullptr, nullptr, 0};

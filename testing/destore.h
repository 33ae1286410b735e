// The engine test kit's section store and display host, for the unit tests of any engine: a
// section held as the chunker holds it (chunk table, chunks, side data) behind the chunk access
// destore_chunks, with chunks lent, taken over and built again as the chunker does; a bitmap
// section cut from a pixel function; and a host that plays the view window for one display: a
// parent that records the notes, a display window that routes its messages to DEPROC, the header's
// callbacks (drawing, read-ahead, options with their echo) and the pixels the display shows.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <kvchbitmap.h>
#include <kvchunk.h>
#include <deshell.h>
#include <kvview.h>

struct DeStore;
// The store is no longer there to be shown.
void destore_forget(DeStore* store);

// A section as the chunker holds it.
struct DeStore {
    WORD type = SOSECT_BITMAP;
    BYTE header[SOBITMAPHEADER_SIZE] = {};
    std::vector<BYTE> palette; // 4-byte entries (so_bitmap.h)
    WORD palette_count = 0;
    std::vector<CHCHUNKENTRY> entries;
    std::vector<std::vector<BYTE>> chunks;
    bool complete = true;
    WORD complete_chunks = 0xFFFF; // the complete chunks; 0xFFFF: every entry
    std::vector<bool> missing;     // chunks the store cannot give (a failed rebuild)
    // What the engine did: chunks lent, taken over (each taken one built again when asked for).
    int gets = 0, takes = 0;
    HGLOBAL h_table = 0, h_palette = 0;
    std::vector<HGLOBAL> lent; // one block a chunk while the store holds it, 0 after a take

    // Makes the global blocks from the vectors; free gives back what the store still holds.
    void build();
    void free();
    ~DeStore() {
        free();
        destore_forget(this);
    }
};

// The chunk access over the store now shown (destore_use).
extern const DECHUNKS destore_chunks;
void destore_use(DeStore* store);

// A bitmap image for the store: its header values, palette (0xRRGGBB entries) and pixels, y
// counted from the top; a pixel is a palette index below 24 bits, else 0xRRGGBB.
struct DeBitmap {
    WORD flags = SOBMF_BOTTOMUP;
    WORD width = 0, height = 0, bits = 8;
    WORD tile_width = 0;     // 0: one tile across
    WORD rows_per_chunk = 0; // 0: the whole height in one chunk a column
    std::vector<DWORD> palette;
    std::function<DWORD(int x, int y)> pixel;
};
// Cuts the image into chunks in delivery order (from the bottom band when SOBMF_BOTTOMUP, else
// from the top), tile column by tile column, each a bottom-up DIB; the store is built.
void destore_bitmap(DeStore& s, const DeBitmap& image);
// The pixel at (x, y from the top) of an image as 0xRRGGBB, through its palette.
DWORD debitmap_rgb(const DeBitmap& image, int x, int y);

// A display of an engine over a store: parent, display window, block, header and options.
struct DeHost {
    DEPROCFN proc;
    const DECHUNKS* chunks;
    HWND parent = 0, display = 0;
    HGLOBAL mem = 0;
    DEDISPLAYHDR* block = nullptr;
    VWDRAWREC draw{};
    BYTE options[VWOPTIONBLOCK_SIZE];
    std::vector<std::pair<UINT, LPARAM>> notes; // VWN_ notes the parent got, in order
    int reads = 0;                              // calls of _VWREADMEAHEAD
    std::function<void(DeHost&)> on_read_ahead;

    DeHost(DEPROCFN proc, const DECHUNKS* chunks, int w, int h, WORD section_type = SOSECT_BITMAP);
    ~DeHost();
    LRESULT send(WORD msg, WORD wparam = 0, LPARAM lparam = 0);
    void open();
    void close();
    // Paints what is pending in the display window.
    void paint();
    // Stores an option as the view window does: the engine hears of it before the call returns.
    void set_option(WORD id, DWORD value);
    void set_option_bytes(WORD id, const void* value);
    DWORD option(WORD id);
    // The last value a note carried, or -1 when none came.
    LPARAM last_note(UINT msg) const;
    // What the display window shows, 0x00RRGGBB row by row.
    std::vector<uint32_t> pixels(int* w = nullptr, int* h = nullptr);
    // The engine's block as its own type.
    template <class T> T* as() { return (T*)block; }
};

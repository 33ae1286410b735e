// The thin wrapper of KS89TIF6 around libjpeg: a decompressor over the filter's raw I/O object,
// whose error exit jumps back into the wrapper routine that called the library, so that no
// failure of the library ever crosses its frames. Each routine answers a result code that the
// filter turns into an open error or a bail-out. Only plain C data live between setjmp and the
// library calls (the routines hold no object with a destructor).
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include "tif_private.h"

// The decoder block: the library's structures, the data source and the jump back.
struct TifJpeg {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_source_mgr src;
    jmp_buf back;
    BOOL live; // cinfo was created and not yet destroyed
    VWHFILE f;
    DWORD next;  // file offset (base included) of the next byte to read
    BOOL ended;  // the file's end was met: an end-of-image marker was handed over instead
    DWORD rows;  // output rows delivered by the library
    BYTE head[TIFJ_HEAD_MAX]; // the tables and frame made from TIFF tags, handed over first
    DWORD head_bytes;
    BOOL head_given;
    BYTE buffer[4096];
};

namespace {

// The decoder block of the library's decompressor (the first member of the block).
TifJpeg* block(j_common_ptr c) {
    return (TifJpeg*)((BYTE*)c - offsetof(TifJpeg, cinfo));
}

// The error exit must not return into the library: it jumps back to the wrapper routine.
void error_exit(j_common_ptr c) {
    longjmp(block(c)->back, 1);
}

// The library's messages (warnings on damaged data included) are not shown.
void output_message(j_common_ptr) {}

void init_source(j_decompress_ptr) {}

// The data source: first the header made from TIFF tags, then the file from the data's offset
// in reads of 4096 bytes; at the file's end an end-of-image marker, as often as asked, so that
// damaged or short data end as a scan ends at its end. It never suspends and never fails.
boolean fill_input_buffer(j_decompress_ptr c) {
    TifJpeg* j = block((j_common_ptr)c);
    if (!j->head_given && j->head_bytes) {
        j->head_given = TRUE;
        j->src.next_input_byte = j->head;
        j->src.bytes_in_buffer = j->head_bytes;
        return TRUE;
    }
    WORD got = 0;
    if (!j->ended && VWIOSEEK((IOOBJ)j->f, IOSEEK_SET, (LONG)j->next) == 0)
        got = (WORD)vw_io_read_all((IOOBJ)j->f, j->buffer, sizeof j->buffer);
    if (!got) {
        j->ended = TRUE;
        j->buffer[0] = 0xFF;
        j->buffer[1] = JPEG_EOI;
        got = 2;
    } else {
        j->next += got;
    }
    j->src.next_input_byte = j->buffer;
    j->src.bytes_in_buffer = got;
    return TRUE;
}

void skip_input_data(j_decompress_ptr c, long count) {
    TifJpeg* j = block((j_common_ptr)c);
    while (count > 0) {
        if ((size_t)count <= j->src.bytes_in_buffer) {
            j->src.next_input_byte += count;
            j->src.bytes_in_buffer -= (size_t)count;
            return;
        }
        count -= (long)j->src.bytes_in_buffer;
        j->src.bytes_in_buffer = 0;
        if (j->head_given || !j->head_bytes) {
            // Past the bytes held the skip moves the file position alone.
            DWORD room = 0xFFFFFFFFu - j->next;
            if ((unsigned long)count > room) {
                j->next = 0xFFFFFFFFu;
                j->ended = TRUE;
            } else {
                j->next += (DWORD)count;
            }
            return;
        }
        fill_input_buffer(c);
    }
}

void term_source(j_decompress_ptr) {}

// The APP0 markers of a JFIF file must each be a JFIF marker of major version 1.
bool jfif_markers_ok(j_decompress_ptr c) {
    for (jpeg_saved_marker_ptr m = c->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0) continue;
        if (m->data_length < 6 || memcmp(m->data, "JFIF\0", 5) != 0 || m->data[5] != 1)
            return false;
    }
    return true;
}

} // namespace

DWORD tif_jpeg_size() {
    return sizeof(TifJpeg);
}

void tif_jpeg_end(TifJpeg* j) {
    if (j->live) jpeg_destroy_decompress(&j->cinfo);
    j->live = FALSE;
}

int tif_jpeg_begin(TifJpeg* j, VWHFILE f, const TifJpegSetup* s, TifJpegInfo* info) {
    tif_jpeg_end(j);
    j->f = f;
    j->next = s->data_at;
    j->ended = FALSE;
    j->rows = 0;
    j->head_bytes = s->head_bytes <= sizeof j->head ? s->head_bytes : 0;
    if (j->head_bytes) memcpy(j->head, s->head, j->head_bytes);
    j->head_given = FALSE;
    j->cinfo.err = jpeg_std_error(&j->err);
    j->err.error_exit = error_exit;
    j->err.output_message = output_message;
    if (setjmp(j->back)) {
        tif_jpeg_end(j);
        return TIFJ_BAD;
    }
    jpeg_create_decompress(&j->cinfo);
    j->live = TRUE;
    j_decompress_ptr c = &j->cinfo;
    c->mem->max_memory_to_use = TIFJ_MEMORY;
    j->src.init_source = init_source;
    j->src.fill_input_buffer = fill_input_buffer;
    j->src.skip_input_data = skip_input_data;
    j->src.resync_to_restart = jpeg_resync_to_restart;
    j->src.term_source = term_source;
    j->src.bytes_in_buffer = 0;
    j->src.next_input_byte = nullptr;
    c->src = &j->src;
    if (s->jfif) jpeg_save_markers(c, JPEG_APP0, 16);
    if (jpeg_read_header(c, TRUE) != JPEG_HEADER_OK) {
        tif_jpeg_end(j);
        return TIFJ_BAD;
    }
    // Sequential frames only; one or three components (four, two and more than four have no
    // depth in the raster contract).
    if (c->progressive_mode || (s->jfif && !jfif_markers_ok(c))) {
        tif_jpeg_end(j);
        return TIFJ_BAD;
    }
    if (c->num_components != 1 && c->num_components != 3) {
        tif_jpeg_end(j);
        return TIFJ_VERSION;
    }
    if (s->rgb && c->num_components == 3) c->jpeg_color_space = JCS_RGB;
    c->out_color_space = c->num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(c);
    if (c->output_components != c->num_components) {
        tif_jpeg_end(j);
        return TIFJ_BAD;
    }
    info->width = c->output_width;
    info->height = c->output_height;
    info->components = (WORD)c->num_components;
    info->max_v = (WORD)c->max_v_samp_factor;
    return TIFJ_OK;
}

int tif_jpeg_row(TifJpeg* j, BYTE* row) {
    if (!j->live) return TIFJ_BAD;
    if (setjmp(j->back)) {
        tif_jpeg_end(j);
        return TIFJ_BAD;
    }
    JSAMPROW rows[1] = {row};
    if (j->cinfo.output_scanline >= j->cinfo.output_height) return TIFJ_BAD;
    if (jpeg_read_scanlines(&j->cinfo, rows, 1) != 1) {
        tif_jpeg_end(j);
        return TIFJ_BAD;
    }
    ++j->rows;
    return TIFJ_OK;
}

BOOL tif_jpeg_live(const TifJpeg* j) {
    return j->live;
}

DWORD tif_jpeg_rows(const TifJpeg* j) {
    return j->live ? j->rows : 0;
}

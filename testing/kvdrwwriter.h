// Test helper: the Micrografx drawing writer. A file is the five bytes 01 FF version 04 03, four
// spare bytes and records {byte length (255: a word follows), byte type, data}; from version 2
// on, record data are run-length packed (255, count, value). A description (kvdrawing.h) is laid
// out as font table entries, the drawing's box and one object record each, with point and text
// records after the objects that take them.
#pragma once

#include <vector>
#include "kvdrawing.h"

// Record types of the format.
enum KvDrwType {
    KVDRW_BACKGROUND = 1,
    KVDRW_FACE = 2,
    KVDRW_POINTS = 6,
    KVDRW_OBJECT = 7,
    KVDRW_TEXT = 8,
    KVDRW_BOX = 14,
    KVDRW_FONT = 21,
    KVDRW_SIZE = 27,
    KVDRW_TEXTFONT = 31,
    KVDRW_LEVEL = 33,
    KVDRW_RUNS = 34,
    KVDRW_END = 254,
};

// A file built record by record.
struct KvDrwFile {
    int version = 2;
    bool pack = true; // version 2 and up: pack runs of three or more equal bytes
    std::vector<BYTE> out;
    explicit KvDrwFile(int version = 2);
    // A record of a type with its data (unpacked); packed as the version says.
    KvDrwFile& record(int type, const std::vector<BYTE>& data);
    // A record whose framing says length bytes while data of another length follow, packed as
    // given (for damaged files).
    KvDrwFile& raw(int type, WORD length, const std::vector<BYTE>& packed);
};

// Little-endian fields of record data.
struct KvDrwData {
    std::vector<BYTE> b;
    KvDrwData& u8(int v);
    KvDrwData& w16(int v);
    KvDrwData& d32(DWORD v);
    KvDrwData& zeros(size_t n);
    KvDrwData& text(const std::string& s);
};

// The common part of an object record (34 bytes): kind, style (pen style in the low bits),
// offset, box, angle, pen colour; the kind's own data follow, padded to 21 bytes, then with
// ext the extended part (pen width and the turn's offset rx, ry).
struct KvDrwObject {
    int kind = 10, style = 0;
    int dx = 0, dy = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int angle = 0, sx = 0, sy = 0;
    KvRgb pen = {0, 0, 0};
    std::vector<BYTE> own; // the kind's own data
    bool ext = true;
    int pen_width = 1, rx = 0, ry = 0;
    std::vector<BYTE> bytes() const;
};

// A brush's five bytes: hollow, hatched (0-5) or solid.
std::vector<BYTE> kvdrw_brush(bool hollow, int hatch, KvRgb colour);

// Options of the description's file.
struct KvDrwOptions {
    int version = 2;
    bool end = true; // the end record 254
};

// A page of the description as a file (page index past the pages: the master alone).
std::vector<BYTE> kvdrw_write(const KvDrawing& d, size_t page = 0, const KvDrwOptions& opt = {});

// The sample drawing of the Micrografx files: shapes of every kind, a group, a filled path, a
// clipping path, turned shapes, curves and text in two fonts, 480 units an inch.
KvDrawing kvdrawing_drw_sample();

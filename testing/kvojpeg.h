// Test helper: JPEG fixtures. JFIF streams coded by libjpeg's own compressor (the library cjpeg
// is built on) with chosen sampling, restart interval, arithmetic or progressive coding; and the
// TIFF files of compression 6 that nothing else writes: a JPEG stream's tables, frame and coded
// data taken apart into a directory's tags, followed by a second, uncompressed directory.
#pragma once

#include <vector>
#include "kvraster.h"
#include "kvrec.h"

struct KvJpegOptions {
    int h_samp = 2, v_samp = 2; // sampling of the luminance (chroma 1 x 1)
    bool grey = false;          // one component
    int restart_rows = 0;       // a restart marker every this many MCU rows (0: none)
    bool arithmetic = false;
    bool progressive = false;
    int quality = 80;
};
// A JFIF stream of a 24-bit image (grey from its green). Marks: "app0" (the APP0 marker),
// "dqt", "dht" (the first of each), "sof" (the frame marker), "sos" (the scan marker), "data"
// (the coded data after the scan header), "eoi".
KvRec kvjpeg_encode(const KvImage& im, const KvJpegOptions& o = {});

// A TIFF file of compression 6 made from a baseline stream: PhotometricInterpretation 6 for three
// components or 1 for one, component j's quantisation and Huffman tables at the offsets of the
// j-th values of JPEGQTables, JPEGDCTables and JPEGACTables, YCbCrSubSampling and
// JPEGRestartInterval from the stream, the coded data at TileByteCounts[0] + 3; then a second
// directory of the 8-bit grey image given (none when it is empty). Marks: "ifd0", "ifd1",
// "value0_<tag>" (the value field of a tag's entry), "qtable<j>", "dctable<j>", "actable<j>",
// "data", "strips1".
KvRec kvojpeg_wrap(const std::vector<BYTE>& jpeg, const KvImage& second = {});

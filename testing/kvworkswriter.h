// Test helper: the writer of Works word-processor documents, DOS and Windows versions, as a plain
// file or as the stream "MN0" of a compound file (with "MatOST" beside it for stored objects), from
// the layout the Works filter reads. The header, the text from byte 256, the 128-byte character
// and paragraph property pages, the font table and the objects are named in the record builder's
// layout so that tests can damage them.
#pragma once

#include <string>
#include <vector>
#include "kvcfbwriter.h"
#include "kvrec.h"
#include "kvtextdoc.h"

// Versions: DOS (ids 1048, 1049), Works for Windows (1068), Works for Windows 3 (1093) and the
// version whose first word is 0xFE06 (1093, 1105).
#define KVWORKS_DOS 0
#define KVWORKS_WIN1 1
#define KVWORKS_WIN3 2
#define KVWORKS_WIN4 3

// A run's character properties and a paragraph's flags (the writer lays them out in the
// property blocks).
#define KVWORKS_BOLD 0x01
#define KVWORKS_ITALIC 0x02
#define KVWORKS_UNDERLINE 0x04
#define KVWORKS_STRIKE 0x08
#define KVWORKS_SPECIAL 0x20
#define KVWORKS_BULLET 0x01

// An object the text's character 7 stands for: its header word (1281 an OLE 1 object, 20301 one
// in "MatOST", anything else a picture in the stream), its number, and its data.
struct KvWorksObject {
    unsigned kind = 0;
    unsigned number = 0;
    std::vector<BYTE> data;
};

// A run of bytes under one character block: bits (KVWORKS_), font id, height in half points.
struct KvWorksRun {
    std::string text;
    unsigned bits = 0;
    int font = 0;
    int height = 24;
};
// A paragraph: its runs, the last ending in byte 10 (the writer adds none), and its flags.
// A paragraph block given as bytes stands in place of the one its flags make.
struct KvWorksPara {
    std::vector<KvWorksRun> runs;
    unsigned flags = 0;
    std::vector<BYTE> block;
};

struct KvWorksFile {
    int version = KVWORKS_WIN3;
    std::vector<KvWorksPara> paras;
    std::vector<std::string> fonts = {"Times New Roman", "Arial"}; // Windows versions
    std::vector<KvWorksObject> objects;
    int left = 1440, right = 1440, width = 12240; // twips
    int top = 1440, bottom = 1440, height = 15840;
    int runs_per_page = 20; // fewer make more property pages
};

// The document stream. Marks: "header", "text", "eot" (the end field), "chp_pages",
// "pap_pages", "fonts", "objects", "object_table", "end".
KvRec kvworks_stream(const KvWorksFile& f);
// The stream as "MN0" of a compound file, with a storage "MatOST" holding a storage
// "MatadorObject<n>" for each stored object.
std::vector<BYTE> kvworks_compound(const KvWorksFile& f, const std::string& stream = "MN0");
// A document description's paragraphs (a table's cells a paragraph each, tabs as byte 9).
KvWorksFile kvworks_document(const KvTextDoc& d, int version);

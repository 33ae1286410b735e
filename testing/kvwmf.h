// Test helper: a Windows metafile written record by record, for the fixtures of the metafile
// readers. Records are a function and 16-bit parameters in the order they lie in the file (the
// reverse of the drawing call's arguments); the header counts the objects and the largest record
// itself. The same bytes can go behind a placeable header or the 8-byte prefix of the Word 6 form.
//   metafile header (18 bytes)  type 1, header size 9, version 0x300, size in words (dword),
//                               objects, largest record in words (dword), parameters 0
//   record                      size in words (dword), function, parameters
//   placeable header (22 bytes) key D7 CD C6 9A, handle 0, box (4 x int16), units per inch,
//                               reserved dword, checksum (the XOR of the ten words before it)
#pragma once

#include <initializer_list>
#include <vector>
#include <w16/types.h>

struct KvWmf {
    std::vector<BYTE> records; // after the header, without the end record
    WORD objects = 0;          // the header's object count
    DWORD largest = 3;
    // A record of its parameters; one whose size field says otherwise (words, as given).
    KvWmf& rec(WORD function, const std::vector<WORD>& params);
    KvWmf& rec(WORD function, std::initializer_list<int> params);
    KvWmf& raw(DWORD size_words, WORD function, const std::vector<WORD>& params);
    // The parameters of a text: the bytes two to a word, padded to even length.
    static std::vector<WORD> text_words(const char* s);
    // A create record counted as an object.
    KvWmf& object(WORD function, const std::vector<WORD>& params);
    // Records of the common objects.
    KvWmf& pen(WORD style, SHORT width, DWORD colour);
    KvWmf& brush(WORD style, DWORD colour, WORD hatch = 0);
    KvWmf& font(SHORT height, const char* face, SHORT weight = 400, SHORT escapement = 0);
    // Object indexes are the 0-based slots of the handle table, as players take them.
    KvWmf& select(WORD index) { return rec(0x012D, {index}); }
    // A polygon (0x0324) or polyline (0x0325) of points {x, y}.
    KvWmf& poly(WORD function, const std::vector<std::pair<int, int>>& pts);
    KvWmf& text_out(int x, int y, const char* s);
    // The file: header, records and (unless left out) the end record.
    std::vector<BYTE> bytes(bool with_end = true) const;
};

// A metafile behind a placeable header of a box and units per inch.
std::vector<BYTE> kvwmf_placeable(const std::vector<BYTE>& mf, SHORT left, SHORT top, SHORT right,
                                  SHORT bottom, WORD inch);
// A metafile behind the 8-byte prefix of the Word 6 picture form.
std::vector<BYTE> kvwmf_word6(const std::vector<BYTE>& mf);

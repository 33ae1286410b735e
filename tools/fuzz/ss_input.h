// The input of the sheet engine's fuzz driver: a cell or database section as the sheet test kit
// holds it, in bytes. A flag byte (bit 0 a database, bit 1 cells column by column, bit 2 the
// 1904 date system), the cells (records) a chunk holds at most (0 for as many as fit), the count
// of columns (fields), the cells per column (two bytes, low first, for column order), then each
// column as its width and counted name, or each field as its storage kind, length, width,
// display kind, format flags (four bytes), places, alignment and counted name; then the cells
// to the input's end, each a kind byte (0 empty, 1 text, 2 data, 3 raw) and for a text its
// alignment, attributes and counted text (two-byte count), for a data cell the 26 bytes of its
// record, for raw bytes their two-byte count and bytes. The seed generator writes it, the
// driver reads it; whatever runs past the input's end is cut to what is there.
#pragma once

#include <cstddef>
#include <vector>
#include "ssdoc.h"

// Fills a test sheet from an input, with at most most cells; false when the input is too short
// for its header.
bool ss_input_read(const BYTE* data, size_t size, size_t most, TestSheet* s);
// The input of a test sheet.
std::vector<BYTE> ss_input_write(const TestSheet& s);

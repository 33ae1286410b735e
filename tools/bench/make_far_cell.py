#!/usr/bin/env python3
"""Writes Lotus 1-2-3 Release 2 sheets (WKS record layout) whose cells stand far apart, each
named NAME-1402 in the directory given: one cell at the last row and column the format allows,
cells whose empty stretches end just before, at and after a chunk's end, a column of cells far
down two columns, and the same cells out of row order. Used by same_cells.sh and the sheet bench.
    make_far_cell.py DIRECTORY"""
import struct
import sys


def rec(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def sheet(cells, last_col=255, last_row=32767):
    """cells: (row, col, value) with an int value as an integer cell, a str as a label."""
    out = rec(0, struct.pack("<H", 0x406)) + rec(6, struct.pack("<HHHH", 0, 0, last_col, last_row))
    for row, col, value in cells:
        if isinstance(value, str):
            out += rec(15, struct.pack("<BHH", 0x71, col, row) + b"'" + value.encode() + b"\0")
        else:
            out += rec(13, struct.pack("<BHHh", 0x71, col, row, value))
    return out + rec(1, b"")


def cases():
    yield "far_last", sheet([(32767, 255, 42)])
    yield "far_first_and_last", sheet([(0, 0, 1), (5000, 17, 2), (5000, 18, "far"), (32767, 255, 3)])
    yield "far_columns", sheet([(r, c, r) for r in range(0, 32768, 3001) for c in (0, 255)])
    yield "far_out_of_order", sheet([(32767, 255, 3), (0, 0, 1), (20000, 3, "x")])
    # 2,047 empty cells fill a chunk: stretches that end around one and two chunks' ends.
    for at in (2045, 2046, 2047, 2048, 2049, 4093, 4094, 4095, 4096):
        yield "edge_%d" % at, sheet([(at // 256, at % 256, at), (40, 255, "end")], last_row=40)
    # A short row: every column is still given, runs wrap across rows.
    yield "narrow", sheet([(0, 2, 1), (30000, 0, "a"), (30000, 2, 2)], last_col=2)


if __name__ == "__main__":
    for name, data in cases():
        with open("%s/%s-1402" % (sys.argv[1], name), "wb") as f:
            f.write(data)

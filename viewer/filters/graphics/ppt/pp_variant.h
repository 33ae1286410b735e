// The record that tells the two builds of the PowerPoint filter apart. One source serves both;
// each build's own file defines this record, its sizes and stamps and its shell, and nothing of
// what the drawing of a slide does differs but what these fields say.
#pragma once

#include <w16/types.h>

typedef struct tagPPVARIANT {
    BOOL mac;           // reads big-endian (Mac) files; the older build refuses them
    BOOL loaded;        // entries are loaded whole on first use and kept to the close
    WORD slide_at;      // offset of the slide number in the save data
    BOOL own_strides;   // lists are stepped by the stride their head gives, not 6 and 66
    BOOL hatch_bkmode;  // a hatched brush is drawn opaque over the pattern background colour
    BOOL orient_always; // every shape's orientation turns it (and a flip mirrors it); else only
                        // shapes whose text-upright field is set are turned
    WORD piece_end;     // buffer position at which a piece of text ends (count word included)
    BOOL piece_split;   // at that position the run goes on in a new piece; else the characters
                        // up to the line or run end are dropped
} PPVARIANT;

extern const PPVARIANT pp_variant;

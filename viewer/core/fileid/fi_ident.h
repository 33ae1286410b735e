// The state of one identification call and the internal routines that run on it: the rule
// interpreter, the walk over the rule table, the recognizer registry and the readers the
// recognizers share.
#pragma once

#include <kvfitype.h>
#include "fi_reader.h"

#define FI_NAMESIZE 256

// Identification state; it lives for one call only.
struct FIIDSTATE {
    char name[FI_NAMESIZE]; // file-name part of the file locator
    BYTE ext[3];            // up to three upper-cased characters after the last '.', 0-padded
    BYTE clsid[16];         // root class id of a compound file
    WORD clsidValid;        // 1 when clsid holds the class id of a root storage
    VWBUFREADER* reader;    // the reader every rule reads through
    const BYTE* rule;       // start of the current rule
};

// A recognizer: reads through the state's reader, answers 0 or an id.
typedef FITYPEID (*FIRECOGPROC)(FIIDSTATE* st, FITYPEID id);

// Runs one rule from its first byte; answers 0 or an id.
FITYPEID fi_run_rule(const BYTE* rule, FIIDSTATE* st);
// Start of the rule after the one at rule, or null when the table ends there.
const BYTE* fi_next_rule(const BYTE* rule);
// Runs the rule table over a prepared state; answers the first id, or FIT_UNKNOWN.
FITYPEID fi_run_table(FIIDSTATE* st);
// Takes the extension out of the state's file name.
void fi_take_extension(FIIDSTATE* st);
// Identifies an open object: the whole of _FIIDHANDLE.
FITYPEID fi_identify(IOOBJ io);

// The registered recognizer of an id, or null.
FIRECOGPROC fi_recognizer(FITYPEID id);

// Readers shared by the recognizers; every one fails cleanly at the end of the file.
bool fi_seek(VWBUFREADER* r, DWORD offset);
bool fi_skip(VWBUFREADER* r, DWORD n);
int fi_byte_at(VWBUFREADER* r, DWORD offset);
LONG fi_word_le(VWBUFREADER* r);
LONG fi_word_be(VWBUFREADER* r);
bool fi_dword_le(VWBUFREADER* r, DWORD* v);
bool fi_dword_be(VWBUFREADER* r, DWORD* v);
LONG fi_word_le_at(VWBUFREADER* r, DWORD offset);
bool fi_dword_le_at(VWBUFREADER* r, DWORD offset, DWORD* v);
bool fi_expect(VWBUFREADER* r, const BYTE* bytes, DWORD n);
bool fi_framed_record(VWBUFREADER* r);
bool fi_file_size(VWBUFREADER* r, DWORD* size);

// The recognizers, one per family of tests.
FITYPEID fi_rec_wordstar4(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_multimate(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_smartware(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_wordmarc(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_navydif(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_volkswriter(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_decdx(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_wp42(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_wang(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_dcafft(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_mmnote(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_amipro(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_html(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_dbase(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_paradox(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_rbase5(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_rbase1(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_rbase3(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_worksheet(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_fax(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_icon(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_macpaint(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_cgm(FIIDSTATE* st, FITYPEID id);
FITYPEID fi_rec_dxf(FIIDSTATE* st, FITYPEID id);

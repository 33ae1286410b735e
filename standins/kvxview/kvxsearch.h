// kvxview's text work over a view window: the whole text written as the view window hands it
// over chunk by chunk, finding text with one line per hit, and selecting by text positions.
#pragma once

#include <cstdio>
#include <string>
#include "kvxhost.h"

// What --text has written.
struct KvxTextOut {
    FILE* out = nullptr;
    unsigned long long chars = 0;
    bool ended = false; // the view window said the text is complete
};

// Has the view window hand the text of every chunk to out (as UTF-8, carriage returns as line
// ends) while the file is read; set before the file is viewed. False when the option is refused.
bool kvxtext_begin(KvxHost* h, KvxTextOut* text);
// Finds a text (UTF-8) from the top or, backward, from the end: one line per hit, "POSITION\tLINE"
// with its text position and the text of its line; the first hit stays selected and in view.
// Answers the exit status: 0 found, 4 not found, 5 the view window cannot search (told on
// standard error).
int kvxsearch_find(KvxHost* h, const std::string& text, bool match_case, bool backward, bool all);
// Selects all, or the text positions from A up to B ("A-B"): 0, or 5 when the view window refuses
// (told on standard error).
int kvxsearch_select(KvxHost* h, const std::string& spec);
// Whether a selection argument has the form "all" or "A-B".
bool kvxsearch_select_ok(const std::string& spec);

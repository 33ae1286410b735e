// What the files of the older executable filter share: the wording of its fixed texts.
#pragma once

#include "exe_private.h"

// This build's wording of a report text; empty for one it does not carry.
const char* exe_old_words(WORD text);

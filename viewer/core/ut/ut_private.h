// What the files of KV89UT share: the routine declarations of each object kind and the helpers
// that several of them use.
#pragma once

#include <kvutil.h>

#define UT_HIDDEN __attribute__((visibility("hidden")))

// The allocation-failure mode of the sweep: each fixture is opened and read once with every
// allocation after the first n failing (GlobalAlloc, LocalAlloc and their growing reallocations),
// for n = 0, 1, 2 ... until a run makes no more than n; at the chunk level and in a view window,
// each case must end in the error screen, or in the document when the failure was absorbed,
// with every global block given back.
#pragma once

#include <functional>
#include <string>
#include "kvfixture.h"
#include "kvharness.h"

// One case of a level: the open and first read with allocations failing after `after` calls
// (negative: none fails); *calls tells how many calls allocated, *hit whether one failed.
using AllocFailCase = std::function<KvCaseResult(long after, DWORD* calls, bool* hit)>;
// Runs one case of the sweep under its watchdog and counts how it ended.
using SweepRunner =
    std::function<void(const std::string& name, const std::function<KvCaseResult()>& run)>;

// The case of the chunk level: the filter at a DOS path through the filter-access library and
// the chunker, under a catch point as the view window arms one; the rest of the file is read
// without failures when the open succeeded.
AllocFailCase allocfail_chunk_level(const std::string& filter, const KvFixture& f);
// The case of the view-window level: the fixture viewed in a view window (sweep_view.h), the
// failures injected around the view window's open of the file.
AllocFailCase allocfail_view_level(const KvFixture& f, const std::string& png);

// Walks n over one fixture at one level, the case without failures first; cases whose name
// does not hold only (when given) are passed over. Answers the cases run.
int sweep_alloc_fail(const std::string& fixture, const AllocFailCase& level,
                     const SweepRunner& runner, const char* only);

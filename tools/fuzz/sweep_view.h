// The view-window level of the damaged-file sweep: each case viewed in a view window of the
// sweep's own session, as kvxview views a file, from a library directory that holds the viewer's
// libraries and the filter under test alone; it must end in a picture or the localized error
// screen within a bound of session time, with every global block given back.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <w16/w16.h>
#include "kvharness.h"

// Makes the library directory on drive C: (the view window library and its neighbours from the
// directory of viewer, the filter at its host path as a filter of that directory) and loads the
// view window library; false with the reason in *why.
bool sweep_view_begin(const std::string& viewer, const std::string& filter, HINSTANCE self,
                      std::string* why);
// The host paths of the libraries copied into the library directory.
std::vector<std::string> sweep_view_libraries();
// Calls made just before and just after the view window opens the file (its VWM_VIEWFILE, which
// reads the first chunk ahead), for a sweep that changes the conditions of the open alone.
struct SweepOpenHooks {
    std::function<void()> before, after;
};
// Views one file as a file-type id, its companions beside it, reads it ahead, saves the picture
// at a host path and tells how it ended.
KvCaseResult sweep_view_case(const std::vector<BYTE>& file, WORD id, const std::string& png,
                             const SweepOpenHooks* hooks = nullptr,
                             const std::vector<KvFile>& companions = {},
                             const std::string& name = "");
// Lets the view window library go.
void sweep_view_end();

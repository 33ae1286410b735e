// KD89MET.DLL's exports beside DEPROC: the window procedure of the full-screen view at ordinal
// 200.
#pragma once

#include <w16/w16.h>

W16EXPORT LRESULT LXMFULLSCREENWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
#define DE_ENGINE_EXPORTS {200, "LXMFULLSCREENWNDPROC", W16_PROC(LXMFULLSCREENWNDPROC)},

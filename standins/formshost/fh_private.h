// The records the files of the forms-host stand-in share: a control and the host-wide state.
#pragma once

#include <map>
#include <memory>
#include "formshost.h"

struct FHCONTROL {
    std::string name;
    HGLOBAL model = 0;
    std::vector<BYTE> data;
    std::vector<LONG_PTR> props;
    HWND hwnd = 0;
    bool own_window = false;
    FHHANDLER handler;
    std::vector<std::string> log;
    void* ext = nullptr; // the kind's own state (data control, list, text)
    void (*free_ext)(FHCONTROL*) = nullptr;
};

inline FHCONTROL* fh_ctl(HCTL ctl) {
    return (FHCONTROL*)ctl;
}

// The host's instance (service 19): the module the stand-in is linked into.
HINSTANCE fh_host_instance(void);

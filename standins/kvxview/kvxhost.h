// The view-window host that kvxview and the damaged-file sweep share: the view window library
// loaded from a directory, a top-level window with a view window child, a file viewed and read
// ahead on the session clock up to a bound, the screen message it shows, and its picture saved.
#pragma once

#include <functional>
#include <string>
#include <w16/w16.h>
#include <kvio.h>
#include <kvview.h>

typedef BOOL (*KVXDOCINFOFN)(HWND, VWTOOLDOC*);
typedef BOOL (*KVXSECTIONINFOFN)(HWND, WORD, VWTOOLSECTION*);

struct KvxHost {
    HINSTANCE self = 0;    // the host program's own instance, owner of the top-level class
    HINSTANCE library = 0; // KV89VW
    KVXDOCINFOFN doc_info = nullptr;
    KVXSECTIONINFOFN section_info = nullptr;
    HWND top = 0;
    HWND view = 0;
    // The parent's answer to a notification of the view window (VWN_*, wParam the view window);
    // without one every notification is answered 0.
    std::function<LRESULT(UINT msg, WPARAM wp, LPARAM lp)> notify;
};

// Loads KV89VW.DLL from a DOS directory (without a trailing backslash) and registers the
// top-level class; the viewer's user directory is made first when KVX.INI names none. False
// with the reason in *why.
bool kvxhost_load(KvxHost* h, HINSTANCE self, const std::string& dir, std::string* why);
// Makes the top-level window and its view window child of the size given; false when either
// cannot be made (nothing is left behind).
bool kvxhost_create(KvxHost* h, int width, int height);
// Has the view window view a file at a DOS path as a file-type id (0: identified): the
// VWM_VIEWFILE result, and in *open whether the window holds the file afterwards.
LRESULT kvxhost_view(KvxHost* h, const std::string& path, WORD type, bool* open);
// The same for a file given as a caller-supplied I/O object, which carries no DOS-path limits.
// The object is given away: the view window closes it with the file, and an object the view
// window did not take is closed here.
LRESULT kvxhost_view_object(KvxHost* h, IOOBJ io, WORD type, bool* open);
// Runs the view window's idle timer on the session clock until the file is read to its end or
// bound_ms of session time have passed; true when reading ended. One step runs even for a file
// that has nothing to read, as its engine's idle call.
bool kvxhost_read_ahead(KvxHost* h, DWORD bound_ms);
// The same, as far as the caller needs: until the file is read to its end or enough() (when
// given) says so after a step, or until wall_ms of real time have passed (false then).
bool kvxhost_read_until(KvxHost* h, DWORD wall_ms, const std::function<bool()>& enough);
// The document state of the view window (all zero when it cannot be had).
VWTOOLDOC kvxhost_doc(KvxHost* h);
// The localized screen message the view window shows, "" when it shows none.
std::string kvxhost_screen(KvxHost* h);
// Why a VWM_VIEWFILE that answered result did not view the file: the screen message the view
// window shows for it, or, where it shows none, the failure in the host's own words.
std::string kvxhost_open_failure(KvxHost* h, LRESULT result);
// Saves the view window's client area as PNG at a host path, as it stands without the keyboard
// focus (the focus goes to the top-level window, and no caret is drawn) once what is pending is
// painted; answers 0, or -1 when it cannot be written.
int kvxhost_save_png(KvxHost* h, const std::string& path);
// Delivers what waits in the host's queue.
void kvxhost_pump();
// Destroys the windows (the view window's last-window work with them).
void kvxhost_destroy(KvxHost* h);
// Lets the view window library go.
void kvxhost_unload(KvxHost* h);

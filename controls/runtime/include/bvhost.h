// The forms host's control services as the visual-control run time reaches them: the service
// numbers with the typed form of each service it calls, the table BVHOSTRTNS a host keeps in each
// of its tasks' host word (w16/taskword.h) in place of the dispatcher it kept in the stack
// segment, the control-model layout, host strings and the picture record. Shared by BORUN500 and
// by the forms-host stand-in.
#pragma once

#include <w16/w16.h>

// A control reference and a host string are pointer-sized: the host hands out the address of
// its own record.
typedef DWORD_PTR HCTL;
typedef DWORD_PTR HLSTR;
// A picture is a 16-bit handle the host issues.
typedef WORD HPIC;

// ---- services, by number ----
enum {
    BVHS_CTLDATA = 1,         // control's own data block
    BVHS_SETPROP = 4,         // set property by position
    BVHS_GETPROP = 5,         // get property by position
    BVHS_CTLWND = 11,         // control's window
    BVHS_CTLMODEL = 13,       // control's model (class description)
    BVHS_SENDMSG = 14,        // send the control a message
    BVHS_RUNMODE = 18,        // BVMODE_DESIGN or BVMODE_RUN
    BVHS_HINSTANCE = 19,      // host application's instance
    BVHS_CREATESTR = 20,      // make a host string
    BVHS_SETSTR = 21,         // set a host-string variable
    BVHS_FREESTR = 22,        // free a host string
    BVHS_STRTEXT = 23,        // characters of a host string (not zero-terminated)
    BVHS_STRLEN = 24,         // length of a host string
    BVHS_XPIXTOTWIPS = 26,    // pixels to twips, horizontal
    BVHS_YPIXTOTWIPS = 27,    // pixels to twips, vertical
    BVHS_XTWIPSTOPIX = 28,    // twips to pixels, horizontal
    BVHS_YTWIPSTOPIX = 29,    // twips to pixels, vertical
    BVHS_GETPIC = 34,         // picture record, host versions below 0x200
    BVHS_CTLNAME = 42,        // control's name into a buffer
    BVHS_VERSION = 47,        // host interface version
    BVHS_GETPICEX = 54,       // picture record, versions 0x200 and above
    BVHS_TRANSLATECOLOR = 55, // host colour to RGB, versions 0x200 and above
    BVHS_STRRESULT = 79,      // make a host string handed back as a function result
    BVHS_COUNT = 80,
};

#define BVMODE_DESIGN 1
#define BVMODE_RUN 2
// Host interface versions: the old dispatcher answers no version service and is 0x100.
#define BVHOST_VERSION_OLD 0x100
#define BVHOST_VERSION_200 0x200
// The first word of the old dispatcher's entry.
#define BVHOST_OLDENTRY 0xBC
// The layout of BVHOSTRTNS this header describes.
#define BVHOST_INTERFACE 1

// The picture record the host fills (services 34 and 54).
#define BVPIC_BITMAP 1
#define BVPIC_METAFILE 2
#define BVPIC_ICON 3
typedef struct tagBVPIC {
    BYTE picType; // BVPIC_*; anything else is no picture the run time draws
    union {
        struct {
            HBITMAP hbitmap;
            HPALETTE hpal;
        } bmp;
        struct {
            HMETAFILE hmeta;
            LONG xExt, yExt; // twips
        } wmf;
        struct {
            HICON hicon;
        } icon;
    } picData;
} BVPIC, *LPBVPIC;

// ---- the typed form of each service ----
typedef LPVOID (*BVHSCTLDATAPROC)(HCTL ctl);
// Property values travel in a pointer-sized value (a string property holds a host string).
typedef WORD (*BVHSSETPROPPROC)(HCTL ctl, WORD position, LONG_PTR value);
typedef WORD (*BVHSGETPROPPROC)(HCTL ctl, WORD position, LONG_PTR* value);
typedef HWND (*BVHSCTLWNDPROC)(HCTL ctl);
typedef LPBYTE (*BVHSCTLMODELPROC)(HCTL ctl);
typedef LONG_PTR (*BVHSSENDMSGPROC)(HCTL ctl, WORD msg, WORD wParam, LPARAM lParam);
typedef WORD (*BVHSWORDPROC)(void); // services 18 and 47
typedef HINSTANCE (*BVHSHINSTANCEPROC)(void);
typedef HLSTR (*BVHSMAKESTRPROC)(LPCSTR text, WORD length); // services 20 and 79
typedef WORD (*BVHSSETSTRPROC)(HLSTR* var, LPCSTR text, WORD length);
typedef WORD (*BVHSFREESTRPROC)(HLSTR str);
typedef LPSTR (*BVHSSTRTEXTPROC)(HLSTR str);
typedef WORD (*BVHSSTRLENPROC)(HLSTR str);
typedef LONG (*BVHSPIXTOTWIPSPROC)(SHORT pixels);
typedef SHORT (*BVHSTWIPSTOPIXPROC)(LONG twips);
typedef WORD (*BVHSGETPICPROC)(HPIC pic, LPBVPIC out);
typedef WORD (*BVHSCTLNAMEPROC)(HCTL ctl, LPSTR buffer);
typedef WORD (*BVHSGETPICEXPROC)(HPIC pic, LPBVPIC out, WORD version);
typedef COLORREF (*BVHSTRANSLATECOLORPROC)(HCTL ctl, COLORREF colour);

// The host's service table, kept in each host task's host word. A null slot is a service the
// host does not offer; a task with no table reaches no service at all.
typedef struct tagBVHOSTRTNS {
    WORD wEntry;     // first word of the dispatcher entry: BVHOST_OLDENTRY for the old one
    WORD wInterface; // BVHOST_INTERFACE
    FARPROC rtn[BVHS_COUNT];
} BVHOSTRTNS;

// ---- the control model (service 13) ----
// The model lies in a global block, its segment; every offset in it is a near offset from the
// block's start. Read only within the block:
//   offset  size  meaning
//   20      2     offset of the class name (zero-terminated)
//   26      2     offset of the property list
//   28      2     offset of the event list
// A list is an array of 16-bit entries ending with 0. An entry from BVMODEL_STDFIRST up is a
// standard property or event of index 0xFF minus its low byte; any other entry is the offset of
// the control's own information record, whose first word is the offset of its name.
#define BVMODEL_CLASSNAME 20
#define BVMODEL_PROPLIST 26
#define BVMODEL_EVENTLIST 28
#define BVMODEL_SIZE 30
#define BVMODEL_STDFIRST 0xFF00
#define BVMODEL_STDENTRY(index) ((WORD)(0xFF00 | (0xFF - (index))))

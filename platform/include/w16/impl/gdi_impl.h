// What the GDI family offers hosts and tests beyond the Windows calls: saving what a DC, a bitmap
// or the screen shows as a PNG file, and resetting the screen's format. Code of the system itself
// never includes this header.
#pragma once

#include <string>
#include <vector>
#include "../gdi.h"

// Saves the pixels a DC draws on as PNG at a host path: a memory DC's bitmap, a window DC's window
// (or client area), the whole screen for the screen DC; area (device coordinates of the DC) limits
// it when not NULL. Answers 0, or -1 when the DC has no pixels or the file cannot be written.
W16API int w16_save_png_dc(HDC hdc, const RECT* area, const char* host_path);
W16API int w16_save_png_bitmap(HBITMAP bitmap, const char* host_path);
// What the screen shows of a window (its client area when client), covering windows included.
W16API int w16_save_png_window(HWND hwnd, BOOL client, const char* host_path);
// area NULL: the whole screen.
W16API int w16_save_png_screen(const RECT* area, const char* host_path);

// Makes a new screen (for tests of other formats), cleared to black; DCs of windows and of the
// screen draw on the new one from then on. bits is 4, 8 or 24.
W16API void w16_gdi_reset_screen(int width, int height, int bits, int dpi);
// Frees every system palette entry but the static colours (tests start from a clean palette).
W16API void w16_gdi_reset_system_palette();
// The bytes of a metafile (header and records), valid while the handle lives.
W16API const uint8_t* w16_metafile_bytes(HMETAFILE mf, size_t* size);
// The name of w16's page printer driver, as WIN.INI [devices] names it ("W16PRN").
#define W16_PRINTER_DRIVER "W16PRN"
// The default printer of WIN.INI [windows] device= ("name,driver,port") and the DEVMODE the page
// printer starts with, as COMMDLG hands them out. Answers FALSE when no printer is set up.
W16API BOOL w16_gdi_default_printer(char* device, char* driver, char* port, int size, DEVMODE* dm);
// The DEVMODE w16's page printer starts with, for a device name.
W16API void w16_gdi_printer_devmode(const char* device, DEVMODE* dm);
// The faces a DC offers (w16's face table, the same for the screen, memory DCs and the page
// printer), in the table's order; none for a handle that is no DC.
W16API std::vector<std::string> w16_gdi_faces(HDC hdc);
// The bands the page printer's NEXTBAND gave out (device coordinates of the printable area)
// since the last StartDoc, in order.
W16API std::vector<RECT> w16_gdi_printer_bands();
// The realised fonts GDI keeps for the session and the glyph images they hold, with their
// bounds; images_rendered counts every glyph image rendered since the session began.
typedef struct tagW16FONTSTATS {
    DWORD realisations, max_realisations;
    DWORD image_bytes, max_image_bytes;
    DWORD images_rendered;
} W16FONTSTATS;
W16API void w16_gdi_font_stats(W16FONTSTATS* out);
// Live GDI objects and DCs, for leak checks.
W16API int w16_gdi_object_count();
W16API int w16_gdi_dc_count();

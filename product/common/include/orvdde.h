// The Program Manager DDE client that SETUP and REMORV share: a hidden window of class
// "DDEClient" that opens a conversation when it is created, runs one execute command at a time
// and closes the conversation when it is destroyed.
#pragma once

#include <w16/w16.h>

// Registers the class; termination_wait_ms bounds the wait for the partner's terminate when a
// client is destroyed (SETUP 6000, REMORV 3000). Answers non-zero on success.
BOOL ddec_register(HINSTANCE inst, DWORD termination_wait_ms);
W16EXPORT LRESULT DDECLIENTWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Opens a conversation on PROGMAN|PROGMAN, starting Program Manager when none answers; 0 when
// no server could be reached.
HWND ddec_open(HINSTANCE inst);
// Runs one command: 1 when the partner acknowledged it positively, else 0.
BOOL ddec_execute(HWND client, LPCSTR command);
// "[DeleteItem(title)]", then "[AddItem(command,title,icon,0)]": the AddItem's result.
BOOL ddec_replace_item(HWND client, LPCSTR command, LPCSTR title, LPCSTR icon);
// "[DeleteItem(title)]": its result.
BOOL ddec_delete_item(HWND client, LPCSTR title);
// dir followed by '\' (unless it already ends with one) and name, into out of size bytes.
void ddec_join(LPSTR out, int size, LPCSTR dir, LPCSTR name);

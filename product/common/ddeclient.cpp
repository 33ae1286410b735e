// The Program Manager DDE client: the "DDEClient" window opens its conversation while it is
// created (starting Program Manager when no server answers), executes one command at a time
// and waits for the acknowledgement, and closes the conversation as it is destroyed. Every wait
// ends when the partner is gone or after a bound, so a server that never answers cannot hold
// the program.
//
// Window bytes: offset 0, 2 bytes: the partner (server) window, 0 when there is none.
#include "orvdde.h"

namespace {

const char k_class[] = "DDEClient";
// How long a command's acknowledgement is waited for.
const DWORD k_ack_wait = 10000;
// Timer of the client's waits.
const UINT k_wait_timer = 1;

DWORD g_termination_wait = 6000;
// A conversation is being opened: acknowledgements now come from servers answering it.
BOOL g_initiating = FALSE;

HWND partner_of(HWND client) {
    return (HWND)GetWindowWord(client, 0);
}

void set_partner(HWND client, HWND partner) {
    SetWindowWord(client, 0, partner);
}

void broadcast_initiate(HWND client, LPARAM atoms) {
    g_initiating = TRUE;
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client, atoms);
    g_initiating = FALSE;
}

// WM_NCCREATE: the conversation opens here, or the creation fails.
LRESULT client_create(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam)) return 0;
    LPARAM atoms = (LPARAM)(DWORD_PTR)((const CREATESTRUCT*)lParam)->lpCreateParams;
    set_partner(hwnd, 0);
    broadcast_initiate(hwnd, atoms);
    if (!partner_of(hwnd)) {
        char app[101];
        if (GlobalGetAtomName(LOWORD(atoms), app, sizeof app)) WinExec(app, SW_RESTORE);
        broadcast_initiate(hwnd, atoms);
    }
    if (!partner_of(hwnd)) {
        DefWindowProc(hwnd, WM_NCDESTROY, 0, 0);
        return 0;
    }
    return 1;
}

// Waits for the next message to the client that ends a wait: an acknowledgement from the
// partner (answers its status word), a terminate (0), the partner gone or the bound passed (0).
// Answers -1 when nothing came in time.
LONG wait_for(HWND hwnd, UINT wanted, DWORD bound) {
    HWND partner = partner_of(hwnd);
    SetTimer(hwnd, k_wait_timer, 100, nullptr);
    DWORD start = GetTickCount();
    LONG result = -1;
    MSG m;
    while (IsWindow(partner) && GetTickCount() - start < bound) {
        if (!GetMessage(&m, hwnd, 0, 0)) {
            PostQuitMessage((int)m.wParam);
            break;
        }
        if (m.message == WM_TIMER && m.wParam == k_wait_timer) continue;
        if (m.message == wanted && (HWND)m.wParam == partner) {
            result = wanted == WM_DDE_ACK ? (LONG)LOWORD(m.lParam) : 0;
            break;
        }
        DispatchMessage(&m);
        if (!partner_of(hwnd)) break;
    }
    KillTimer(hwnd, k_wait_timer);
    return result;
}

// WM_DDE_EXECUTE from ddec_execute: the command goes to the partner, and the answer is the
// fAck bit of its acknowledgement.
LRESULT client_execute(HWND hwnd, LPARAM lParam) {
    HWND partner = partner_of(hwnd);
    if (!partner || !PostMessage(partner, WM_DDE_EXECUTE, hwnd, lParam)) return 0;
    LONG status = wait_for(hwnd, WM_DDE_ACK, k_ack_wait);
    return status >= 0 && (status & DDE_FACK) ? 1 : 0;
}

// WM_DESTROY: the conversation closes; the partner's terminate is waited for, within the bound.
void client_destroy(HWND hwnd) {
    HWND partner = partner_of(hwnd);
    if (!partner) return;
    PostMessage(partner, WM_DDE_TERMINATE, hwnd, 0);
    wait_for(hwnd, WM_DDE_TERMINATE, g_termination_wait);
    set_partner(hwnd, 0);
}

} // namespace

BOOL ddec_register(HINSTANCE inst, DWORD termination_wait_ms) {
    g_termination_wait = termination_wait_ms;
    WNDCLASS wc{};
    wc.lpfnWndProc = DDECLIENTWNDPROC;
    wc.cbWndExtra = 2;
    wc.hInstance = inst;
    wc.lpszClassName = k_class;
    return RegisterClass(&wc) != 0;
}

// A second server's answer to the initiate gets a terminate at once; a terminate from anyone but
// the partner (that second server's reply) leaves the conversation alone.
W16EXPORT LRESULT DDECLIENTWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: return client_create(hwnd, wParam, lParam);
    case WM_DDE_ACK:
        if (g_initiating) {
            GlobalDeleteAtom(LOWORD(lParam));
            GlobalDeleteAtom(HIWORD(lParam));
            if (!partner_of(hwnd))
                set_partner(hwnd, (HWND)wParam);
            else if ((HWND)wParam != partner_of(hwnd))
                PostMessage((HWND)wParam, WM_DDE_TERMINATE, hwnd, 0);
        }
        return 0;
    case WM_DDE_EXECUTE: return client_execute(hwnd, lParam);
    case WM_DDE_TERMINATE:
        if (partner_of(hwnd) && (HWND)wParam == partner_of(hwnd)) {
            PostMessage(partner_of(hwnd), WM_DDE_TERMINATE, hwnd, 0);
            set_partner(hwnd, 0);
        }
        return 0;
    case WM_DDE_DATA:
        if ((HWND)wParam != partner_of(hwnd)) {
            GlobalFree(LOWORD(lParam));
            GlobalDeleteAtom(HIWORD(lParam));
        }
        return 0;
    case WM_DESTROY: client_destroy(hwnd); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

HWND ddec_open(HINSTANCE inst) {
    ATOM app = GlobalAddAtom("PROGMAN"), topic = GlobalAddAtom("PROGMAN");
    HWND client = CreateWindow(k_class, "", 0, 0, 0, 0, 0, 0, 0, inst,
                               (LPVOID)(DWORD_PTR)MAKELONG(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    return client;
}

BOOL ddec_execute(HWND client, LPCSTR command) {
    int len = lstrlen(command);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)len + 1);
    if (!block) return FALSE;
    lstrcpy((LPSTR)GlobalLock(block), command);
    GlobalUnlock(block);
    BOOL ok = SendMessage(client, WM_DDE_EXECUTE, 0, MAKELPARAM(0, block)) != 0;
    GlobalFree(block);
    return ok;
}

BOOL ddec_replace_item(HWND client, LPCSTR command, LPCSTR title, LPCSTR icon) {
    char text[600];
    wsprintf(text, "[DeleteItem(%s)]", title);
    ddec_execute(client, text);
    wsprintf(text, "[AddItem(%s,%s,%s,%d)]", command, title, icon, 0);
    return ddec_execute(client, text);
}

BOOL ddec_delete_item(HWND client, LPCSTR title) {
    char text[100];
    wsprintf(text, "[DeleteItem(%s)]", title);
    return ddec_execute(client, text);
}

void ddec_join(LPSTR out, int size, LPCSTR dir, LPCSTR name) {
    lstrcpyn(out, dir, size);
    int n = lstrlen(out);
    if (n > 0 && out[n - 1] != '\\' && n + 1 < size) {
        out[n] = '\\';
        out[n + 1] = 0;
    }
    n = lstrlen(out);
    lstrcpyn(out + n, name, size - n);
}

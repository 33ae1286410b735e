/* The Lumivex sample program: a small Windows program that the build compiles with the MinGW
   cross compiler, so that the viewer has a program of the project's own to show as its report. */
#include <windows.h>

/* A function other programs may call, so that the program has an export of its own. */
__declspec(dllexport) int WINAPI LumivexVersion(void) {
    return 0x0300;
}

int WINAPI WinMain(HINSTANCE self, HINSTANCE previous, LPSTR command, int show) {
    char text[64];
    wsprintfA(text, "Lumivex %d.%02d", LumivexVersion() >> 8, LumivexVersion() & 0xFF);
    MessageBoxA(NULL, text, "Lumivex sample", MB_OK | MB_ICONINFORMATION);
    return 0;
}

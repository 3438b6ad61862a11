// Entry point of bevel.dll.  The library keeps no per-process or per-thread
// state beyond its zero-initialised context, so every notification succeeds
// and nothing is done.  It replaces the C runtime's DLL start-up, so nothing
// else runs at load.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

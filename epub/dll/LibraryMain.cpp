// The library's load-time hook. On Windows it asks not to be told of thread start and end,
// which it has no use for.
#if defined(_WIN32)
#  include <windows.h>

BOOL APIENTRY DllMain(HMODULE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
#endif

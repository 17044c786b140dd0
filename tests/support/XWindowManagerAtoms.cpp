#include "support/XWindowManagerAtoms.h"

#include <cstdlib>
#include <dlfcn.h>

namespace
{
// Looked up at run time, so the tests need neither X headers (their macros clash with the framework's
// names) nor a link to the X library.
using OpenDisplay = void* (*) (const char*);
using InternAtom = unsigned long (*) (void*, const char*, int);
using Sync = int (*) (void*, int);
using CloseDisplay = int (*) (void*);

void* openLibrary = nullptr;
void* openConnection = nullptr;

// The atoms the framework asks for with "only if it exists".
constexpr const char* windowManagerAtoms[] { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                             "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" };
} // namespace

void XWindowManagerAtoms::create()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;

    const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
    const auto sync = reinterpret_cast<Sync> (dlsym (library, "XSync"));
    if (openDisplay == nullptr || internAtom == nullptr || sync == nullptr)
        return;

    // Left open until release(): a server whose last client leaves resets and forgets its atoms.
    auto* display = openDisplay (nullptr);
    if (display == nullptr)
    {
        dlclose (library);
        return;
    }

    for (const auto* name : windowManagerAtoms)
        internAtom (display, name, 0);
    sync (display, 0);

    openLibrary = library;
    openConnection = display;
}

void XWindowManagerAtoms::release()
{
    if (openConnection != nullptr)
        if (const auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (openLibrary, "XCloseDisplay")))
            closeDisplay (openConnection);

    if (openLibrary != nullptr)
        dlclose (openLibrary);

    openConnection = nullptr;
    openLibrary = nullptr;
}

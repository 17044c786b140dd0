#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as the X server holds them, for windows that another copy of the framework (a hosted plug-in)
// draws into, which no snapshot of this process's components can see. No X headers here: their macros
// clash with the framework's names.
namespace XWindowPixels
{
struct Image
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, rows top to bottom

    bool isEmpty() const noexcept { return rgb.empty(); }
    std::uint32_t at (int x, int y) const { return rgb[(std::size_t) (y * width + x)]; }
};

// Reads the window that a plug-in embedded into `hostWindow` (its first child), or the host window
// itself when it has no child yet. Empty when the window is not on screen or the server refused.
Image readEmbeddedWindow (unsigned long hostWindow);

// Puts the pointer in the screen's last pixel, away from every window a test shows at the top left: a
// control under the pointer shows its hover look.
void movePointerToBottomRight();

// Without a window manager every X error reaches the library's default handler, which ends the process.
// While one of these lives, errors are counted instead (the handler is process-wide).
class ScopedErrorHandler
{
public:
    ScopedErrorHandler();
    ~ScopedErrorHandler();
    ScopedErrorHandler (const ScopedErrorHandler&) = delete;
    ScopedErrorHandler& operator= (const ScopedErrorHandler&) = delete;

    static int errorCount();

private:
    void* previous = nullptr;
};
} // namespace XWindowPixels

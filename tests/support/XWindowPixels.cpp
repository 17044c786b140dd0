/*
 * Copies a window's contents from the X server into packed RGB values, moves the pointer, and
 * counts X errors while a scoped handler is installed. A read picks the host's first child or the
 * host itself, checks that it is viewable, fetches one image and converts each pixel through the
 * image's colour masks. Each read or pointer move uses a connection of its own, but the error
 * count is shared by the whole process.
 */
#include "support/XWindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>

namespace
{
// Nothing resets this, so a test that wants its own errors compares the count before and after.
std::atomic<int> errors { 0 };

int countError (Display*, XErrorEvent*)
{
    errors.fetch_add (1);
    return 0;
}

Window embeddedWindowOf (Display* display, Window host)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, host, &root, &parent, &children, &count) == 0)
        return host;

    const auto found = count > 0 ? children[0] : host;
    if (children != nullptr)
        XFree (children);
    return found;
}

// Counts the zero bits below the mask: 0xFF00 gives 8. The test for zero is needed because an
// empty mask would otherwise loop for ever.
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    // Masks of a true-colour visual; scaled to eight bits whatever their width.
    const auto value = (pixel & mask) >> shiftOf (mask);
    // The largest value the channel can hold; adding half of it before dividing rounds to nearest.
    // For mask 0xF800 the maximum is 31, so a value of 16 becomes (4080 + 15) / 31 = 132.
    const auto maximum = mask >> shiftOf (mask);
    return maximum == 0 ? 0 : (std::uint32_t) ((value * 255 + maximum / 2) / maximum);
}
} // namespace

XWindowPixels::Image XWindowPixels::readEmbeddedWindow (unsigned long hostWindow)
{
    Image result;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return result;

    const auto window = embeddedWindowOf (display, (Window) hostWindow);
    XWindowAttributes attributes {};
    // XGetImage raises a BadMatch error for a window that is not viewable, so this is checked
    // first.
    if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable
        && attributes.width > 0 && attributes.height > 0)
    {
        if (auto* image = XGetImage (display, window, 0, 0, (unsigned int) attributes.width,
                                     (unsigned int) attributes.height, AllPlanes, ZPixmap))
        {
            result.width = attributes.width;
            result.height = attributes.height;
            result.rgb.resize ((size_t) (result.width * result.height));
            for (int y = 0; y < result.height; ++y)
                for (int x = 0; x < result.width; ++x)
                {
                    const auto pixel = XGetPixel (image, x, y);
                    result.rgb[(size_t) (y * result.width + x)] = (channel (pixel, image->red_mask) << 16)
                                                                  | (channel (pixel, image->green_mask) << 8)
                                                                  | channel (pixel, image->blue_mask);
                }
            XDestroyImage (image);
        }
    }

    XSync (display, False);
    XCloseDisplay (display);
    return result;
}

void XWindowPixels::movePointerToBottomRight()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    const auto screen = DefaultScreen (display);
    // With None as the source window the move is unconditional, and the coordinates are relative
    // to the root window, hence width and height minus one.
    XWarpPointer (display, None, RootWindow (display, screen), 0, 0, 0, 0, DisplayWidth (display, screen) - 1,
                  DisplayHeight (display, screen) - 1);
    XSync (display, False);
    XCloseDisplay (display);
}

// The old handler is kept as a void pointer because the header has no X types. Nested instances
// must end in reverse order to restore the right one.
XWindowPixels::ScopedErrorHandler::ScopedErrorHandler()
    : previous (reinterpret_cast<void*> (XSetErrorHandler (countError)))
{
}

XWindowPixels::ScopedErrorHandler::~ScopedErrorHandler()
{
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previous));
}

int XWindowPixels::ScopedErrorHandler::errorCount()
{
    return errors.load();
}

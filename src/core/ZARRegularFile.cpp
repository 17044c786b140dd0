/*
 * Reads a whole file into memory under a byte limit and reports a refusal as a short text. On
 * Windows the checks come before the open, elsewhere they are made on the open descriptor. Both
 * ways may take in one byte past the limit, which the shared test at the end turns into a refusal.
 */
#include "core/ZARRegularFile.h"

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
juce::String describeSize (size_t bytes)
{
    return juce::String ((juce::int64) bytes) + " bytes";
}
} // namespace

bool ZARRegularFile::read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& destination, juce::String& error)
{
    // Emptied first, so that a failure leaves no bytes of an earlier read behind.
    destination.reset();

#if JUCE_WINDOWS
    if (! file.existsAsFile())
    {
        error = "not a regular file";
        return false;
    }
    if ((size_t) file.getSize() > maximumBytes)
    {
        error = "larger than " + describeSize (maximumBytes);
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        error = "cannot be opened";
        return false;
    }
    // Asks for one byte more than allowed, so that a file which grew after the size check is
    // noticed below.
    in.readIntoMemoryBlock (destination, (ssize_t) maximumBytes + 1);
#else
    // Opened without blocking, so a FIFO cannot hold us at open; its type is then read from the open file,
    // so a name swapped between a check and the open cannot slip a device in.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        error = "cannot be opened";
        return false;
    }

    struct stat info
    {
    };
    const auto ok = [&]
    {
        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        {
            error = "not a regular file";
            return false;
        }
        if ((unsigned long long) info.st_size > (unsigned long long) maximumBytes)
        {
            error = "larger than " + describeSize (maximumBytes);
            return false;
        }

        // The file may grow while it is read: read at most one byte past the limit to notice.
        destination.setSize ((size_t) info.st_size + 1, false);
        size_t total = 0;
        while (total < destination.getSize() && total <= maximumBytes)
        {
            const auto got = ::read (fd, static_cast<char*> (destination.getData()) + total, destination.getSize() - total);
            // A signal can interrupt the read before a byte arrives; the same read is then tried
            // again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
            {
                error = "read failed";
                return false;
            }
            if (got == 0)
                break;
            total += (size_t) got;
            // A full buffer means the file has grown since fstat, so the buffer doubles, up to one
            // byte past the limit. With a limit of 100 and a file of 10 bytes at first, the sizes
            // run 11, 22, 44, 88, 101.
            if (total == destination.getSize() && total <= maximumBytes)
                destination.setSize (juce::jmin (maximumBytes + 1, total * 2), false);
        }
        // Cuts off the spare byte, and the tail when the file has shrunk, so that the size is what
        // was really read.
        destination.setSize (total, false);
        return true;
    }();
    ::close (fd);
    if (! ok)
    {
        destination.reset();
        return false;
    }
#endif

    if (destination.getSize() > maximumBytes)
    {
        destination.reset();
        error = "larger than " + describeSize (maximumBytes);
        return false;
    }
    return true;
}

// The reason for a refusal is dropped here, so an empty result stands for an empty file as well as
// for one that was refused.
juce::String ZARRegularFile::readText (const juce::File& file, size_t maximumBytes)
{
    juce::MemoryBlock bytes;
    juce::String error;
    if (! read (file, maximumBytes, bytes, error))
        return {};
    return bytes.toString();
}

/*
 * Reads, writes and measures raw float files, opening and closing the file within each call.
 * Arguments are checked before the open, so a refused write neither creates nor truncates
 * anything.
 */
#include "RawSampleFiles.h"

#include <cstdio>
#include <limits>

namespace
{
bool isEmptyPath (const char* path) { return path == nullptr || path[0] == '\0'; }

// Closes the file on every way out of a routine.
struct OpenFile
{
    OpenFile (const char* path, const char* mode)
        : file (std::fopen (path, mode)) {}
    ~OpenFile()
    {
        if (file != nullptr)
            std::fclose (file);
    }
    // A copy would close the same handle twice.
    OpenFile (const OpenFile&) = delete;
    OpenFile& operator= (const OpenFile&) = delete;

    std::FILE* file;
};

// The last reachable sample offset is 536870911, at byte 2147483644; the next would start at 2^31.
constexpr std::int64_t largestBytePosition = std::numeric_limits<std::int32_t>::max();
} // namespace

std::int32_t fileWriteSamples (const float* data, std::int32_t count, const char* path, bool append)
{
    if (isEmptyPath (path) || (data == nullptr && count > 0))
        return -1;

    OpenFile out (path, append ? "a+b" : "wb");
    if (out.file == nullptr)
        return -1;

    // Checked only after the open, because opening alone already creates or truncates the file.
    if (count <= 0)
        return 0;

    // fwrite counts whole floats, so a short write shows up as a smaller result.
    return (std::int32_t) std::fwrite (data, sizeof (float), (std::size_t) count, out.file);
}

std::int32_t fileReadSamples (float* data, std::int32_t count, const char* path, std::int32_t offset)
{
    if (isEmptyPath (path) || (data == nullptr && count > 0))
        return -1;

    // The byte position must fit the signed 32-bit range rather than wrap into another position.
    const std::int64_t bytePosition = (std::int64_t) offset * (std::int64_t) sizeof (float);
    if (bytePosition < 0 || bytePosition > largestBytePosition)
        return -1;

    OpenFile in (path, "rb");
    if (in.file == nullptr)
        return -1;

    // Seeking past the end succeeds in a binary file; the read then returns 0.
    if (std::fseek (in.file, (long) bytePosition, SEEK_SET) != 0)
        return -1;

    if (count <= 0)
        return 0;

    return (std::int32_t) std::fread (data, sizeof (float), (std::size_t) count, in.file);
}

std::int32_t fileSampleCount (const char* path)
{
    if (isEmptyPath (path))
        return -1;

    OpenFile in (path, "rb");
    if (in.file == nullptr)
        return -1;

    if (std::fseek (in.file, 0, SEEK_END) != 0)
        return -1;

    const long position = std::ftell (in.file);
    if (position < 0 || (std::int64_t) position > largestBytePosition)
        return -1;

    // Drops a trailing partial sample: 10 bytes count as 2 samples.
    return (std::int32_t) ((std::uint32_t) position >> 2);
}

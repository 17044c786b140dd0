#pragma once

#include <cstdint>

// Headerless files of 32-bit floats in native byte order, read and written through the C file
// functions. Paths are UTF-8; an empty path is refused before the file system is touched. Sample
// positions are byte offsets of 4 * samples held in 32 bits, so only the first 2 GiB of a file
// are reachable. Every result is a sample count, or -1 on failure.

/** Writes max (count, 0) samples; append adds them to the end (creating the file), otherwise the
    file is created or truncated, even for a count of 0. Returns the samples written. */
std::int32_t fileWriteSamples (const float* data, std::int32_t count, const char* path, bool append);

/** Reads up to max (count, 0) samples from sample position offset; fewer at the end of the file,
    0 past it. A negative offset, or one whose byte position passes 2^31 - 1, gives -1. */
std::int32_t fileReadSamples (float* data, std::int32_t count, const char* path, std::int32_t offset);

/** The file's length in whole samples; -1 when it cannot be opened or is 2 GiB or longer. */
std::int32_t fileSampleCount (const char* path);

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Whether an installer on disk is the one the server named, by its SHA-256. A file is read in large
// pieces, and the stop flag of the pool job running on this thread is looked at between them, so an
// unload never waits for a whole installer to be read. A match is remembered in a small record beside the
// installer (its size, modification time and checksum): an unchanged file is not read again, a changed
// one is.
namespace ZARInstallerCheck
{
enum class Result
{
    verified, // the file's checksum is the expected one
    mismatch, // no file, an unreadable one, or another checksum
    stopped   // the running job was asked to stop first: not verified
};

// expectedSha256: 64 lowercase hexadecimal digits.
Result check (const juce::File& installer, const juce::String& expectedSha256);

// The file's SHA-256 as lowercase hexadecimal digits; nothing when it cannot be read or the job was
// asked to stop first (then stopped is set).
std::optional<juce::String> sha256Of (const juce::File& file, bool& stopped);

// Where a match is remembered: the installer's name and ".verified", beside it.
juce::File getRecordFile (const juce::File& installer);

// Deletes the installer and what is remembered about it.
void remove (const juce::File& installer);

// One read from disk: big enough that the hash, not the reads, sets the pace.
inline constexpr int readBytes = 1 << 20;
} // namespace ZARInstallerCheck

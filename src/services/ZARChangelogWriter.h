#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Writes a version's changelog as Windows text editors expect it: UTF-8 without a byte-order mark, CR LF
// line breaks. The text goes to a temporary file first, so a failed write never leaves half a changelog.
namespace ZARChangelogWriter
{
// A real changelog is a few kilobytes; a text whose file would pass this is not written.
inline constexpr size_t maxBytes = 256 * 1024;

// The cap applies to what lands on disk, after every line break has become two bytes.
bool isWithinLimit (const juce::String& text);
size_t writtenSize (const juce::String& text);

// False, writing nothing, for a text whose file would pass maxBytes.
bool write (const juce::File& target, const juce::String& text);

// The file's bytes: the text as UTF-8 with every line break (CR LF, LF or a lone CR) as CR LF, in one pass.
std::string withCrLf (const juce::String& text);
} // namespace ZARChangelogWriter

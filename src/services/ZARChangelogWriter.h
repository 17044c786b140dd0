#pragma once

#include <juce_core/juce_core.h>

// Writes a version's changelog as Windows text editors expect it: UTF-8 without a byte-order mark, CR LF
// line breaks. The text goes to a temporary file first, so a failed write never leaves half a changelog.
namespace ZARChangelogWriter
{
// A real changelog is a few kilobytes; a text past this is not written.
inline constexpr size_t maxBytes = 256 * 1024;

bool isWithinLimit (const juce::String& text);

// False, writing nothing, for a text past maxBytes.
bool write (const juce::File& target, const juce::String& text);

// Every line break (CR LF, LF or a lone CR) as CR LF.
juce::String withCrLf (const juce::String& text);
} // namespace ZARChangelogWriter

/*
 * Lower-cases the text, raises the letter after each separator, then optionally swaps whole tokens
 * for the spellings in ZARUpperCaseWords. The swap comes last because the casing pass would undo
 * it.
 */
#include "core/ZARCapitalizeWords.h"

#include "constants/ZARNameTables.h"

namespace
{
// The C locale's classes, spelled out so that a host's locale cannot change them.
bool isAsciiSpace (juce::juce_wchar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// The range from '[' to '`' includes the underscore, so "low_pass" becomes "Low_Pass".
bool isAsciiPunctuation (juce::juce_wchar c)
{
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}
} // namespace

juce::String capitalizeWords (juce::String text, bool knownWords, bool trim)
{
    text = text.toLowerCase();
    if (trim)
        text = text.trim();

    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    bool capitaliseNext = true;
    for (auto c : text)
    {
        if (isAsciiSpace (c) || isAsciiPunctuation (c))
            capitaliseNext = true;
        else
        {
            // A digit or non-ASCII letter uses up the flag too: "3band" stays "3band".
            if (capitaliseNext && c >= 'a' && c <= 'z')
                c = c - 'a' + 'A';
            capitaliseNext = false;
        }
        result += c;
    }

    if (knownWords)
    {
        if (trim)
            result = result.trim();
        result = applyFixedWordForms (result);
    }

    return trim ? result.trim() : result;
}

juce::String applyFixedWordForms (const juce::String& text)
{
    // Split at every single space so that runs of spaces come back as they were.
    juce::StringArray pieces;
    int start = 0;
    // Two adjacent spaces yield an empty piece, which the join turns back into both spaces.
    for (int end = text.indexOfChar (' '); end >= 0; end = text.indexOfChar (start, ' '))
    {
        pieces.add (text.substring (start, end));
        start = end + 1;
    }
    pieces.add (text.substring (start));

    for (auto& piece : pieces)
    {
        for (const auto& word : ZARUpperCaseWords)
        {
            // Compares the whole piece: "Khz" becomes "kHz", but "Lfo-Rate" matches nothing.
            if (piece.equalsIgnoreCase (word))
            {
                piece = word;
                break;
            }
        }
    }
    return pieces.joinIntoString (" ");
}

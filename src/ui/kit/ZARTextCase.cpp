/*
 * Applies a label's case mode, leaving title case to capitalizeWords and building sentence case
 * here. The sentence modes also trim outer whitespace, which plain lower and upper case keep.
 */
#include "ui/kit/ZARTextCase.h"

#include "core/ZARCapitalizeWords.h"

juce::String applyTextCase (const juce::String& text, int mode)
{
    switch (mode)
    {
        case 1:
            return text.toLowerCase();
        case 2:
            return text.toUpperCase();
        case 3:
            return capitalizeWords (text, false, true);
        case 4:
            return capitalizeWords (text, true, true);
        case 5:
            return convertTextCase (text, false);
        case 6:
            return convertTextCase (text, true);
        default:
            return text;
    }
}

juce::String convertTextCase (const juce::String& text, bool useFixedWordForms)
{
    auto s = text.toLowerCase().trim();

    // Accented letters are passed over: only an ASCII letter starts the sentence.
    int index = 0;
    // "3 BANDS" is lower-cased, then index 2 is raised to give "3 Bands". The break must follow
    // the assignment, because s is the string being iterated.
    for (auto c : s)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        {
            const juce::juce_wchar upper = (c >= 'a' && c <= 'z') ? (juce::juce_wchar) (c - 'a' + 'A') : c;
            s = s.substring (0, index) + juce::String::charToString (upper) + s.substring (index + 1);
            break;
        }
        ++index;
    }

    // Word forms come last, so lower-casing cannot undo their spelling.
    return useFixedWordForms ? applyFixedWordForms (s) : s;
}

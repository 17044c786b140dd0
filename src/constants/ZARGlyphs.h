#pragma once

#include <juce_core/juce_core.h>

// Symbols that texts, note names and value displays share. Inline variables: one object for the
// whole program, and every header that builds text from them includes this one first, so the
// glyphs are initialised before anything made from them.
// Written as UTF-8 byte escapes so the source stays ASCII.
namespace ZARGlyphs
{
inline const juce::String bullet { juce::CharPointer_UTF8 ("\xe2\x80\xa2") };             // U+2022
inline const juce::String indent { "   " };                                               // continuation lines of a list item
inline const juce::String emDash { juce::CharPointer_UTF8 ("\xe2\x80\x94") };             // U+2014
inline const juce::String sun { juce::CharPointer_UTF8 ("\xe2\x98\x80") };                // U+2600, tip line
inline const juce::String privateUseE131 { juce::CharPointer_UTF8 ("\xee\x84\xb1") };     // U+E131, caution line (the UI face draws it)
inline const juce::String star { juce::CharPointer_UTF8 ("\xe2\x98\x85") };               // U+2605
inline const juce::String heart { juce::CharPointer_UTF8 ("\xe2\x99\xa5") };              // U+2665
inline const juce::String degree { juce::CharPointer_UTF8 ("\xc2\xb0") };                 // U+00B0
inline const juce::String times { juce::CharPointer_UTF8 ("\xc3\x97") };                  // U+00D7
inline const juce::String infinity { juce::CharPointer_UTF8 ("\xe2\x88\x9e") };           // U+221E
inline const juce::String plusMinus { juce::CharPointer_UTF8 ("\xc2\xb1") };              // U+00B1
inline const juce::String arrowLeft { juce::CharPointer_UTF8 ("\xe2\x86\x90") };          // U+2190
inline const juce::String arrowUp { juce::CharPointer_UTF8 ("\xe2\x86\x91") };            // U+2191
inline const juce::String arrowRight { juce::CharPointer_UTF8 ("\xe2\x86\x92") };         // U+2192
inline const juce::String arrowDown { juce::CharPointer_UTF8 ("\xe2\x86\x93") };          // U+2193
inline const juce::String arrowUpRight { juce::CharPointer_UTF8 ("\xe2\x86\x97") };       // U+2197
inline const juce::String longArrowRight { juce::CharPointer_UTF8 ("\xe2\x9f\xb6") };     // U+27F6
inline const juce::String longArrowLeft { juce::CharPointer_UTF8 ("\xe2\x9f\xb5") };      // U+27F5
inline const juce::String arrowLeftRight { juce::CharPointer_UTF8 ("\xe2\x86\x94") };     // U+2194
inline const juce::String longArrowLeftRight { juce::CharPointer_UTF8 ("\xe2\x9f\xb7") }; // U+27F7
inline const juce::String arrowUpDown { juce::CharPointer_UTF8 ("\xe2\x86\x95") };        // U+2195
inline const juce::String sharp { juce::CharPointer_UTF8 ("\xe2\x99\xaf") };              // U+266F
inline const juce::String doubleSharp { juce::CharPointer_UTF8 ("\xf0\x9d\x84\xaa") };    // U+1D12A, outside the BMP
inline const juce::String flat { juce::CharPointer_UTF8 ("\xe2\x99\xad") };               // U+266D
inline const juce::String doubleFlat { juce::CharPointer_UTF8 ("\xf0\x9d\x84\xab") };     // U+1D12B, outside the BMP
} // namespace ZARGlyphs

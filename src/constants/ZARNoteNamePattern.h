#pragma once

#include <regex>

// Typed note names, matched whole after trimming and upper-casing: letter, optional accidental
// ("#" sharp, "B" flat, since the text is upper-cased first) and a one-digit octave with an
// optional sign. Compiled once for the program.
inline const std::regex ZARNoteNamePattern { "^([A-G])([#B])?([-+]?[0-9])$" };

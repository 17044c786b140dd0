#pragma once

#include "ui/kit/ZARShadowEntry.h"

#include <juce_core/juce_core.h>

// The built-in shadows, chosen by a type 0..31.
namespace ZARShadowTypes
{
constexpr int numTypes = 32;

// The layers of a type in drawing order; empty for a type outside 0..31.
juce::Array<ZARShadowEntry> getEntries (int type);
} // namespace ZARShadowTypes

#pragma once

#include "ui/kit/button_styles/ZARButtonStyleBase.h"

#include <memory>

// Button styles by integer id: a table of factories indexed by id.
namespace ZARButtonStyleRegistry
{
inline constexpr int numStyleIds = 41; // ids 0 to 40

// A new style of that id for the button, or null for an id the table has no style for.
std::unique_ptr<ZARButtonStyleBase> create (int styleId, juce::Button& owner, ZARProcessorInterface* processorInterface);
} // namespace ZARButtonStyleRegistry

#include "ui/kit/button_styles/ZARButtonStyleRegistry.h"

#include "ui/kit/button_styles/ZARBS_NeumorphicText.h"

#include <array>

namespace
{
using Factory = std::unique_ptr<ZARButtonStyleBase> (*) (juce::Button&, ZARProcessorInterface*);

template <typename Style>
std::unique_ptr<ZARButtonStyleBase> make (juce::Button& owner, ZARProcessorInterface* processorInterface)
{
    return std::make_unique<Style> (owner, processorInterface);
}

// Ids without a style yet hold null and build nothing.
const std::array<Factory, ZARButtonStyleRegistry::numStyleIds> factories = []
{
    std::array<Factory, ZARButtonStyleRegistry::numStyleIds> table {};
    table[0] = make<ZARBS_NeumorphicText>;
    return table;
}();
} // namespace

std::unique_ptr<ZARButtonStyleBase> ZARButtonStyleRegistry::create (int styleId, juce::Button& owner, ZARProcessorInterface* processorInterface)
{
    // Unsigned, so a negative id falls outside the table too.
    if ((unsigned int) styleId >= (unsigned int) factories.size())
        return nullptr;

    const auto factory = factories[(size_t) styleId];
    return factory != nullptr ? factory (owner, processorInterface) : nullptr;
}

#include "ui/editor/ZAREditorBase.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"

#include <cmath>

namespace
{
const juce::Identifier scaleFactorKey { "EDITOR_SCALE_FACTOR" };
}

ZAREditorBase::ZAREditorBase (juce::AudioProcessor& audioProcessor, ZARProcessorInterface* processorInterface)
    : juce::AudioProcessorEditor (audioProcessor)
    , ZARProcessorAccess (processorInterface)
{
}

double ZAREditorBase::getScaleFactor()
{
    auto* services = getProcessorInterface();
    auto* globalInfo = services != nullptr ? services->getGlobalInfo() : nullptr;
    if (globalInfo == nullptr)
        return 1.0;

    const auto stored = globalInfo->getProperty (scaleFactorKey, {});
    if (stored.isVoid())
        return 1.0;

    const auto factor = (double) stored;
    return std::isfinite (factor) && factor > 0.0 ? factor : 1.0;
}

#include "core/ZARGlobalProperties.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"

ZARGlobalProperties::ZARGlobalProperties (ZARProcessorInterface* processorInterface)
    : processor (processorInterface),
      tree (juce::Identifier (ZARStateSectionNames[4]))
{
    if (! tree.hasProperty (ZAROversamplingFactorId))
        tree.setProperty (ZAROversamplingFactorId, 0, nullptr);
    if (! tree.hasProperty (ZARInternalBlockSizeId))
        tree.setProperty (ZARInternalBlockSizeId, 5, nullptr);
    ZARLifecycleJournal::record ("+ZARGlobalProperties");
}

ZARGlobalProperties::~ZARGlobalProperties()
{
    ZARLifecycleJournal::record ("-ZARGlobalProperties");
}

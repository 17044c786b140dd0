/*
 * Holds two settings in a ValueTree and copies them into atomics from the tree's listener
 * callbacks. These run inside setProperty, so applyPresetValues has the mirrors updated before it
 * raises a flag.
 */
#include "core/ZARGlobalProperties.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"

ZARGlobalProperties::ZARGlobalProperties (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , tree (juce::Identifier (ZARStateSectionNames[4]))
{
    // Attached before the defaults are set, so those writes already refresh the mirrors.
    tree.addListener (this);
    if (! tree.hasProperty (ZAROversamplingFactorId))
        tree.setProperty (ZAROversamplingFactorId, 0, nullptr);
    if (! tree.hasProperty (ZARInternalBlockSizeId))
        tree.setProperty (ZARInternalBlockSizeId, maxInternalBlockSizeIndex, nullptr);
    ZARLifecycleJournal::record ("+ZARGlobalProperties");
}

ZARGlobalProperties::~ZARGlobalProperties()
{
    ZARLifecycleJournal::record ("-ZARGlobalProperties");
    tree.removeListener (this);
}

void ZARGlobalProperties::applyPresetValues (int oversamplingFactor, int internalBlockSize)
{
    // Clamped before the comparison: a request for 7 becomes 2 and, if the tree already holds 2,
    // triggers no prepare.
    oversamplingFactor = juce::jlimit (0, maxOversamplingFactor, oversamplingFactor);

    if (oversamplingFactor != (int) tree.getProperty (ZAROversamplingFactorId))
    {
        // Staging must finish before the flag is raised, or a prepare could start without its
        // material.
        if (stageFullPrepare)
            stageFullPrepare (oversamplingFactor);

        tree.setProperty (ZAROversamplingFactorId, oversamplingFactor, nullptr);
        needsFullPrepare = true;
    }

    if (internalBlockSize != (int) tree.getProperty (ZARInternalBlockSizeId))
    {
        tree.setProperty (ZARInternalBlockSizeId, internalBlockSize, nullptr);
        needsGraphPrepare = true;
    }
}

void ZARGlobalProperties::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key)
{
    // Listeners also hear changes in child trees, hence the tree comparison.
    if (changedTree == tree && (key == ZAROversamplingFactorId || key == ZARInternalBlockSizeId))
        updateMirrors();
}

void ZARGlobalProperties::valueTreeRedirected (juce::ValueTree&)
{
    // Assigning another tree to this one sends no property changes, so both mirrors are read
    // again.
    updateMirrors();
}

void ZARGlobalProperties::updateMirrors()
{
    oversamplingMirror = juce::jlimit (0, maxOversamplingFactor, (int) tree.getProperty (ZAROversamplingFactorId));
    // A preset's block-size index is stored as it came; the audio thread must still index inside its
    // table, and an index outside it means the largest size, not the nearest.
    const auto blockSizeIndex = (int) tree.getProperty (ZARInternalBlockSizeId, maxInternalBlockSizeIndex);
    // 3 stays 3, while -1 and 6 both become 5.
    blockSizeMirror = juce::isPositiveAndNotGreaterThan (blockSizeIndex, maxInternalBlockSizeIndex) ? blockSizeIndex : maxInternalBlockSizeIndex;
}

/*
 * A press collects the node's sub-preset files, filters out the unwanted ones and loads one of the
 * rest at random. The loaded preset is recognised by the name stored in the node's state, read
 * afresh on each press.
 */
#include "ui/editor/ZARTopBarRandomPresetButton.h"

#include "constants/ZARHelpText.h"
#include "core/ZARFolders.h"
#include "state/ZARSubPresetActions.h"
#include "ui/editor/ZARPresetBarServices.h"
#include "ui/editor/ZARTopBarLook.h"

ZARTopBarRandomPresetButton::ZARTopBarRandomPresetButton (ZARProcessorInterface* processorInterface)
    : ZARTopBarSubPresetButton (processorInterface)
{
    ZARTopBarLook::styleIconButton (*this, 5, ZARBinaryAssets::random());
    setTooltip (ZARHelpText::presetBarRandomPreset);
    generator.setSeedRandomly();
}

juce::StringArray ZARTopBarRandomPresetButton::_getCandidates (const juce::StringArray& files) const
{
    const auto userFolder = ZARFolders::getUserSubPresetFolder (getSubPresetFolderName()).getFullPathName();
    const auto current = ZARPresetBarServices::getStoredSubPresetName (getProcessorInterface(), getNodeId());

    juce::StringArray candidates;
    for (const auto& path : files)
    {
        const juce::File file (path);
        const auto name = file.getFileNameWithoutExtension();
        // The user's "Default" is their starting point, not a preset to land on by chance.
        if (file.getParentDirectory().getFullPathName().equalsIgnoreCase (userFolder) && name.equalsIgnoreCase ("Default"))
            continue;
        // Only names are compared, ignoring case, so with "Warm" loaded a "warm" file in any
        // folder drops out. An empty stored name excludes nothing.
        if (current.isNotEmpty() && name.equalsIgnoreCase (current))
            continue;
        candidates.add (path);
    }
    return candidates;
}

void ZARTopBarRandomPresetButton::mouseDown (const juce::MouseEvent& event)
{
    ZARButton::mouseDown (event);

    auto* actions = ZARPresetBarServices::getSubPresetActions (getProcessorInterface());
    if (! isInSubPresetMode() || actions == nullptr)
        return;

    auto load = actions->getStandardSubPresetLoadFunction (getNodeId());
    const auto candidates = _getCandidates (actions->getSubPresetFiles (getSubPresetFolderName()));
    // nextInt needs a bound above zero, so an empty list has to end here. This also happens when
    // the loaded preset is the only one.
    if (candidates.isEmpty())
        return;

    // With five candidates the draw gives an index from 0 to 4, each equally likely.
    actions->loadSubPresetFile (candidates[generator.nextInt (candidates.size())], std::move (load), getSubPresetFolderName(), true);
}

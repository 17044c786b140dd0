#include "core/ZARSessionInfo.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"

ZARSessionInfo::ZARSessionInfo (ZARProcessorInterface* processorInterface)
    : processor (processorInterface),
      tree (juce::Identifier (ZARSessionInfoType))
{
    ZARLifecycleJournal::record ("+ZARSessionInfo");
}

ZARSessionInfo::~ZARSessionInfo()
{
    ZARLifecycleJournal::record ("-ZARSessionInfo");
}

void ZARSessionInfo::applyDefaults()
{
    const auto sessionId = juce::Uuid().toString();
    if (! tree.hasProperty ("GLOBAL_BPM_SCALAR"))
        tree.setProperty ("GLOBAL_BPM_SCALAR", 1.0, nullptr);
    if (! tree.hasProperty ("BROWSER_SORT_TYPE"))
        tree.setProperty ("BROWSER_SORT_TYPE", 2, nullptr);
    if (! tree.hasProperty ("IS_NEW_SESSION"))
        tree.setProperty ("IS_NEW_SESSION", true, nullptr);
    if (! tree.hasProperty ("SESSION_ID"))
        tree.setProperty ("SESSION_ID", sessionId, nullptr);
}

void ZARSessionInfo::setParameterLocked (const juce::String& paramId, bool locked)
{
    tree.setProperty ("PARAM_LOCK_" + paramId, locked, nullptr);
}

bool ZARSessionInfo::isParameterLocked (const juce::String& paramId) const
{
    return (bool) tree.getProperty ("PARAM_LOCK_" + paramId, false);
}

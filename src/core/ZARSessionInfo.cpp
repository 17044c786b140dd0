/*
 * Keeps the session's settings as properties of one ValueTree and mirrors the tempo scalar into an
 * atomic. A change to the tree, made here or through getTree(), reaches the listener callbacks,
 * and these refresh the mirror. Parameter locks are properties of the root, while node-property
 * locks sit in a child tree named after the node id. The writes pass no undo manager, so they
 * cannot be undone.
 */
#include "core/ZARSessionInfo.h"

#include "constants/ZARConstants.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARProcessorInterface.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"

#include <cmath>

namespace
{
const juce::Identifier browserSortTypeKey { "BROWSER_SORT_TYPE" };
const juce::Identifier isNewSessionKey { "IS_NEW_SESSION" };
const juce::Identifier sessionIdKey { "SESSION_ID" };
// Joined with a parameter id to make the property name: the id "gain" is stored under
// "PARAM_LOCK_gain".
const juce::String parameterLockPrefix { "PARAM_LOCK_" };
const juce::String lockedPropertiesPrefix { "LOCKED_PROPS_" };
} // namespace

ZARSessionInfo::ZARSessionInfo (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , tree (juce::Identifier (ZARSessionInfoType))
{
    // The listener belongs to this ValueTree object, so it stays attached when another tree is
    // assigned to it.
    tree.addListener (this);
    ZARLifecycleJournal::record ("+ZARSessionInfo");
}

ZARSessionInfo::~ZARSessionInfo()
{
    ZARLifecycleJournal::record ("-ZARSessionInfo");
    tree.removeListener (this);
}

// Fills in just the properties that are absent, so the values of a restored state survive. The new
// UUID is stored only when the tree has no session id yet.
void ZARSessionInfo::applyDefaults()
{
    const auto sessionId = juce::Uuid().toString();

    if (! tree.hasProperty (ZARSettingsKeys::globalBpmScalar))
        tree.setProperty (ZARSettingsKeys::globalBpmScalar, 1.0, nullptr);
    if (! tree.hasProperty (browserSortTypeKey))
        tree.setProperty (browserSortTypeKey, 2, nullptr);
    if (! tree.hasProperty (isNewSessionKey))
        tree.setProperty (isNewSessionKey, true, nullptr);
    if (! tree.hasProperty (sessionIdKey))
        tree.setProperty (sessionIdKey, sessionId, nullptr);
}

// Unlocking stores false and keeps the property, so hasParameterLock still answers true
// afterwards. The tree is written before the parameter sends its message, so that whoever reacts
// to it reads the new state.
void ZARSessionInfo::setParameterLocked (const juce::String& paramId, bool locked)
{
    tree.setProperty (parameterLockPrefix + paramId, locked, nullptr);

    if (processor == nullptr)
        return;

    if (auto* parameters = processor->getParameterManager())
        if (auto* parameter = parameters->getParameterById (paramId))
            parameter->sendLockStateChangedMessage();
}

bool ZARSessionInfo::isParameterLocked (const juce::String& paramId) const
{
    return (bool) tree.getProperty (parameterLockPrefix + paramId, false);
}

bool ZARSessionInfo::hasParameterLock (const juce::String& paramId) const
{
    return tree.hasProperty (parameterLockPrefix + paramId);
}

juce::ValueTree ZARSessionInfo::getLockedPropertiesTree (int nodeId)
{
    return tree.getOrCreateChildWithName (lockedPropertiesPrefix + juce::String (nodeId), nullptr);
}

// Unlocking removes the property, unlike a parameter lock, which stays as false.
void ZARSessionInfo::setPropertyLocked (int nodeId, const juce::Identifier& property, bool locked)
{
    auto lockedProperties = getLockedPropertiesTree (nodeId);
    if (locked)
        lockedProperties.setProperty (property, true, nullptr);
    else
        lockedProperties.removeProperty (property, nullptr);
}

// Not const: asking about a node that has no child tree yet creates one.
bool ZARSessionInfo::isPropertyLocked (int nodeId, const juce::Identifier& property)
{
    return (bool) getLockedPropertiesTree (nodeId).getProperty (property, false);
}

// Works on the tree it is given, which need not be this object's own. The flag is set to false and
// not removed, because applyDefaults would set a missing flag to true again.
void ZARSessionInfo::clearNewSession (juce::ValueTree& sessionTree)
{
    sessionTree.setProperty (isNewSessionKey, false, nullptr);
}

void ZARSessionInfo::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key)
{
    // Changes in child trees are reported here too, so the tree is compared as well as the key.
    if (changedTree == tree && key == ZARSettingsKeys::globalBpmScalar)
        updateBpmScalar();
}

// Another tree has taken the place of the old one without a change being reported per property, so
// the mirror is read afresh.
void ZARSessionInfo::valueTreeRedirected (juce::ValueTree&)
{
    updateBpmScalar();
}

void ZARSessionInfo::updateBpmScalar()
{
    // A restored state may carry anything here; a zero, negative or non-finite multiplier would hand the
    // nodes an unusable tempo.
    const auto scalar = (float) (double) tree.getProperty (ZARSettingsKeys::globalBpmScalar, 1.0);
    // Tested after narrowing to float, so that 1e-60, which becomes 0 there, is replaced by 1 just
    // as 0 or -2 is.
    bpmScalarMirror = (std::isfinite (scalar) && scalar > 0.0f) ? scalar : 1.0f;
}

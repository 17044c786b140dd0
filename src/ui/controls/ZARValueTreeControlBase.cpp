/*
 * Resolves a tree id to its live tree, then reads, writes or listens through it. A write changes
 * the tree, whose listener callback filters by property name and leads to handlePropertyChanged,
 * directly on the message thread or posted to it from another. Reads and writes use the first
 * attached id, while detaching and destruction go through all of them.
 */
#include "ui/controls/ZARValueTreeControlBase.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARParameterManagerInterface.h"

ZARValueTreeControlBase::ZARValueTreeControlBase (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    masterReference.getSharedPointer (this);
}

ZARValueTreeControlBase::~ZARValueTreeControlBase()
{
    for (auto id : treeIds)
        if (auto* tree = findTree (id))
            tree->removeListener (this);

    // Handler calls still queued hold weak references; after this they find null and do nothing.
    masterReference.clear();
}

juce::ValueTree* ZARValueTreeControlBase::findTree (int treeId)
{
    if (processor == nullptr)
        return nullptr;

    if (treeId == sessionInfoTreeId)
    {
        auto* session = processor->getSessionInfo();
        return session != nullptr ? &session->getTree() : nullptr;
    }

    if (treeId == globalInfoTreeId)
    {
        auto* settings = processor->getGlobalInfo();
        return settings != nullptr ? &settings->getTree() : nullptr;
    }

    auto* parameters = processor->getParameterManager();
    if (parameters == nullptr)
        return nullptr;

    // An id without a node answers a shared empty tree, which must not collect listeners.
    auto& nodeState = parameters->getNodeStateTree (treeId);
    return nodeState.isValid() ? &nodeState : nullptr;
}

juce::ValueTree ZARValueTreeControlBase::getBoundTree()
{
    auto* tree = findTree (treeIds.isEmpty() ? 0 : treeIds.getFirst());
    // Copying a ValueTree copies only the handle, so writes through the result reach the bound
    // tree.
    return tree != nullptr ? *tree : juce::ValueTree();
}

void ZARValueTreeControlBase::attachToProperty (int treeId, const juce::Identifier& propertyToBind)
{
    treeIds.add (treeId);
    property = propertyToBind;

    if (auto* tree = findTree (treeIds.getFirst()))
        tree->addListener (this); // a second registration on the same tree is ignored

    // Shows the current value at once. It also runs when no tree was found, so handlers must cope
    // with the default 0.
    handlePropertyChanged (property);
}

void ZARValueTreeControlBase::detachFromProperty()
{
    for (auto id : treeIds)
        if (auto* tree = findTree (id))
            tree->removeListener (this);

    // The ids are needed to find the trees above, so they are cleared last.
    treeIds.clear();
    property = {};
}

juce::var ZARValueTreeControlBase::getPropertyValue()
{
    return getBoundTree().getProperty (property, 0);
}

void ZARValueTreeControlBase::setPropertyValue (const juce::var& value)
{
    if (wrapsInStateChange && processor != nullptr)
        processor->beginStateChange();

    // No undo manager is involved, and setting an equal value of the same type notifies nobody.
    if (auto tree = getBoundTree(); tree.isValid())
        tree.setProperty (property, value, nullptr);

    if (wrapsInStateChange && processor != nullptr)
        processor->endStateChange();
}

void ZARValueTreeControlBase::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& changedProperty)
{
    // The tree itself is not compared, so a property of the same name in a sub-tree passes too.
    if (! property.isNull() && changedProperty != property)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handlePropertyChanged (changedProperty);
        return;
    }

    // Only the name travels: the handler reads the tree when it runs, so it never shows a stale value.
    juce::WeakReference<ZARValueTreeControlBase> self (this);
    juce::MessageManager::callAsync ([self, changedProperty]
                                     {
                                         if (auto* control = self.get())
                                             control->handlePropertyChanged (changedProperty); });
}

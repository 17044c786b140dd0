#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_data_structures/juce_data_structures.h>

// Ties a widget to one property of a ValueTree named by a tree id: the session tree, the machine-wide
// settings or a graph node's state. The tree is looked up at every use, never kept, so a tree that is
// replaced under the same holder stays bound. Changes reach handlePropertyChanged on the message thread;
// a widget hears its own writes, so its handler must be idempotent.
class ZARValueTreeControlBase : public juce::ValueTree::Listener,
                                public ZARProcessorAccess
{
public:
    // Reserved ids; every other id is a graph node id.
    static constexpr int sessionInfoTreeId = 101010101;
    static constexpr int globalInfoTreeId = 2130440;

    explicit ZARValueTreeControlBase (ZARProcessorInterface* processorInterface);
    ~ZARValueTreeControlBase() override;

    // An empty property binds every property of the tree and of its sub-trees. Owners detach before
    // binding again: a second attach keeps both ids, and everything goes through the first.
    void attachToProperty (int treeId, const juce::Identifier& propertyToBind);
    void detachFromProperty();

    // The bound tree, or an invalid tree when the id names nothing.
    juce::ValueTree getBoundTree();
    // The integer 0 when the tree lacks the property.
    juce::var getPropertyValue();
    // Every listener of the tree hears the change synchronously, this control included.
    void setPropertyValue (const juce::var& value);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changedProperty) override;

    virtual void handlePropertyChanged (const juce::Identifier& changedProperty) = 0;

    const juce::Array<int>& getTreeIds() const noexcept { return treeIds; }
    const juce::Identifier& getBoundProperty() const noexcept { return property; }

    // Property writes are bracketed by the processor's state-change calls.
    bool wrapsInStateChange = false;
    // The widget's right-click menu offers "Lock" / "Unlock" for the property.
    bool offersLockItem = false;

private:
    // The holder's own tree object: listeners must sit on it, not on a copy, to survive.
    juce::ValueTree* findTree (int treeId);

    juce::Array<int> treeIds;
    juce::Identifier property;

    // Made in the constructor: the first hop may come from any thread, and two threads must not race
    // to create it.
    juce::WeakReference<ZARValueTreeControlBase>::Master masterReference;
    friend class juce::WeakReference<ZARValueTreeControlBase>;

    JUCE_DECLARE_NON_COPYABLE (ZARValueTreeControlBase)
};

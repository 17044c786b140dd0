#pragma once

#include "ui/kit/ZARLayeredShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZARProcessorInterface;

// A click-through companion that lives in its target's parent directly behind the target, reaches
// margin pixels beyond it on every side, and paints a soft shadow of the target's outline. Follows the
// target's moves, resizes, re-parenting, visibility and enablement. Message thread only.
class ZARComponentShadow : public juce::Component,
                           public juce::ComponentListener
{
public:
    explicit ZARComponentShadow (ZARProcessorInterface* processorInterface);
    ~ZARComponentShadow() override;

    // A shadow follows one target for its whole life.
    void setTargetComponent (juce::Component* newTarget);
    // Outline in the target's coordinates; an equal path keeps the cached shadow.
    void setShadowShape (juce::Path shape);
    void setShadowEnabled (bool enabled, bool hideWhenTargetIsDisabled);
    void setShadowType (int type);

    juce::Component* getTargetComponent() const noexcept { return target.getComponent(); }
    bool isShadowEnabled() const noexcept { return shadowEnabled; }
    int getShadowType() const noexcept { return shadowType; }
    int getMargin() const noexcept { return margin; }
    const ZARLayeredShadow& getLayeredShadow() const noexcept { return *layeredShadow; }
    ZARProcessorInterface* getProcessorInterface() const noexcept { return processor; }

    void paint (juce::Graphics& g) override;

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentParentHierarchyChanged (juce::Component& component) override;
    void componentEnablementChanged (juce::Component& component) override;

private:
    bool isTargetShownDisabled() const;

    ZARProcessorInterface* processor;
    // Weak, so a target that dies first leaves a shadow that paints nothing instead of a dangling pointer.
    juce::Component::SafePointer<juce::Component> target;
    std::unique_ptr<ZARLayeredShadow> layeredShadow = std::make_unique<ZARLayeredShadow>();
    juce::Path customShape;
    bool useCustomShape = false;
    bool shadowEnabled = false;
    bool hideWhenTargetDisabled = false;
    int margin = 20;
    int shadowType = 10;
    // The rectangle shadow is drawn from the target's size: a new size needs a new image.
    juce::Rectangle<int> lastTargetSize;

    JUCE_DECLARE_NON_COPYABLE (ZARComponentShadow)
};

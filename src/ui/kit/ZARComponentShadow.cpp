/*
 * Keeps a shadow behind another component by living as its sibling in the same parent, larger by a
 * margin on each side. As a listener on the target it copies position, size, visibility and
 * parent, and repaints when enablement changes. The setters only store state and ask for a repaint
 * or invalidate the layered shadow; paint() then combines that state and hands the outline to the
 * layered shadow.
 */
#include "ui/kit/ZARComponentShadow.h"

ZARComponentShadow::ZARComponentShadow (ZARProcessorInterface* processorInterface)
    : processor (processorInterface)
{
    // The margin reaches over neighbouring components, which would otherwise lose clicks to the
    // shadow.
    setInterceptsMouseClicks (false, false);
}

ZARComponentShadow::~ZARComponentShadow()
{
    if (auto* t = target.getComponent())
    {
        // The target must not keep a pointer to a deleted listener.
        t->removeComponentListener (this);
        if (auto* parent = t->getParentComponent())
            parent->removeChildComponent (this);
    }
}

void ZARComponentShadow::setTargetComponent (juce::Component* newTarget)
{
    if (newTarget == target.getComponent())
        return;

    target = newTarget;
    if (newTarget == nullptr)
        return;

    newTarget->addComponentListener (this); // the listener list ignores a second registration
    // Set before the first placement, so that placement does not count as a resize and invalidate
    // the shadow.
    lastTargetSize = newTarget->getLocalBounds();
    // The listener hears only later changes, so the present state is applied by hand. A target
    // without a parent is fine here: the shadow joins the parent once the hierarchy callback
    // reports one.
    componentMovedOrResized (*newTarget, true, true);
    componentParentHierarchyChanged (*newTarget);
    componentVisibilityChanged (*newTarget);
}

void ZARComponentShadow::setShadowShape (juce::Path shape)
{
    useCustomShape = true;
    if (ZARLayeredShadow::pathsEqual (shape, customShape))
        return;

    customShape = std::move (shape);
    layeredShadow->invalidate();
}

void ZARComponentShadow::setShadowEnabled (bool enabled, bool hideWhenTargetIsDisabled)
{
    if (enabled == shadowEnabled && hideWhenTargetIsDisabled == hideWhenTargetDisabled)
        return;

    shadowEnabled = enabled;
    hideWhenTargetDisabled = hideWhenTargetIsDisabled;
    repaint();
}

void ZARComponentShadow::setShadowType (int type)
{
    if (type == shadowType)
        return;

    shadowType = type;
    repaint();
}

bool ZARComponentShadow::isTargetShownDisabled() const
{
    for (auto* c = target.getComponent(); c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return true;
    return false;
}

void ZARComponentShadow::paint (juce::Graphics& g)
{
    auto* t = target.getComponent();
    if (t == nullptr)
        return;
    if (hideWhenTargetDisabled && isTargetShownDisabled())
        return;
    if (! shadowEnabled)
        return;

    juce::Graphics::ScopedSaveState state (g);
    if (t->isTransformed())
        g.addTransform (t->getTransform());

    // Handed over on each paint, which is why setShadowType() needs no more than a repaint.
    layeredShadow->setShadowType (shadowType);
    // The outline starts at the target's own corner, which lies one margin in from this
    // component's corner.
    layeredShadow->originX = margin;
    layeredShadow->originY = margin;

    juce::Path shape;
    if (useCustomShape)
        shape = customShape;
    else
        shape.addRectangle (0.0f, 0.0f, (float) t->getWidth(), (float) t->getHeight());

    layeredShadow->draw (g, getLocalBounds(), std::move (shape));
}

void ZARComponentShadow::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // With a margin of 10, for example, a 100 x 40 target at (20, 30) gives a 120 x 60 shadow at
    // (10, 20).
    setBounds (component.getX() - margin, component.getY() - margin,
               juce::jmax (component.getWidth() + 2 * margin, 0),
               juce::jmax (component.getHeight() + 2 * margin, 0));

    const auto size = component.getLocalBounds();
    // Local bounds start at (0, 0), so a pure move compares equal and keeps the layered shadow
    // valid. A custom shape does not depend on the target's size.
    if (size != lastTargetSize)
    {
        lastTargetSize = size;
        if (! useCustomShape)
            layeredShadow->invalidate();
    }
}

void ZARComponentShadow::componentVisibilityChanged (juce::Component& component)
{
    setVisible (component.isVisible());
}

void ZARComponentShadow::componentParentHierarchyChanged (juce::Component& component)
{
    auto* parent = component.getParentComponent();
    if (parent == nullptr)
        return;

    // Added without being made visible, so a hidden target gets no visible shadow. This must come
    // before toBehind(), which needs both components in one parent.
    if (getParentComponent() != parent)
        parent->addChildComponent (this);
    toBehind (&component);
}

void ZARComponentShadow::componentEnablementChanged (juce::Component&)
{
    repaint();
}

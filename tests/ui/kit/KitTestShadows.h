#pragma once

#include "ui/kit/ZARComponentShadow.h"

// The shadow companion of a component: it lives in the component's parent, not in the component.
inline const ZARComponentShadow* findShadowOf (const juce::Component& target)
{
    if (auto* parent = target.getParentComponent())
        for (auto* child : parent->getChildren())
            if (auto* shadow = dynamic_cast<const ZARComponentShadow*> (child); shadow != nullptr && shadow->getTargetComponent() == &target)
                return shadow;
    return nullptr;
}

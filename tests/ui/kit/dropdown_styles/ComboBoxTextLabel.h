#pragma once

#include "ui/kit/ZARLabel.h"

// The text label a dropdown look-and-feel made for the combo box; null when it has none.
inline ZARLabel* textLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<ZARLabel*> (child))
            return label;
    return nullptr;
}

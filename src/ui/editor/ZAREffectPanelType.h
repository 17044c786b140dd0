#pragma once

// Which kind of effect panel is built; the product has one, and the panels do not vary by it yet.
enum class ZAREffectPanelType
{
    effect = 0
};

#pragma once

#include "ui/editor/ZARFXGlobalOptionsConfig.h"
#include "ui/kit/ZARComponent.h"

class ZAREffectPanelBase;

// The strip across the top of an effect panel. For now only its place: the panel creates it when it
// is given its node and lays it out; the sub-preset name, stepping and top-bar buttons come with it.
class ZAREffectPanelPresetBar : public ZARComponent
{
public:
    ZAREffectPanelPresetBar (ZARProcessorInterface* processorInterface, ZAREffectPanelBase* owner, ZARFXGlobalOptionsConfig options);

    ZAREffectPanelBase* getOwnerPanel() const noexcept { return ownerPanel; }

private:
    ZAREffectPanelBase* ownerPanel;

    JUCE_DECLARE_NON_COPYABLE (ZAREffectPanelPresetBar)
};

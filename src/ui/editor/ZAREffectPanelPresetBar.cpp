#include "ui/editor/ZAREffectPanelPresetBar.h"

ZAREffectPanelPresetBar::ZAREffectPanelPresetBar (ZARProcessorInterface* processorInterface, ZAREffectPanelBase* owner, ZARFXGlobalOptionsConfig)
    : ZARComponent (processorInterface)
    , ownerPanel (owner)
{
}

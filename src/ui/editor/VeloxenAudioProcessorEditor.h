#pragma once

#include "ui/editor/ZAREditorBase.h"

#include <memory>

class ZARMainView;

// The product's editor window: the main view laid out at 746 x 431 and drawn scaled by the UI scale.
class VeloxenAudioProcessorEditor : public ZAREditorBase
{
public:
    VeloxenAudioProcessorEditor (juce::AudioProcessor& audioProcessor, ZARProcessorInterface* processorInterface);
    ~VeloxenAudioProcessorEditor() override;

    void resized() override;

    ZARMainView& getMainView() noexcept { return *mainView; }

    static constexpr int editorBaseWidth = 746;
    static constexpr int editorBaseHeight = 431;

private:
    std::unique_ptr<ZARMainView> mainView;

    JUCE_DECLARE_NON_COPYABLE (VeloxenAudioProcessorEditor)
};

#pragma once

#include "core/ZARProcessorAccess.h"
#include "ui/kit/ZAREditorBaseInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Base of the plug-in's editor window: draws its base-size content scaled by the persisted UI scale.
class ZAREditorBase : public juce::AudioProcessorEditor,
                      public ZARProcessorAccess,
                      public ZAREditorBaseInterface
{
public:
    // The persisted "EDITOR_SCALE_FACTOR"; 1.0 while none is stored or the stored one is unusable
    // (not a finite number above 0), which would otherwise open an empty window.
    double getScaleFactor() override;

protected:
    ZAREditorBase (juce::AudioProcessor& audioProcessor, ZARProcessorInterface* processorInterface);

    JUCE_DECLARE_NON_COPYABLE (ZAREditorBase)
};

#include "ui/editor/VeloxenAudioProcessorEditor.h"

#include "ui/editor/ZARMainView.h"

VeloxenAudioProcessorEditor::VeloxenAudioProcessorEditor (juce::AudioProcessor& audioProcessor,
                                                          ZARProcessorInterface* processorInterface)
    : ZAREditorBase (audioProcessor, processorInterface)
    , mainView (std::make_unique<ZARMainView> (processorInterface))
{
    mainView->setBounds (0, 0, editorBaseWidth, editorBaseHeight);
    addAndMakeVisible (*mainView);
    initialiseSize (editorBaseWidth, editorBaseHeight);
}

// The main view and every panel and control go before the base's tooltip window and look-and-feel.
VeloxenAudioProcessorEditor::~VeloxenAudioProcessorEditor()
{
    mainView.reset();
}

void VeloxenAudioProcessorEditor::resized()
{
    storeScaleFactorOfWidth();

    // One transform scales the whole interface; no component scales its own geometry.
    if (mainView != nullptr)
    {
        mainView->setTransform (juce::AffineTransform::scale ((float) getScaleFactor()));
        mainView->setBounds (0, 0, editorBaseWidth, editorBaseHeight);
    }
}

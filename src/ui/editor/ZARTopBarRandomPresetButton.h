#pragma once

#include "ui/editor/ZARTopBarSubPresetButton.h"

// Loads a randomly chosen sub-preset of the node: never the one loaded now, never the user folder's
// "Default".
class ZARTopBarRandomPresetButton : public ZARTopBarSubPresetButton
{
public:
    explicit ZARTopBarRandomPresetButton (ZARProcessorInterface* processorInterface);

    void mouseDown (const juce::MouseEvent& event) override;

    // Seeded randomly at construction; tests fix the draw.
    void seedGenerator (juce::int64 seed) { generator.setSeed (seed); }

private:
    juce::StringArray _getCandidates (const juce::StringArray& files) const;

    juce::Random generator;
};

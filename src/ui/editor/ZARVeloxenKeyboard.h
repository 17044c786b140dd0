#pragma once

#include "engine/ZARScaleNotesForDisplay.h"
#include "ui/kit/ZARComponent.h"

#include <vector>

// The piano strip under the voice display: one key per semitone on the display's note axis, the notes
// of the current scale tinted in the flanger mode's colour. A passive picture, buffered to an image:
// the flanger view sets the public state, then repaints. Message thread.
class ZARVeloxenKeyboard : public ZARComponent
{
public:
    struct Key
    {
        juce::Rectangle<float> bounds;
        int pitchClass = 0; // 0 = C … 11 = B
    };

    explicit ZARVeloxenKeyboard (ZARProcessorInterface* processorInterface);

    // Whether a pitch class is tinted: an enabled note of the scale whose degree is highlighted.
    bool isNoteHighlighted (int pitchClass) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const std::vector<Key>& getWhiteKeys() const noexcept { return whiteKeys; }
    const std::vector<Key>& getBlackKeys() const noexcept { return blackKeys; }

    static bool isBlackKey (int pitchClass) noexcept;

    // Written by the flanger view before it repaints.
    ZARScaleNotes scale;
    std::vector<int> highlightedDegrees; // empty: every note of the scale
    bool showScaleHighlights = false;
    int colourMode = 0; // the flanger mode whose colour tints the keys

private:
    juce::Colour _tintColour() const noexcept;

    std::vector<Key> whiteKeys;
    std::vector<Key> blackKeys;
    juce::Path outline;
};

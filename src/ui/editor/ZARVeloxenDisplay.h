#pragma once

#include "ui/kit/ZARComponent.h"

#include <array>
#include <cstddef>
#include <functional>

class ZARParameter;
class ZARVeloxenNode;

// The flanger's voices as bars on the note axis the keyboard below shares: left-channel pitches in the
// upper half, right-channel pitches in the lower half, comet tails when feedback is up. Each frame reads
// the sources into a picture record and repaints only when the record differs from the one on screen:
// steady pitches (zero depth, a stopped host) cost no drawing. Paint draws the record and allocates
// nothing of its own. Message thread.
class ZARVeloxenDisplay : public ZARComponent
{
public:
    explicit ZARVeloxenDisplay (ZARProcessorInterface* processorInterface);

    // Set by the view when it attaches; any of them may be null (a missing parameter reads 0).
    void setSource (ZARVeloxenNode* effectNode, ZARParameter* feedbackParameter, ZARParameter* widthParameter,
                    ZARParameter* spanParameter, ZARParameter* dampingParameter);

    // Whether the display is on screen; replaceable so that frames can be driven without a window.
    void setShowingCheck (std::function<bool()> check);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // While showing: reads the sources and repaints when the picture changed.
    void onVBlankFrame() override;

    // Reads the sources into the picture record; true when the record changed. Frames call it; so may
    // anything that paints the display without a window.
    bool refreshPicture();

    static constexpr int maxDots = 16;
    // The note axis spans notes 0..128 with this margin at each end; the keyboard uses the same one.
    static constexpr float noteAxisMargin = 7.0f;

private:
    struct Dot
    {
        float x = 0.0f;
        float y = 0.0f;
        float alpha = 0.0f;
        float rampPosition = 0.0f;
        float note = 0.0f;

        bool operator== (const Dot&) const = default;
    };

    // Everything a paint draws from: equal records give equal pictures.
    struct Picture
    {
        std::array<Dot, maxDots> dots {};
        size_t dotCount = 0;
        int mode = 0;
        float feedback = 0.0f;
        float damping = 0.0f;
        float voiceWeight = 0.0f;

        bool operator== (const Picture&) const = default;
    };

    void _buildPicture (Picture& next) const;
    // Where a picture puts paint: outside it the display shows the panel behind.
    juce::Rectangle<int> _paintedArea (const Picture& p) const;
    float _tailLength (const Picture& p) const;
    juce::Colour _rampColour (int mode, float position) const;
    void _drawTails (juce::Graphics& g);
    void _drawBars (juce::Graphics& g);

    juce::Path outline;
    ZARVeloxenNode* node = nullptr;
    ZARParameter* feedback = nullptr;
    ZARParameter* width = nullptr;
    ZARParameter* span = nullptr;
    ZARParameter* damping = nullptr;
    float halfWidth = 0.0f;
    std::array<juce::ColourGradient, 3> modeRamps;
    Picture picture;

    // Reused by every paint, so that drawing builds no new path or gradient.
    juce::Path shape;
    juce::FillType tailFill;
    std::function<bool()> showingCheck;
};

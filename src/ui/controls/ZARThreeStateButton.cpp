#include "ui/controls/ZARThreeStateButton.h"

#include "parameters/ZARParameterMapping.h"

#include <array>
#include <cmath>

namespace
{
constexpr int numStates = 3;
constexpr juce::uint32 threeStateIconColour = 0xfff2f2f5;
// A state written to a continuous parameter comes back through its float mapping a hair off the integer
// (2 on a -60..12 range reads back as 1.9999995); truncated as it is, the button would keep showing the
// old state. Far below any fraction a user or host sets on purpose.
constexpr float stateReadTolerance = 1.0e-4f;

struct StateLook
{
    juce::uint32 fillFrom, fillTo;
    juce::uint32 hoverOutline;
    juce::uint32 outlineFrom, outlineTo; // equal for a plain outline
};

constexpr std::array<StateLook, numStates> looks { {
    { 0xff353d47, 0xff282c33, 0xff8d7aff, 0xff1c1f24, 0xff1c1f24 }, // off
    { 0xff665cea, 0xff8d7aff, 0xffa68bfa, 0xff8d7aff, 0xff541daa }, // purple
    { 0xffff4647, 0xffffa42e, 0xffff4647, 0xffffa42e, 0xffff4647 }, // orange
} };
} // namespace

ZARThreeStateButton::ZARThreeStateButton (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , ZARParameterControlBase (processorInterface)
    , ZARValueTreeControlBase (processorInterface)
{
    setSize (24, 24);
    setBufferedToImage (true);
    setOpaque (false);
    setRepaintsOnMouseActivity (true); // hover changes the outline
    shadow->setShadowEnabled (true, false);
    shadow->setShadowType (20);
}

ZARThreeStateButton::~ZARThreeStateButton() = default;

int ZARThreeStateButton::getState()
{
    if (isAttached())
    {
        const auto plain = getParameter()->getPlainValue();
        return (int) (plain + std::copysign (stateReadTolerance, plain)); // toward zero
    }
    if (! getBoundProperty().isNull())
        return (int) getPropertyValue();
    return localState;
}

void ZARThreeStateButton::mouseDown (const juce::MouseEvent&)
{
    // isEnabled answers for the parents too.
    if (! isEnabled())
        return;

    const auto state = getState();
    const auto next = state < 2 ? state + 1 : 0;

    if (isAttached())
    {
        const auto& range = getParameter()->getCurrentMapping().range;
        writeParameterValue ((float) juce::jlimit (0.0, 1.0, range.convertTo0to1 ((double) next)));
    }
    else if (! getBoundProperty().isNull())
    {
        setPropertyValue (next);
    }
    else
    {
        localState = next;
        repaint();
    }
}

void ZARThreeStateButton::resized()
{
    outline.clear();
    outline.addEllipse (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    shadow->setShadowShape (outline);
}

void ZARThreeStateButton::paint (juce::Graphics& g)
{
    const auto state = getState();
    const auto inCycle = juce::isPositiveAndBelow (state, numStates);

    if (inCycle && ! outline.isEmpty())
    {
        const auto w = (float) (getWidth() - 2);
        const auto h = (float) (getHeight() - 2);
        const auto& look = looks[(size_t) state];
        const auto gradient = [w, h] (juce::uint32 from, juce::uint32 to)
        { return juce::ColourGradient (juce::Colour (from), 1.0f, 1.0f, juce::Colour (to), w, h, false); };

        g.setGradientFill (gradient (look.fillFrom, look.fillTo));
        g.fillPath (outline);

        if (isHovered())
            g.setColour (juce::Colour (look.hoverOutline));
        else
            g.setGradientFill (gradient (look.outlineFrom, look.outlineTo));
        g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Outside the cycle the icon keeps whatever colour it has.
    if (inCycle)
        icon.setColour (threeStateIconColour);
    icon.draw (g, getLocalBounds().toFloat());
}

void ZARThreeStateButton::handleParameterValueChanged (float, float)
{
    repaint();
}

void ZARThreeStateButton::handlePropertyChanged (const juce::Identifier&)
{
    repaint();
}

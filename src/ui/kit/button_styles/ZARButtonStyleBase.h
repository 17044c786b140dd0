#pragma once

#include "ui/kit/ZARComponentShadow.h"
#include "ui/kit/ZARSVGIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZARProcessorInterface;

// The painter of one button: every visual decision (shape, state colours, font, icons, shadow) is taken
// here, the button only lends its state and bounds. Owners customise a style by writing its public fields
// right after choosing it; paints read them every time. The button owns its style, so `button` never
// dangles. The kit sits below the controls, so the style sees its button as the framework button it is.
// Message thread only.
class ZARButtonStyleBase
{
public:
    ZARButtonStyleBase (juce::Button& owner, ZARProcessorInterface* processorInterface);
    virtual ~ZARButtonStyleBase();

    virtual void paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) = 0;
    // Called after every resize of the button; styles that cache geometry rebuild it here.
    virtual void buttonResized() {}
    virtual bool hasFixedSize() const { return false; }
    // Only the size counts: a button with a fixed-size style keeps its centre.
    virtual juce::Rectangle<int> getFixedBounds() const { return {}; }
    virtual void setSecondaryText (const juce::String&, juce::Colour) {}

    // The state palette: off, off while highlighted, on, on while highlighted.
    juce::uint32 offColour = 0xffe4e4eb;
    juce::uint32 offOverColour = 0xffa6aec0;
    juce::uint32 onColour = 0xff8d7aff;
    juce::uint32 onOverColour = 0xffa68bfa;
    ZARSVGIcon firstIcon;
    ZARSVGIcon secondIcon;
    juce::Button* button;
    juce::Font font { juce::Font().withPointHeight (14.0f) };
    juce::Justification justification { juce::Justification::centred };
    std::unique_ptr<ZARComponentShadow> shadow;
    bool useGlyphTextLayout = false;
    float cornerSize = 0.0f;

protected:
    // The four state colours, in the order off, off highlighted, on, on highlighted.
    void setStateColours (juce::uint32 off, juce::uint32 offOver, juce::uint32 on, juce::uint32 onOver);

    // Switches the shadow on around the button, hidden while the button is disabled.
    void showShadow (int shadowType);
    // Attaches the shadow to the button with its drawing off; the type stays the shadow's default.
    void attachShadowSwitchedOff();

private:
    JUCE_DECLARE_NON_COPYABLE (ZARButtonStyleBase)
};

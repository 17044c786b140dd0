#pragma once

#include "constants/ZARBinaryAssets.h"
#include "ui/kit/ZARSVGIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZARProcessorInterface;

// Everything about a dropdown's look: layout of its step buttons and text, the buttons' style and
// colours, the text label's font and colours, the popup placement and the shadow; paint draws the
// background. Owners write the fields, then call the dropdown's applyStyle: nothing changes before.
// Message thread only.
class ZARDropdownStyleBase
{
public:
    ZARDropdownStyleBase();
    virtual ~ZARDropdownStyleBase();

    // bounds give only the size; the mouse flag, the text and the interface are there for styles that
    // want them.
    virtual void paint (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Path shape, bool isMouseOverOrDragging,
                        juce::String text, ZARProcessorInterface* processorInterface) = 0;

    ZARSVGIcon arrowIcon;
    int buttonInset = 5;
    int buttonWidth = 15;
    bool showSideButtons = true;
    int popupOffsetX = 0;
    int popupOffsetY = 0;
    int popupDirection = 1;                    // the framework's popup direction: 0 upwards, 1 downwards
    juce::uint32 buttonOffColour = 0xffe4e4eb; // also the down arrow's colour
    juce::uint32 buttonOffOverColour = 0xffa6aec0;
    juce::uint32 buttonOnColour = 0xff8d7aff;
    juce::uint32 buttonOnOverColour = 0xffa68bfa;
    juce::uint32 dividerColour = 0xff6f788a;
    juce::String prefixText;
    juce::uint32 prefixColour = 0x00000000;
    int textInset = 0;
    juce::Font font;
    int justification = juce::Justification::centred;
    juce::uint32 textColour = 0xfff2f2f5;
    bool drawDividers = true;
    bool drawDownArrow = true;
    int downArrowWidth = 9;
    int buttonStyleId = 5; // flat icon buttons
    ZARBinaryAsset leftButtonSvg;
    ZARBinaryAsset rightButtonSvg;
    ZARBinaryAsset downArrowSvg;
    bool shadowEnabled = true;
    int shadowType = 10;

protected:
    // What both styles draw over their background: the dividers and the down arrow, each when switched on.
    void paintDividersAndArrow (juce::Graphics& g, int w, int h);

private:
    JUCE_DECLARE_NON_COPYABLE (ZARDropdownStyleBase)
};

// Hands an icon an embedded document, marking it for rebuild only when it is another one: a rebuild
// re-parses the SVG.
void setIconAsset (ZARSVGIcon& icon, const ZARBinaryAsset& asset);

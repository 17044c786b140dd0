#pragma once

#include <juce_graphics/juce_graphics.h>

// One fill or outline of a neumorphic state table: a solid colour or a two-stop linear gradient whose
// end points follow the button size.
struct ZARNeumorphicRamp
{
    enum class Run
    {
        solid,    // from only
        vertical, // (w div 2, 0) to (w div 2, h)
        diagonal, // (2, 2) to (w - 4, h - 4): clear of the rim, so both ends of the ramp show
        rim,      // (1, 1) to (w - 2, h - 2)
        corner    // (0, 0) to (w, h)
    };

    juce::uint32 from;
    juce::uint32 to;
    Run run;

    static ZARNeumorphicRamp solid (juce::uint32 colour) { return { colour, colour, Run::solid }; }

    juce::FillType fillFor (int w, int h) const;
};

// A row of a state table: the fill of the outline path and its 1-pixel stroke.
struct ZARNeumorphicLook
{
    ZARNeumorphicRamp fill;
    ZARNeumorphicRamp outline;

    // Skipped for an empty clip or path.
    void paint (juce::Graphics& g, const juce::Path& path, int w, int h) const;
};

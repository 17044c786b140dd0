/*
 * Follows the output level of a node and draws it as two bars. Each frame checks visibility, looks
 * up the node if there is none yet, updates the source and repaints only when that reports a
 * change. Painting then maps the stored decibel values to rectangles and changes no levels.
 */
#include "ui/controls/layers/ZARSliderMeter.h"

#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "parameters/ZARParameter.h"
#include "ui/controls/ZARParameterKnob.h"
#include "ui/controls/layers/ZARSliderMeterTrack.h"

#include <cmath>

ZARSliderMeter::ZARSliderMeter (ZARSliderMeterTrack& track)
    : ZARComponent (track.getProcessorInterface())
    , levelSource (track.getProcessorInterface(), this)
    , ownerTrack (track)
{
    // Clicks pass through to whatever lies behind, so the meter does not block the slider.
    setInterceptsMouseClicks (false, false);
    setCallVBlankCallback (true);
}

// A square counts as vertical.
void ZARSliderMeter::resized()
{
    isHorizontal = getHeight() < getWidth();
}

// Returns without changes while the knob, its parameter or the services are not ready. The frame
// callback calls it again as long as the source has no node; while there is one, a changed range
// is not read.
void ZARSliderMeter::takeScaleFromParameter()
{
    auto& knob = ownerTrack.getKnob();
    auto* parameter = knob.getParameter();
    auto* services = getProcessorInterface();
    if (! knob.isAttached() || parameter == nullptr || services == nullptr)
        return;

    const auto nodeId = parameter->getInfo().nodeId;
    auto* graph = services->getAudioGraphManager();
    // Whatever the parameter, the node's output pair.
    levelSource.setValueNames (graph != nullptr ? graph->getProcessorNode ((juce::uint32) nodeId) : nullptr, "OUTPUT_AMP_LEFT", "OUTPUT_AMP_RIGHT");

    // Only the width of the range counts: -60 to 6 gives a floor of -66 under the fixed ceiling of
    // 0. A reversed range is cut to a floor of 0, which leaves no scale and so no bars.
    const auto& range = parameter->getCurrentMapping().range;
    const auto floor = (float) range.start - (float) range.end;
    if (floor != levelSource.floorDb || levelSource.ceilingDb != 0.0f)
    {
        levelSource.floorDb = juce::jmin (floor, 0.0f);
        levelSource.ceilingDb = 0.0f;
        levelSource.clipThreshold = 1.0f;
        levelSource.reset();
    }
}

void ZARSliderMeter::onVBlankFrame()
{
    const auto showing = showingCheck != nullptr ? showingCheck() : ZARComponent::isShowingOnScreen (*this);
    if (! showing)
    {
        levelSource.reset();
        return;
    }

    if (levelSource.node == nullptr)
        takeScaleFromParameter();

    levelSource.update();
    // The flag is cleared here once it has been acted on; left set, it would cause a repaint on
    // each frame.
    if (levelSource.needsRepaint)
    {
        repaint();
        levelSource.needsRepaint = false;
    }
}

juce::Rectangle<float> ZARSliderMeter::barFor (float levelDb, juce::Rectangle<float> bar) const
{
    // With a floor of -60, a level of -15 gives 0.75, or 114 of 152 pixels. The division may run
    // on an empty scale, as the next line discards the result; its negated comparison also catches
    // limits that are not numbers.
    const auto a = (levelDb - levelSource.floorDb) / (levelSource.ceilingDb - levelSource.floorDb);
    if (! (levelSource.ceilingDb > levelSource.floorDb) || ! std::isfinite (a))
        return {};

    if (isHorizontal)
        return { bar.getX(), bar.getY(), juce::jmax (a * bar.getWidth(), 0.0f), bar.getHeight() };
    const auto height = juce::jmax (a * bar.getHeight(), 0.0f);
    return { bar.getX(), bar.getBottom() - height, bar.getWidth(), height };
}

void ZARSliderMeter::paint (juce::Graphics& g)
{
    const auto& s = levelSource;
    // The translucent peaks go first, so the solid level bars cover them and only the part above
    // the level shows.
    if (s.leftPeakDb > s.leftLevelDb || s.rightPeakDb > s.rightLevelDb)
    {
        g.setColour (juce::Colour (0xff8d7aff).withAlpha ((juce::uint8) 0x99));
        g.fillRect (barFor (s.leftPeakDb, leftBar));
        g.fillRect (barFor (s.rightPeakDb, rightBar));
    }

    g.setColour (juce::Colour (0xff8d7aff));
    g.fillRect (barFor (s.leftLevelDb, leftBar));
    g.fillRect (barFor (s.rightLevelDb, rightBar));

    for (const auto& [alpha, bar] : { std::pair (s.leftClipAlpha, leftBar), std::pair (s.rightClipAlpha, rightBar) })
    {
        if (! (alpha > 0.0f) || bar.isEmpty())
            continue;
        // Rounds to the nearest byte, 0.5 becoming 128. Anything from 1.0 up is held at 255, which
        // would otherwise wrap in the cast.
        const auto byte = alpha >= 1.0f ? 255 : (int) std::lround (alpha * 255.0f);
        g.setColour (juce::Colour (0xffff4647).withAlpha ((juce::uint8) byte));
        g.fillRect (isHorizontal ? juce::Rectangle<float> (bar.getRight() - 2.0f, bar.getY(), 2.0f, bar.getHeight())
                                 : juce::Rectangle<float> (bar.getX(), bar.getY(), bar.getWidth(), 2.0f));
    }
}

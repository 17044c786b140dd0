/*
 * Draws a pair of slanted level bars for one side of a graph node. setSource chooses the level
 * values to follow and rebuilds the bar shapes. Each frame updates the level source, reduces both
 * levels to a filled height and a colour, and asks for a repaint only if either differs from what
 * was last requested; paint works out the same look again and fills the shapes through a clip.
 */
#include "ui/editor/ZAREffectPanelMiniMeter.h"

#include "constants/ZARConstants.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"

#include <array>

namespace
{
constexpr juce::uint32 trackColour = 0xff6f788a;
constexpr juce::uint32 levelColour = 0xff8d7aff;
constexpr juce::uint32 clipColour = 0xffff4647;

using Corners = std::array<juce::Point<float>, 4>;

// A closed quadrilateral with its corners rounded by one pixel.
juce::Path makeBar (const Corners& corners)
{
    // Neighbouring corners are joined, so they must be given in turn around the outline; a crossed
    // order would draw two triangles.
    juce::Path bar;
    bar.startNewSubPath (corners[0]);
    for (size_t i = 1; i < corners.size(); ++i)
        bar.lineTo (corners[i]);
    bar.closeSubPath();
    return bar.createPathWithRoundedCorners (1.0f);
}
} // namespace

ZAREffectPanelMiniMeter::ZAREffectPanelMiniMeter (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , levelSource (processorInterface, this)
    , showingCheck ([this]
                    { return isShowingOnScreen (*this); })
{
    setCallVBlankCallback (true);
}

void ZAREffectPanelMiniMeter::setSource (int newNodeId, int newSide)
{
    nodeId = newNodeId;
    side = newSide;

    auto* graph = processor != nullptr ? processor->getAudioGraphManager() : nullptr;
    auto* node = graph != nullptr ? graph->getProcessorNode ((juce::uint32) nodeId) : nullptr;

    if (side == 0)
        levelSource.setValueNames (node, ZARMeterNames::inputAmpLeft, ZARMeterNames::inputAmpRight);
    else
        levelSource.setValueNames (node, ZARMeterNames::outputAmpLeft, ZARMeterNames::outputAmpRight);

    // The shapes depend on the side, and a new side brings no change of size, so the layout is run
    // by hand.
    resized();
}

void ZAREffectPanelMiniMeter::setShowingCheck (std::function<bool()> check)
{
    // An empty function would throw when the next frame calls it, so passing one restores the
    // default check.
    showingCheck = check ? std::move (check) : std::function<bool()> ([this]
                                                                      { return isShowingOnScreen (*this); });
}

void ZAREffectPanelMiniMeter::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Bars three pixels wide, five apart; the input pair leans right, the output pair left.
    if (side == 0)
    {
        // At 29 by 20 the left bar runs from x 0..3 at the bottom to 21..24 at the top, the right
        // one from 5..8 to 26..29.
        leftShape = makeBar ({ { { 0.0f, h }, { w - 8.0f, 0.0f }, { w - 5.0f, 0.0f }, { 3.0f, h } } });
        rightShape = makeBar ({ { { 5.0f, h }, { w - 3.0f, 0.0f }, { w, 0.0f }, { 8.0f, h } } });
    }
    else
    {
        // The mirror image: at width 29 the left bar runs from 21..24 at the bottom to 0..3 at the
        // top.
        leftShape = makeBar ({ { { w - 5.0f, h }, { 3.0f, 0.0f }, { 0.0f, 0.0f }, { w - 8.0f, h } } });
        rightShape = makeBar ({ { { w, h }, { 8.0f, 0.0f }, { 5.0f, 0.0f }, { w - 3.0f, h } } });
    }
}

void ZAREffectPanelMiniMeter::onVBlankFrame()
{
    if (! showingCheck())
    {
        levelSource.reset();
        // _lookOf never returns a negative fill, so the next look compared after this counts as
        // changed.
        shownLeft = shownRight = { -1, 0 };
        return;
    }

    levelSource.update();
    if (! levelSource.needsRepaint)
        return;
    levelSource.needsRepaint = false;

    // The ballistics move the level a little on almost every frame of a steady signal; the bars change
    // only when that crosses a row or the clip colour.
    const auto left = _lookOf (levelSource.leftLevelDb, levelSource.leftClipAlpha);
    const auto right = _lookOf (levelSource.rightLevelDb, levelSource.rightClipAlpha);
    if (left == shownLeft && right == shownRight)
        return;

    shownLeft = left;
    shownRight = right;
    repaint();
}

ZAREffectPanelMiniMeter::ChannelLook ZAREffectPanelMiniMeter::_lookOf (float levelDb, float clip) const
{
    const auto h = getHeight();
    const auto fraction = (levelDb - levelSource.floorDb) / (levelSource.ceilingDb - levelSource.floorDb);
    // On a scale of -60 to 0 dB with 20 rows, -15 dB gives a fraction of 0.75, y = 5 and 15 filled
    // rows. Levels outside the scale are clamped below to 0 or 20 rows.
    const auto y = juce::roundToInt ((float) h - (float) h * fraction);
    const auto filled = juce::jmax (0, juce::jmin (h, h - y));
    // An empty bar has no colour either, so a fading clip on it causes no repaint.
    if (filled == 0)
        return {};
    // The blend grows with the square of the clip value: 0.5 gives half red, and from about 0.71
    // upward the bar is fully red.
    return { filled, juce::Colour (levelColour).interpolatedWith (juce::Colour (clipColour), juce::jmin (1.0f, 2.0f * clip * clip)).getARGB() };
}

void ZAREffectPanelMiniMeter::_paintChannel (juce::Graphics& g, const juce::Path& shape, ChannelLook look) const
{
    if (look.filled <= 0)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    g.saveState();
    // Keeps the lowest rows of the whole slanted shape: with 15 of 20 filled, rows 5 to 19 are
    // drawn.
    g.reduceClipRegion (0, h - look.filled, w, look.filled);
    g.setColour (juce::Colour (look.argb));
    g.fillPath (shape);
    g.restoreState();
}

void ZAREffectPanelMiniMeter::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (trackColour));
    g.fillPath (leftShape);
    g.fillPath (rightShape);

    _paintChannel (g, leftShape, _lookOf (levelSource.leftLevelDb, levelSource.leftClipAlpha));
    _paintChannel (g, rightShape, _lookOf (levelSource.rightLevelDb, levelSource.rightClipAlpha));
}

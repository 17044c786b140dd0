/*
 * Draws the flanger's voices as short vertical bars with optional tails. On each frame
 * _buildPicture turns the node's voice state and four parameters into a Picture, refreshPicture
 * compares it with the last one, and only a difference leads to a repaint of the area the two
 * cover. Painting reads nothing but that record, the outline and the values resized prepares, so
 * the colour ramps and half width need a first resize before anything can be drawn properly.
 */
#include "ui/editor/ZARVeloxenDisplay.h"

#include "constants/ZARConstants.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameter.h"

#include <cmath>

namespace
{
constexpr float displayCornerRadius = 7.0f;
constexpr float barInset = 7.0f;

// Position 0 and position 1 of each flanger mode's ramp: Classic, Hollow, Vapor.
constexpr juce::uint32 rampColours[3][2] = {
    { 0xff8d7aff, 0xff57a7e1 },
    { 0xff3676d4, 0xff0dcbe0 },
    { 0xff9d55b6, 0xffa68bfa },
};

float plainOf (const ZARParameter* parameter)
{
    return parameter != nullptr ? parameter->getPlainValue() : 0.0f;
}

juce::uint8 darker (juce::uint8 channel)
{
    // Two thirds of the channel: 255 becomes 510 as an int, which a byte could not hold, and then
    // 170.
    return (juce::uint8) ((int) channel * 2 / 3);
}
} // namespace

ZARVeloxenDisplay::ZARVeloxenDisplay (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , tailFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::transparentBlack, 1.0f, 0.0f, false))
    , showingCheck ([this]
                    { return isShowingOnScreen (*this); })
{
    // The middle stop takes index 1 between the two ends, which gives _drawTails the three stops
    // 0, 1 and 2 it recolours.
    tailFill.gradient->addColour (0.5, juce::Colours::transparentBlack);
    // Room for one rounded rectangle, so that paint never grows the path.
    shape.addRoundedRectangle (0.0f, 0.0f, 10.0f, 10.0f, 2.0f);
    // Clearing drops the points but keeps the storage they took.
    shape.clear();
    // The voices move with the LFO: the display reads them every frame, and repaints when they moved.
    setCallVBlankCallback (true);
}

void ZARVeloxenDisplay::setSource (ZARVeloxenNode* effectNode, ZARParameter* feedbackParameter, ZARParameter* widthParameter,
                                   ZARParameter* spanParameter, ZARParameter* dampingParameter)
{
    node = effectNode;
    feedback = feedbackParameter;
    width = widthParameter;
    span = spanParameter;
    damping = dampingParameter;
}

void ZARVeloxenDisplay::setShowingCheck (std::function<bool()> check)
{
    // An empty function restores the default check, so onVBlankFrame has something to call in
    // either case.
    showingCheck = check ? std::move (check) : std::function<bool()> ([this]
                                                                      { return isShowingOnScreen (*this); });
}

void ZARVeloxenDisplay::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    outline.clear();
    // Only the two left corners are rounded; the right edge stays square.
    outline.addRoundedRectangle (0.0f, 0.0f, w, h, displayCornerRadius, displayCornerRadius, true, false, true, false);
    shadow->setShadowShape (outline);

    // Only the two end colours of these gradients are used, by _rampColour; their points play no
    // part in the drawing.
    for (size_t mode = 0; mode < modeRamps.size(); ++mode)
        modeRamps[mode] = juce::ColourGradient (juce::Colour (rampColours[mode][0]), 0.0f, 0.0f,
                                                juce::Colour (rampColours[mode][1]), 1.0f, 0.0f, false);

    // The tails' length depends on this, yet it is not in the picture record: a change here alone
    // would not count as a new picture.
    halfWidth = w * 0.5f;

    // The bars' places follow the width; a resize repaints anyway.
    refreshPicture();
}

void ZARVeloxenDisplay::onVBlankFrame()
{
    // A hidden display leaves its record as it was; the first frame after it shows again compares
    // against that old record and catches up.
    if (! showingCheck())
        return;

    // Only where the last picture or this one put paint can the screen change: elsewhere both leave
    // the panel behind showing. A few voices with short tails cover a small part of the display.
    const auto before = _paintedArea (picture);
    if (refreshPicture())
        repaint (before.getUnion (_paintedArea (picture)));
}

// Tail length in pixels, from 2 at no feedback to the damped half width at full feedback. With a
// half width of 300 and feedback 0.5, no damping gives 0.5 * 298 + 2 = 151, and full damping
// halves the 300 first and gives 0.5 * 148 + 2 = 76.
float ZARVeloxenDisplay::_tailLength (const Picture& p) const
{
    const auto lengthFactor = std::sqrt (juce::jmax (0.0f, 1.0f - 0.75f * p.damping));
    return p.feedback * (halfWidth * lengthFactor - 2.0f) + 2.0f;
}

juce::Rectangle<int> ZARVeloxenDisplay::_paintedArea (const Picture& p) const
{
    // Must match the bar height in _drawTails and _drawBars, or a repaint would miss part of the
    // old paint. A height of 100 gives 36; at 28 or less nothing is drawn.
    const auto barHeight = (float) getHeight() / 2.0f - 2.0f * barInset;
    if (p.dotCount == 0 || barHeight <= 0.0f)
        return {};

    const auto tailLength = p.feedback > 0.0f ? juce::jmax (0.0f, _tailLength (p)) : 0.0f;
    juce::Rectangle<float> area;
    for (size_t j = 0; j < p.dotCount; ++j)
    {
        const auto& dot = p.dots[j];
        // A bar reaches one pixel to either side of its dot, while the tail starts at the dot and
        // runs right.
        const juce::Rectangle<float> bar (dot.x - 1.0f, dot.y, 2.0f + tailLength, barHeight);
        area = j == 0 ? bar : area.getUnion (bar);
    }
    // A pixel more on every side for the edges' antialiasing.
    return area.getSmallestIntegerContainer().expanded (1).getIntersection (getLocalBounds());
}

bool ZARVeloxenDisplay::refreshPicture()
{
    // Starts from defaults, so the slots past dotCount are equal in both records and the
    // comparison sees no leftover dots.
    Picture next;
    _buildPicture (next);
    if (next == picture)
        return false;

    picture = next;
    return true;
}

juce::Colour ZARVeloxenDisplay::_rampColour (int mode, float position) const
{
    const auto& ramp = modeRamps[(size_t) mode];
    const auto first = ramp.getColour (0);
    const auto second = ramp.getColour (1);

    // Positions can pass 1, because the ramp range follows twice the LFO depth; they stay at the
    // end colour.
    if (position <= 0.0f)
        return first;
    if (position >= 1.0f)
        return second;
    return first.interpolatedWith (second, position);
}

// Fills a record that the caller hands over empty. Each early return leaves it empty, so a node
// that is missing, unprepared or without voices clears the display on the next refresh.
void ZARVeloxenDisplay::_buildPicture (Picture& next) const
{
    if (node == nullptr || ! node->prepared.load())
        return;

    const auto state = node->getVoiceDisplayState();
    if (state.count == 0)
        return;

    // The three ramps are all there is: any other mode is drawn as the first.
    auto mode = (int) node->getState().getProperty (ZARVeloxenNodeProperties::flangerMode, 0);
    if (! juce::isPositiveAndBelow (mode, (int) modeRamps.size()))
        mode = 0;

    const auto feedbackValue = plainOf (feedback);
    const auto dampingValue = plainOf (damping);
    const auto widthValue = plainOf (width);
    const auto spanValue = plainOf (span);

    const auto count = (int) state.count;
    // More voices get fainter tails: one voice weighs 1 / sqrt (1.5), about 0.82, and four weigh
    // about 0.47.
    const auto voiceWeight = 1.0f / std::sqrt ((float) count + 0.5f);
    const auto rampRange = juce::jmax (std::abs (widthValue), std::abs (spanValue), std::abs (2.0f * state.depth));
    // What is left of a voice on its weaker side: a width of 0.25 leaves 0.75, and a full width
    // leaves nothing, so that bar is dropped.
    const auto otherSide = 1.0f - std::abs (widthValue);
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const auto addDot = [&] (float frequency, float y, float alpha, float rampPosition)
    {
        // Equal temperament with 440 Hz as note 69. A frequency of zero or below gives no finite
        // note and is skipped.
        const auto note = 12.0f * std::log2 (frequency / 440.0f) + 69.0f;
        if (alpha <= 0.0f || ! std::isfinite (note) || next.dotCount >= next.dots.size())
            return;
        // The half note puts the bar in the middle of its key. At a width of 654 a note takes 5
        // pixels, so note 69 stands at 7 + 69.5 * 5 = 354.5.
        next.dots[next.dotCount++] = { noteAxisMargin + (note + 0.5f) * (w - 2.0f * noteAxisMargin) / 128.0f, y, alpha, rampPosition, note };
    };

    for (int i = 0; i < count; ++i)
    {
        const auto level = state.level[(size_t) i];
        // Written as a negation so that a NaN level is skipped too.
        if (! (level > 0.0f))
            continue;

        const auto side = state.side[(size_t) i];
        // A positive side weakens the left channel and a negative one the right; side 0 keeps full
        // weight in both.
        const auto a = side > 0 ? otherSide : 1.0f;
        const auto b = side < 0 ? otherSide : 1.0f;
        // A negative width swaps the sides.
        const auto leftWeight = widthValue < 0.0f ? b : a;
        const auto rightWeight = widthValue < 0.0f ? a : b;
        // Spreads the voices evenly over the range: five voices and a range of 0.8 give 0, 0.2,
        // 0.4, 0.6 and 0.8. A single voice would divide by zero, so it takes position 0.
        const auto rampPosition = count == 1 ? 0.0f : (float) i / (float) (count - 1) * rampRange;

        addDot (state.leftFrequency[(size_t) i], barInset, juce::jlimit (0.0f, 1.0f, leftWeight * level), rampPosition);
        addDot (state.rightFrequency[(size_t) i], h / 2.0f + barInset, juce::jlimit (0.0f, 1.0f, rightWeight * level), rampPosition);
    }

    if (next.dotCount == 0)
        return;

    // Set only once there is a dot, so that empty pictures compare equal whatever the mode.
    next.mode = mode;
    // Damping and the voice weight shape only the tails: without feedback they change nothing on screen.
    if (feedbackValue > 0.0f)
    {
        next.feedback = feedbackValue;
        next.damping = dampingValue;
        next.voiceWeight = voiceWeight;
    }
}

void ZARVeloxenDisplay::paint (juce::Graphics& g)
{
    if (picture.dotCount == 0)
        return;

    g.saveState();
    g.reduceClipRegion (outline);

    // Tails go first, so that the bars lie on top of them.
    if (picture.feedback > 0.0f)
        _drawTails (g);

    _drawBars (g);

    g.restoreState();
}

void ZARVeloxenDisplay::_drawTails (juce::Graphics& g)
{
    const auto barHeight = (float) getHeight() / 2.0f - 2.0f * barInset;
    const auto tailLength = _tailLength (picture);
    if (barHeight <= 0.0f || tailLength <= 0.0f)
        return;

    auto& gradient = *tailFill.gradient;
    const auto n = (float) picture.dotCount;
    const auto voiceWeight = picture.voiceWeight;

    for (size_t j = 0; j < picture.dotCount; ++j)
    {
        const auto& dot = picture.dots[j];
        const auto colour = _rampColour (picture.mode, dot.rampPosition);
        // Later dots fade from half the voice weight towards a quarter: with weight 0.8 and four
        // dots, 0.4, 0.35, 0.3 and 0.25. Damping dims high notes more: fully damped, note 64 keeps
        // 1 - 0.75 * 0.5 = 0.625 of its alpha.
        const auto alpha = (voiceWeight / 2.0f - (voiceWeight / 4.0f) * (float) j / n) * dot.alpha
                           * (1.0f - 0.75f * picture.damping * dot.note / 128.0f);
        const auto dark = juce::Colour (darker (colour.getRed()), darker (colour.getGreen()), darker (colour.getBlue()), (juce::uint8) 255);

        // The gradient runs along the tail only, from the dot to the point where it has faded out.
        gradient.point1 = { dot.x, dot.y };
        gradient.point2 = { dot.x + tailLength, dot.y };
        gradient.setColour (0, colour.withAlpha (alpha));
        gradient.setColour (1, dark.withAlpha (alpha / 2.0f));
        gradient.setColour (2, dark.withAlpha (0.0f));

        shape.clear();
        shape.addRoundedRectangle (dot.x, dot.y, tailLength, barHeight, 1.0f);
        g.setFillType (tailFill);
        g.fillPath (shape);
    }
}

void ZARVeloxenDisplay::_drawBars (juce::Graphics& g)
{
    const auto barHeight = (float) getHeight() / 2.0f - 2.0f * barInset;
    if (barHeight <= 0.0f)
        return;

    for (size_t j = 0; j < picture.dotCount; ++j)
    {
        const auto& dot = picture.dots[j];
        shape.clear();
        shape.addRoundedRectangle (dot.x - 1.0f, dot.y, 2.0f, barHeight, 2.0f);
        g.setColour (_rampColour (picture.mode, dot.rampPosition).withAlpha (dot.alpha));
        g.fillPath (shape);
    }
}

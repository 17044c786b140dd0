/*
 * Turns the knob's value into drawing positions in three steps: value to proportion, proportion to
 * an angle inside the rotary sweep, angle to a point on a circle.
 */
#include "ui/controls/layers/ZARKnobLayerBase.h"

#include "ui/controls/ZARParameterKnob.h"

ZARKnobLayerBase::ZARKnobLayerBase (ZARParameterKnob& knob)
    : ZARComponent (knob.getParameterProcessor())
    , parameterKnob (&knob)
{
    setInterceptsMouseClicks (false, false);
}

float ZARKnobLayerBase::getValueProportion() const
{
    return (float) parameterKnob->valueToProportionOfLength (parameterKnob->getValue());
}

float ZARKnobLayerBase::getRotaryStart() const
{
    return parameterKnob->getRotaryParameters().startAngleRadians;
}

float ZARKnobLayerBase::getRotaryEnd() const
{
    return parameterKnob->getRotaryParameters().endAngleRadians;
}

float ZARKnobLayerBase::getAngleForProportion (float proportion) const
{
    const auto start = getRotaryStart(), end = getRotaryEnd();
    // A proportion outside 0..1 stops at the end of the sweep: from 1 to 5 radians, 1.25 gives 6
    // and is cut to 5.
    return juce::jlimit (start, end, start + proportion * (end - start));
}

juce::Point<float> ZARKnobLayerBase::pointOnCircle (juce::Point<float> c, float radius, float angle)
{
    // Cosine and sine count from three o'clock, hence the quarter turn: angle 0 yields the point
    // straight above c.
    const auto a = angle - juce::MathConstants<float>::halfPi;
    return { c.x + radius * std::cos (a), c.y + radius * std::sin (a) };
}

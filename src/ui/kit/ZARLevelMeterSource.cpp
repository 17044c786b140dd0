/*
 * Turns the linear peak values of a node into what a two-sided meter shows. Each update works out
 * one frame step and sends both sides through updateSide, which handles clipping first and
 * otherwise smooths the value, converts it to dB and moves level and peak by ballistic. The
 * results stay in the public fields, and needsRepaint is raised for whoever paints them; nothing
 * here lowers it.
 */
#include "ui/kit/ZARLevelMeterSource.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "ui/kit/ZARComponent.h"

#include <cmath>

namespace
{
constexpr float levelReleaseDbPerSecond = -90.0f;
constexpr float peakReleaseDbPerSecond = -45.0f;
} // namespace

ZARLevelMeterSource::ZARLevelMeterSource (ZARProcessorInterface* processorInterface, ZARComponent* ownerComponent)
    : ZARProcessorAccess (processorInterface)
    , owner (ownerComponent)
{
}

void ZARLevelMeterSource::setValueNames (ZARProcessorNodeBase* sourceNode, const juce::String& leftName, const juce::String& rightName)
{
    // The node must stay alive until another call replaces it, since update reads through this
    // pointer.
    node = sourceNode;
    leftValueNames = juce::StringArray (leftName);
    rightValueNames = juce::StringArray (rightName);
}

void ZARLevelMeterSource::reset()
{
    leftLevelDb = rightLevelDb = leftPeakDb = rightPeakDb = floorDb;
    leftSmoothed = rightSmoothed = 0.0f;
    leftClipAlpha = rightClipAlpha = 0.0f;
    leftClipTimer = rightClipTimer = 1.0f;
    needsRepaint = true;
}

float ZARLevelMeterSource::ballistic (float target, float shown, float rateDbPerSecond, float dt)
{
    // Rising from -50 towards -10 gives -30. Falling from 0 towards -60 at -90 dB per second and a
    // 1/60 s frame gives -1.5; from -59 the halfway point, -59.5, limits the step.
    const float mid = (target + shown) / 2.0f;
    if (shown <= mid)
        return mid;
    return juce::jmax (shown + rateDbPerSecond * dt, mid);
}

float ZARLevelMeterSource::readLargest (const juce::StringArray& names) const
{
    // The node's lookup never inserts: an unknown name reads as silence.
    float largest = 0.0f;
    for (const auto& name : names)
        if (auto* value = node->getMeterValue (name))
            largest = juce::jmax (largest, value->load (std::memory_order_relaxed));
    return largest;
}

void ZARLevelMeterSource::update()
{
    // Without a node the meter stands still rather than falling, and readLargest relies on this
    // check.
    if (node == nullptr)
        return;

    // The nominal frame interval: measured time would make the meter jump after a stalled frame.
    auto* services = owner != nullptr ? owner->getProcessorInterface() : processor;
    auto* globalInfo = services != nullptr ? services->getGlobalInfo() : nullptr;
    const float dt = (float) ((globalInfo != nullptr ? globalInfo->getFrameIntervalMs() : 1000.0 / 60.0) / 1000.0);

    updateSide ({ leftLevelDb, leftPeakDb, leftSmoothed, leftClipAlpha, leftClipTimer, leftValueNames }, dt);
    updateSide ({ rightLevelDb, rightPeakDb, rightSmoothed, rightClipAlpha, rightClipTimer, rightValueNames }, dt);
}

void ZARLevelMeterSource::updateSide (Side side, float dt)
{
    const float v = readLargest (side.names);

    if (v >= clipThreshold)
    {
        side.clipAlpha = 1.0f;
        // Restarts the fade. At 60 frames a second the next frame without a clip gets alpha 0.983,
        // the one after it 0.967.
        side.clipTimer = dt;
        side.levelDb = side.peakDb = ceilingDb;
        needsRepaint = true;
        return;
    }

    if (side.clipTimer < 1.0f)
    {
        side.clipAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - side.clipTimer);
        side.clipTimer += dt;
        needsRepaint = true;
    }

    // A value of 0.5 after silence smooths to 0.25, a target of about -12 dB, so a level at -60
    // moves to -36.
    side.smoothed = (v + side.smoothed) / 2.0f;
    float target = floorDb;
    if (side.smoothed > 0.0f)
        target = juce::jmax (20.0f * std::log10 (side.smoothed), floorDb);

    const float newLevel = juce::jlimit (floorDb, ceilingDb, ballistic (target, side.levelDb, levelReleaseDbPerSecond, dt));
    const float newPeak = juce::jlimit (floorDb, ceilingDb, ballistic (target, side.peakDb, peakReleaseDbPerSecond, dt));
    if (newLevel != side.levelDb || newPeak != side.peakDb)
    {
        side.levelDb = newLevel;
        side.peakDb = newPeak;
        needsRepaint = true;
    }
}

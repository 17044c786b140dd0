#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_core/juce_core.h>

class ZARComponent;
class ZARProcessorNodeBase;

// Meter ballistics for two sides over the peak values a node publishes: a fast level, a slower peak (both
// in dB) and a clip marker that fades over a second. Advances by the nominal frame interval; paints
// nothing. Message thread; the node's values are read lock-free.
class ZARLevelMeterSource : public ZARProcessorAccess
{
public:
    ZARLevelMeterSource (ZARProcessorInterface* processorInterface, ZARComponent* ownerComponent);

    void setValueNames (ZARProcessorNodeBase* sourceNode, const juce::String& leftName, const juce::String& rightName);
    // One frame; call once per delivered frame while showing.
    void update();
    // Back to silence; owners do this while hidden.
    void reset();

    // dB shown so far: halfway towards a rising target each frame; falling at most rateDbPerSecond * dt
    // and never past halfway.
    static float ballistic (float target, float shown, float rateDbPerSecond, float dt);

    float floorDb = -60.0f;
    float ceilingDb = 0.0f;
    float clipThreshold = 1.0f;
    float leftLevelDb = -60.0f, rightLevelDb = -60.0f;
    float leftPeakDb = -60.0f, rightPeakDb = -60.0f;
    float leftSmoothed = 0.0f, rightSmoothed = 0.0f;
    float leftClipAlpha = 0.0f, rightClipAlpha = 0.0f;
    float leftClipTimer = 1.0f, rightClipTimer = 1.0f; // seconds since the last clip; 1 or more: no fade
    juce::StringArray leftValueNames, rightValueNames;
    ZARProcessorNodeBase* node = nullptr; // not owned
    ZARComponent* owner = nullptr;        // not owned
    bool needsRepaint = true;

private:
    struct Side
    {
        float& levelDb;
        float& peakDb;
        float& smoothed;
        float& clipAlpha;
        float& clipTimer;
        const juce::StringArray& names;
    };

    float readLargest (const juce::StringArray& names) const;
    void updateSide (Side side, float dt);
};

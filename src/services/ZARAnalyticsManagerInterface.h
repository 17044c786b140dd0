#pragma once

class ZARAnalyticsManagerInterface
{
public:
    virtual ~ZARAnalyticsManagerInterface() = default;

    virtual void endNewSessionFunnel (int exitPoint) = 0;
    // Kinds 0..3 (2: a modulation created, 3: a depth modulation created); only a running session counts.
    virtual void incrementSessionCounter (int kind) = 0;
    virtual bool isNewSessionFunnelRunning() = 0;
    virtual void addAudioGeneratedTime (float seconds) = 0;
    // 5: a preset loaded by the user; 7: a sub-preset loaded.
    virtual void registerActivity (int kind) = 0;
};

#pragma once

class ZARAnalyticsManagerInterface
{
public:
    virtual ~ZARAnalyticsManagerInterface() = default;

    virtual void endNewSessionFunnel (int exitPoint) = 0;
    virtual bool isNewSessionFunnelRunning() = 0;
    virtual void addAudioGeneratedTime (float seconds) = 0;
    // 5: a preset loaded by the user; 7: a sub-preset loaded.
    virtual void registerActivity (int kind) = 0;
};

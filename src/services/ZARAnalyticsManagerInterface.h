#pragma once

class ZARAnalyticsManagerInterface
{
public:
    virtual ~ZARAnalyticsManagerInterface() = default;

    virtual void endNewSessionFunnel (int exitPoint) = 0;
    virtual bool isNewSessionFunnelRunning() = 0;
    virtual void addAudioGeneratedTime (float seconds) = 0;
};

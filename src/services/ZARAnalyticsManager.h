#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARProcessorAccess.h"
#include "services/ZARAnalyticsManagerInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class ZARAnalyticsManager : public ZARAnalyticsManagerInterface,
                            public ZARProcessorAccess,
                            public ZARMessageListener,
                            private juce::AudioProcessorParameter::Listener
{
public:
    explicit ZARAnalyticsManager (ZARProcessorInterface* processorInterface);
    ~ZARAnalyticsManager() override;

    void endNewSessionFunnel (int exitPoint) override;
    void incrementSessionCounter (int kind) override;
    bool isNewSessionFunnelRunning() override { return false; }
    void addAudioGeneratedTime (float seconds) override;
    void registerActivity (int kind) override;

    double getAudioGeneratedSeconds() const { return audioGeneratedSeconds.load(); }
    juce::NamedValueSet& getSessionProperties() { return sessionProperties; }

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool) override {}

    juce::NamedValueSet sessionProperties;
    std::atomic<double> audioGeneratedSeconds { 0.0 };
};

/*
 * Completes the processor on top of ZARProcessorManagers: it overrides the audio callbacks and
 * answers further service calls itself, some from atomics and some with empty or constant bodies.
 * The header keeps the short answers inline.
 */
#pragma once

#include "core/ZARProcessorManagers.h"

// Builds the graph and drives it from the host's audio callback.
class ZARProcessorBase : public ZARProcessorManagers
{
public:
    ZARProcessorBase();
    ~ZARProcessorBase() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void endStateChange() override {}
    void beginStateChange() override {}
    float getCpuLoad() override { return 0.0f; }
    void setProfilingEnabled (bool) override {}
    float getHostBpm() override { return hostBpm.load(); }
    bool hasPlayPositionJumped() override { return playPositionJumped.load(); }
    // Virtual, but the call made in the constructor reaches this version even when a derived class
    // overrides it.
    void checkForUpdates() override;
    void setOutputClipping (bool enabled) override { outputClippingEnabled = enabled; }
    void setMidiOutputEnabled (bool enabled) override { midiOutputEnabled = enabled; }

private:
    void assembleGraph();

    // Atomic, so that the setters and the audio callback may run on different threads without a
    // data race.
    std::atomic<bool> outputClippingEnabled { false };
    std::atomic<bool> midiOutputEnabled { false };
    std::atomic<bool> audioHasRun { false };
    // getHostBpm answers 120 until another tempo is stored here.
    std::atomic<float> hostBpm { 120.0f };
    juce::int64 lastBlockEndPosition = 0;
    std::atomic<bool> playPositionJumped { false };
};

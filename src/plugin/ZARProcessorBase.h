#pragma once

#include "plugin/ZARProcessorManagers.h"

#include <atomic>
#include <memory>

class ZARFunctionalFadeOut;
class ZARPrepareLog;
class ZARProcessingContext;
class ZARProcessorBusNames;
class ZARProcessorNodeBase;
class ZARProcessorProfiler;
class ZARProcessorTestAudio;

// Builds the graph and puts the block-processing frame around it: oversampling, the graph's internal
// block size, latency, bypass, host tempo and transport, MIDI timing, clipping and the output fade.
class ZARProcessorBase : public ZARProcessorManagers
{
public:
    ZARProcessorBase();
    ~ZARProcessorBase() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    void setNonRealtime (bool isNonRealtime) noexcept override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void endStateChange() override;
    void beginStateChange() override;
    float getCpuLoad() override;
    void setProfilingEnabled (bool enabled) override;
    float getHostBpm() override { return hostBpm.load(); }
    bool hasPlayPositionJumped() override { return playPositionJumped.load(); }
    void checkForUpdates() override;
    void setOutputClipping (bool enabled) override { outputClippingEnabled = enabled; }
    void setMidiOutputEnabled (bool enabled) override { midiOutputEnabled = enabled; }

    // Graph chunk length for an "InternalBlockSize" index: the table's size at 44.1 kHz scaled up to the
    // oversampled rate, never above the oversampled block. An index outside the table uses 256.
    static int computeInternalBlockSize (int index, double oversampledSampleRate, int oversampledBlockSize) noexcept;

    const ZARProcessingContext& getProcessingContext() const noexcept { return *context; }
    const ZARFunctionalFadeOut& getFade() const noexcept { return *fade; }
    ZARProcessorProfiler& getProfiler() noexcept { return *profiler; }

    // Longest wait of the message thread for a state change's fade-out.
    static constexpr int fadeOutWaitMs = 200;

private:
    void assembleGraph();

    // The whole prepare sequence; the host's call may allocate, the one a settings change asks for from
    // the audio thread reuses what the host's call allocated.
    void prepareFrame (double sampleRate, int maximumBlockSize, bool fromHost);
    void prepareGraph();
    // Loading thread, before a new oversampling is handed to the audio thread.
    void stageFullPrepare (int oversamplingStages);
    void reportLatency();
    void resetBypassRing() noexcept;

    void processorLayoutsChanged() override;
    // Which of the host buffer's channels feed the left and right work channels (-1: none), worked out
    // when the layout changes rather than walking the buses every block.
    void findInputSources() noexcept;
    void copyInputToWorkBuffer (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void followTempoScalar();
    void followPlayPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples);
    void followTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);
    void moveMidiIntoGraphTime (const juce::MidiBuffer& hostMidi, int oversampledLength);
    void moveMidiIntoHostTime (juce::MidiBuffer& hostMidi, int numSamples);
    void reportAudibleOutput (const juce::AudioBuffer<float>& buffer, int numSamples);
    void applyOutputFade (juce::AudioBuffer<float>& buffer, int numSamples);
    void delayBypassedChannel (float* channel, int ringChannel, int numSamples) noexcept;

    template <typename Function>
    void forEachPreparedNode (Function&& function);

    juce::WaitableEvent fadeOutFinishedEvent;
    std::unique_ptr<ZARProcessorTestAudio> testAudio;
    std::unique_ptr<ZARProcessorProfiler> profiler;
    std::unique_ptr<ZARFunctionalFadeOut> fade;
    std::unique_ptr<ZARProcessingContext> context;
    std::unique_ptr<ZARProcessorBusNames> busNames;
    std::unique_ptr<ZARPrepareLog> prepareLog;

    std::atomic<int> inputSources[2] { -1, -1 };
    std::atomic<bool> outputClippingEnabled { false };
    std::atomic<bool> midiOutputEnabled { false };
    std::atomic<bool> audioHasRun { false };
    std::atomic<float> hostBpm { 120.0f };
    juce::int64 lastBlockEndPosition = 0;
    std::atomic<bool> playPositionJumped { false };
    int lastPlayingState = 0;

    juce::AudioBuffer<float> bypassDelayBuffer { 2, 0 };
    int bypassDelaySamples = 0;
    int bypassWriteIndex = 0;
    int bypassBufferLength = 0;
    bool processedSinceBypass = false;
};

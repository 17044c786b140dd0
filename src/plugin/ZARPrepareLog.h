#pragma once

#include <juce_events/juce_events.h>

#include <array>

class ZARProcessorInterface;

// The INFO line written for every prepare. A prepare on the message thread writes it at once; one run
// on the audio thread (a re-prepare requested by the settings) only queues its numbers, and the message
// thread builds and writes the line, so the audio thread neither allocates nor logs.
class ZARPrepareLog : private juce::AsyncUpdater
{
public:
    struct Details
    {
        double sampleRate = 0.0;
        int blockSize = 0;
        int inputs = 0;
        int outputs = 0;
        int oversampling = 0;
        bool nonRealtime = false;
    };

    explicit ZARPrepareLog (ZARProcessorInterface* processorInterface);
    ~ZARPrepareLog() override;

    static juce::String format (const Details& details);

    void post (const Details& details);

private:
    void handleAsyncUpdate() override;
    void write (const Details& details);

    ZARProcessorInterface* processor;

    // One writer (the audio thread), one reader (the message thread); a burst beyond its size is dropped.
    std::array<Details, 8> queued;
    juce::AbstractFifo fifo { (int) std::tuple_size_v<decltype (queued)> };

    JUCE_DECLARE_NON_COPYABLE (ZARPrepareLog)
};

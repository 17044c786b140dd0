#pragma once

#include <juce_events/juce_events.h>

#include <array>

class ZARProcessorInterface;

// The INFO line written for every prepare. A prepare on the message thread writes it at once; one run
// on the audio thread (a re-prepare requested by the settings) only queues its numbers, and the message
// thread builds and writes the line, so the audio thread neither allocates nor logs.
class ZARPrepareLog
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
    ~ZARPrepareLog();

    static juce::String format (const Details& details);

    void post (const Details& details);

private:
    // The queued numbers and the message that drains them. A host may destroy an instance on its own
    // thread while the message thread is about to write its line: the message keeps this alive while it
    // is queued, and the owner lets go of the processor under the lock the writing holds.
    struct Queue : juce::CallbackMessage
    {
        void messageCallback() override;

        // One writer (the audio thread), one reader (the message thread); a burst beyond its size is dropped.
        std::array<Details, 8> queued;
        juce::AbstractFifo fifo { (int) std::tuple_size_v<decltype (queued)> };
        juce::Atomic<int> posted;
        juce::CriticalSection lock;
        ZARProcessorInterface* processor = nullptr;
    };

    static void write (ZARProcessorInterface* processor, const Details& details);

    juce::ReferenceCountedObjectPtr<Queue> queue { new Queue() };

    JUCE_DECLARE_NON_COPYABLE (ZARPrepareLog)
};

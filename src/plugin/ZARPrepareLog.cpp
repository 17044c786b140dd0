/*
 * Logs the details of a prepare, at once on the message thread and through a small queue from
 * other threads. There, post copies the numbers into the fifo and posts the queue as a message,
 * whose callback drains the fifo and writes the lines. The destructor clears the processor pointer
 * under the lock that the callback holds.
 */
#include "plugin/ZARPrepareLog.h"

#include "core/ZARLogMessage.h"
#include "core/ZARProcessorInterface.h"

namespace
{
constexpr int prepareInfoLevel = 2;
}

ZARPrepareLog::ZARPrepareLog (ZARProcessorInterface* processorInterface)
{
    queue->processor = processorInterface;
}

ZARPrepareLog::~ZARPrepareLog()
{
    // Waits for a line being written; a message still queued then finds no processor.
    const juce::ScopedLock lock (queue->lock);
    queue->processor = nullptr;
}

juce::String ZARPrepareLog::format (const Details& details)
{
    return "prepareToPlay: sampleRate=" + juce::String (details.sampleRate, 2)
           + " blockSize=" + juce::String (details.blockSize)
           + " inputs=" + juce::String (details.inputs)
           + " outputs=" + juce::String (details.outputs)
           + " oversampling=" + juce::String (details.oversampling)
           + " nonRealtime=" + juce::String (details.nonRealtime ? 1 : 0);
}

void ZARPrepareLog::post (const Details& details)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        write (queue->processor, details);
        return;
    }

    const auto scope = queue->fifo.write (1);
    // A full fifo gives a block size of 0 and the details are dropped. It keeps one slot free, so
    // eight slots hold seven entries.
    if (scope.blockSize1 > 0)
        queue->queued[(size_t) scope.startIndex1] = details;

    // One message in flight at a time, as juce::AsyncUpdater does it.
    if (queue->posted.compareAndSetBool (1, 0) && ! queue->post())
        queue->posted.set (0);
}

void ZARPrepareLog::Queue::messageCallback()
{
    // Cleared before draining, so details that arrive during the loop can post a new message.
    posted.set (0);
    const juce::ScopedLock hold (lock);

    while (fifo.getNumReady() > 0)
    {
        Details details;
        {
            // The inner scope frees the slot as soon as the details are copied, before the line is
            // written.
            const auto scope = fifo.read (1);
            details = queued[(size_t) scope.startIndex1];
        }
        write (processor, details);
    }
}

void ZARPrepareLog::write (ZARProcessorInterface* processor, const Details& details)
{
    // Null after the owner is destroyed; queued details are then drained without a line.
    if (processor != nullptr)
        processor->log().setLevel (prepareInfoLevel).appendText (format (details));
}

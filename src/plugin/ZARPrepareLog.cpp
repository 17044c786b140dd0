#include "plugin/ZARPrepareLog.h"

#include "core/ZARLogMessage.h"
#include "core/ZARProcessorInterface.h"

namespace
{
constexpr int infoLevel = 2;
}

ZARPrepareLog::ZARPrepareLog (ZARProcessorInterface* processorInterface)
    : processor (processorInterface)
{
}

ZARPrepareLog::~ZARPrepareLog()
{
    cancelPendingUpdate();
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
        write (details);
        return;
    }

    const auto scope = fifo.write (1);
    if (scope.blockSize1 > 0)
        queued[(size_t) scope.startIndex1] = details;
    triggerAsyncUpdate();
}

void ZARPrepareLog::handleAsyncUpdate()
{
    while (fifo.getNumReady() > 0)
    {
        Details details;
        {
            const auto scope = fifo.read (1);
            details = queued[(size_t) scope.startIndex1];
        }
        write (details);
    }
}

void ZARPrepareLog::write (const Details& details)
{
    if (processor != nullptr)
        processor->log().setLevel (infoLevel).appendText (format (details));
}

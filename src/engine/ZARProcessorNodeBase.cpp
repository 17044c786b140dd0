#include "engine/ZARProcessorNodeBase.h"

ZARProcessorNodeBase::ZARProcessorNodeBase (ZARProcessorInterface* processorInterface, const BusesProperties& buses)
    : juce::AudioProcessor (buses),
      ZARProcessorAccess (processorInterface),
      state ("Node")
{
}

void ZARProcessorNodeBase::playStateChanged (int isPlaying)
{
    if (isPlaying == 0)
        stopReset = true;
    else
        startReset = true;
}

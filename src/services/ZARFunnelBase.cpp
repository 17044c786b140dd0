/*
 * Starts a funnel off with a fresh random UUID as its id.
 */
#include "services/ZARFunnelBase.h"

ZARFunnelBase::ZARFunnelBase (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , funnelId (juce::Uuid().toString())
{
}

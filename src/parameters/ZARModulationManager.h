#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARProcessorAccess.h"

// Modulation assignments of the parameters, kept on the effect node's state tree.
class ZARModulationManager : public ZARProcessorAccess,
                             public ZARMessageListener
{
public:
    explicit ZARModulationManager (ZARProcessorInterface* processorInterface);
    ~ZARModulationManager() override;
};

/*
 * Subscribes the modulation manager to the message that a preset load has finished, and journals
 * its construction and destruction.
 */
#include "parameters/ZARModulationManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"

ZARModulationManager::ZARModulationManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface),
      ZARMessageListener (processorInterface)
{
    if (auto* bus = processor->getMessageManager())
    {
        // The name goes both to the bus and to addListenedMessage(), so a further message needs
        // both calls. Without a bus neither is made.
        bus->addListener ("PRESET_LOAD_FINISHED", this);
        addListenedMessage ("PRESET_LOAD_FINISHED");
    }
    ZARLifecycleJournal::record ("+ZARModulationManager");
}

ZARModulationManager::~ZARModulationManager()
{
    ZARLifecycleJournal::record ("-ZARModulationManager");
}

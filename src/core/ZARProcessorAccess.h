#pragma once

class ZARProcessorInterface;

// Gives its holder the instance's service locator; neither owns nor checks it.
class ZARProcessorAccess
{
public:
    explicit ZARProcessorAccess (ZARProcessorInterface* processorInterface)
        : processor (processorInterface) {}

    ZARProcessorInterface* getProcessorInterface() const { return processor; }

protected:
    ZARProcessorInterface* processor = nullptr;
};

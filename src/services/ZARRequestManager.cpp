#include "services/ZARRequestManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARThreadPoolManagerInterface.h"

ZARRequestManager::ZARRequestManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    ZARLifecycleJournal::record ("+ZARRequestManager");
}

ZARRequestManager::~ZARRequestManager()
{
    ZARLifecycleJournal::record ("-ZARRequestManager");
}

std::shared_ptr<ZARRequestBase> ZARRequestManager::addRequest (std::shared_ptr<ZARRequestBase> request)
{
    if (request == nullptr)
        return nullptr;

    const juce::ScopedLock scope (requestLock);
    requests.erase (std::remove_if (requests.begin(), requests.end(), [] (const auto& r)
                                    { return r.expired(); }),
                    requests.end());
    for (const auto& queued : requests)
        if (auto live = queued.lock(); live != nullptr && live->getDataString() == request->getDataString())
            return live;
    requests.push_back (request);
    request->onAddedToQueue();

    if (auto* pools = processor->getThreadPoolManager())
        pools->addJob (request, {}, {});
    return request;
}

#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARThreadPoolManagerInterface.h"

#include <array>
#include <vector>

class ZARThreadPoolManager : public ZARThreadPoolManagerInterface,
                             public ZARProcessorAccess
{
public:
    explicit ZARThreadPoolManager (ZARProcessorInterface* processorInterface);
    ~ZARThreadPoolManager() override;

    void addJob (std::shared_ptr<ZARThreadPoolJobBase> job, const juce::String& startMessage, const juce::String& finishMessage) override;
    void removeAllJobs() override;

    static constexpr int stopTimeoutMs = 5500;

private:
    juce::ThreadPool& getPool (ZARThreadPoolType type);
    void forgetFinishedJobs();

    juce::CriticalSection lock;
    // Before the pools, so they are destroyed first: their threads finish the jobs these keep alive.
    std::vector<std::shared_ptr<ZARThreadPoolJobBase>> heldJobs;
    std::array<std::unique_ptr<juce::ThreadPool>, (size_t) ZARThreadPoolType::numTypes> pools;
};

#pragma once

#include "services/ZARThreadPoolJobBase.h"

#include <memory>

class ZARThreadPoolManagerInterface
{
public:
    virtual ~ZARThreadPoolManagerInterface() = default;

    virtual void addJob (std::shared_ptr<ZARThreadPoolJobBase> job, const juce::String& startMessage, const juce::String& finishMessage) = 0;
    virtual void removeAllJobs() = 0;
};

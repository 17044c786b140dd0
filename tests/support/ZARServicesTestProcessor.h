#pragma once

#include "core/ZARLogger.h"
#include "support/ZARStubProcessor.h"

// A stub locator with a real logger, so request log lines reach the log file, and pluggable request, pool
// and issue managers.
class ZARServicesTestProcessor : public ZARStubProcessor
{
public:
    ZARRequestManagerInterface* getRequestManager() override { return requestManager; }
    ZARThreadPoolManagerInterface* getThreadPoolManager() override { return threadPoolManager; }
    ZARActionableIssueManagerInterface* getActionableIssueManager() override { return issueManager; }
    ZARLogger* getLogger() override { return &logger; }
    ZARLogMessage log() override { return ZARLogMessage (&logger); }

    ZARRequestManagerInterface* requestManager = nullptr;
    ZARThreadPoolManagerInterface* threadPoolManager = nullptr;
    ZARActionableIssueManagerInterface* issueManager = nullptr;
    ZARLogger logger { this };
};

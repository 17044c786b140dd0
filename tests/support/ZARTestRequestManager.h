/*
 * Answers request-manager calls without doing the work: a request comes straight back, and the
 * network state is read from flags the test sets.
 */
#pragma once

#include "services/ZARRequestManagerInterface.h"

#include <atomic>

// Poses a connectivity state and counts the reports it receives; queues nothing.
class ZARTestRequestManager : public ZARRequestManagerInterface
{
public:
    std::shared_ptr<ZARRequestBase> addRequest (std::shared_ptr<ZARRequestBase> request) override { return request; }
    void resumeHeldRequests() override {}
    bool isNetworkConnected() override { return connected; }
    bool isNetworkStateKnown() override { return known; }
    void updateNetworkState (ZARRequestBase&, const ZARRequestResponse&) override { ++reports; }

    // Atomic, so a test can set and read these while other threads call in.
    std::atomic<bool> known { false }, connected { false };
    std::atomic<int> reports { 0 };
};

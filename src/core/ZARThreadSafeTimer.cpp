#include "core/ZARThreadSafeTimer.h"

#include <atomic>

class ZARThreadSafeTimer::Relay : public juce::Timer
{
public:
    explicit Relay (ZARThreadSafeTimer& ownerToCall)
        : owner (ownerToCall) {}

    ~Relay() override { juce::Timer::stopTimer(); }

    void timerCallback() override
    {
        const juce::ScopedLock scope (callbackLock);
        if (armed.load())
            owner.timerCallback();
    }

    void arm (int intervalMs)
    {
        armed = true;
        startTimer (intervalMs);
    }

    // A callback the framework has already picked finds the relay disarmed and returns.
    void disarm()
    {
        armed = false;
        juce::Timer::stopTimer();
    }

    void waitForCallback()
    {
        const juce::ScopedLock scope (callbackLock);
    }

    bool isArmed() const { return armed.load() && isTimerRunning(); }

private:
    ZARThreadSafeTimer& owner;
    juce::CriticalSection callbackLock;
    std::atomic<bool> armed { false };
};

ZARThreadSafeTimer::ZARThreadSafeTimer()
    : relay (std::make_unique<Relay> (*this)) {}

ZARThreadSafeTimer::~ZARThreadSafeTimer()
{
    stopTimerAndWait();

    // The framework may still hold the relay for a callback it has picked: off the message thread,
    // let the message thread delete it, after anything already queued there.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        return;

    std::shared_ptr<Relay> handedOver (relay.release());
    juce::MessageManager::callAsync ([handedOver] {});
}

void ZARThreadSafeTimer::startTimer (int intervalMs)
{
    relay->arm (intervalMs);
}

void ZARThreadSafeTimer::stopTimer()
{
    relay->disarm();
}

void ZARThreadSafeTimer::stopTimerAndWait()
{
    relay->disarm();
    relay->waitForCallback();
}

bool ZARThreadSafeTimer::isTimerRunning() const
{
    return relay->isArmed();
}

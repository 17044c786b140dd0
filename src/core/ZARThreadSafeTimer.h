#pragma once

#include <juce_events/juce_events.h>

#include <memory>

// A timer whose owner may live and die on any thread. A juce::Timer calls back on the message thread
// and gives no way to wait for a callback in flight, so an object deleted on a host's worker thread
// could be called while (or after) it goes. Here no callback starts after stopTimer, stopTimerAndWait
// also waits for one that runs, and the framework timer itself is deleted on the message thread.
class ZARThreadSafeTimer
{
public:
    ZARThreadSafeTimer();
    virtual ~ZARThreadSafeTimer();

    virtual void timerCallback() = 0;

    void startTimer (int intervalMs);
    void stopTimer();
    // Returns once no callback runs: call it first in a subclass's destructor, holding no lock that
    // the callback takes.
    void stopTimerAndWait();
    bool isTimerRunning() const;

private:
    class Relay;
    std::unique_ptr<Relay> relay;

    JUCE_DECLARE_NON_COPYABLE (ZARThreadSafeTimer)
};

/*
 * Runs parameters on two threads at once and checks that values stay in range and listener calls
 * are neither lost nor doubled. In the first test the message thread sets values and hears its
 * listeners before each set returns, while a render thread takes the change flag and advances the
 * ramp. In the second a host thread sets values and the message loop runs the posted deliveries.
 * Counters are compared after the threads are joined.
 */
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterTestRows.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

// Automation from the message thread while a render thread reads the parameters as the effect node does
// once per block. Meant to be run under ThreadSanitizer too: every shared field must be an atomic.
TEST (ZARParameterThreading, MessageThreadAutomationWhileTheRenderThreadReads)
{
    ZARParameter dryWet (ZARParameterTestRows::dryWet(), nullptr);
    ZARParameter frequency (ZARParameterTestRows::frequency(), nullptr);
    ZARParameter* parameters[] { &dryWet, &frequency };

    struct Control : ZARParameter::Listener
    {
        void parameterValueChanged (const juce::String&) override { ++heard; }
        int heard = 0;
    } control;

    for (auto* p : parameters)
    {
        // The ramp is as long as the block the render thread advances by, so one pass can finish
        // it.
        p->setRampLength (64);
        p->alignRamp();
        p->addListener (&control);
    }

    std::atomic<bool> stop { false };
    std::atomic<int> outOfRange { 0 };
    std::atomic<int> blocks { 0 };

    std::thread render ([&]
                        {
                            while (! stop.load())
                            {
                                for (auto* p : parameters)
                                {
                                    const auto& mapping = p->getCurrentMapping();
                                    // The exchange reads and clears the flag in one step, before
                                    // the value is read, so a set that lands in between raises it
                                    // again for the next pass.
                                    if (p->changed.exchange (false))
                                    {
                                        const auto n = p->getValue();
                                        // Written as a negated in-range test so that NaN, which
                                        // fails both comparisons, is counted too.
                                        if (! (n >= 0.0f && n <= 1.0f))
                                            ++outOfRange;
                                    }
                                    const auto plain = p->advanceSmoothing (64);
                                    if (! (plain >= mapping.range.start && plain <= mapping.range.end))
                                        ++outOfRange;
                                }
                                ++blocks;
                            } });

    constexpr int sets = 4000;
    for (int i = 0; i < sets; ++i)
    {
        const auto n = (float) (i % 101) / 100.0f;
        dryWet.setValue (n);
        frequency.setPlainValueNotifyingHost (20.0f + 19980.0f * n);
        if (i % 500 == 0)
            std::this_thread::yield();
    }

    // Let the render thread take the last values over before stopping it.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    // A pass may be half done when the last value is set, so four more counts guarantee full
    // passes after it; the deadline keeps a stalled thread from hanging the test.
    for (const auto start = blocks.load(); blocks.load() < start + 4 && juce::Time::getMillisecondCounter() < deadline;)
        std::this_thread::yield();
    stop = true;
    render.join();

    EXPECT_EQ (outOfRange.load(), 0);
    // No message loop has run here, so these 8000 calls were made inside the setters.
    EXPECT_EQ (control.heard, 2 * sets);
    // Advancing by zero samples reads the smoothed value where the render thread left it.
    EXPECT_FLOAT_EQ (dryWet.advanceSmoothing (0), 0.6f); // (3999 % 101) / 100
    EXPECT_NEAR (frequency.advanceSmoothing (0), 20.0f + 19980.0f * 0.6f, 0.05f);

    // The listener is declared after the parameters and so dies first; it has to be detached
    // before that.
    for (auto* p : parameters)
        p->removeListener (&control);
}

// Automation arriving from a host thread posts its deliveries; the message thread runs them while the
// host keeps setting values.
TEST (ZARParameterThreading, HostThreadAutomationIsDeliveredOnTheMessageThread)
{
    ZARParameter dryWet (ZARParameterTestRows::dryWet(), nullptr);

    struct Control : ZARParameter::Listener
    {
        explicit Control (ZARParameter& p)
            : parameter (p) {}
        void parameterValueChanged (const juce::String&) override
        {
            ++heard;
            // Reads the parameter at delivery time, so an early delivery may already see a later
            // value.
            lastSeen = parameter.getValue();
        }
        ZARParameter& parameter;
        int heard = 0;
        float lastSeen = -1.0f;
    } control (dryWet);
    dryWet.addListener (&control);

    constexpr int sets = 500;
    std::atomic<bool> done { false };
    std::thread host ([&]
                      {
                          for (int i = 1; i <= sets; ++i)
                              dryWet.setValue ((float) i / (float) sets);
                          done = true; });

    while (! done.load())
        MessageLoop::runFor (1);
    // Joined before the assertion, which can return early, because destroying a joinable thread
    // terminates the program.
    host.join();
    // Runs the deliveries still queued when the loop above saw the flag.
    ASSERT_TRUE (MessageLoop::runPostedMessages());

    EXPECT_EQ (control.heard, sets);
    EXPECT_EQ (control.lastSeen, 1.0f);
    dryWet.removeListener (&control);
}

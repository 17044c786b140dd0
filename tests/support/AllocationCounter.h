#pragma once

/** Counts heap allocations made on the current thread while armed, through a
    global operator new override (only one may exist in the test executable).

        ScopedAllocationCounter counter;
        block.process (...);
        EXPECT_EQ (counter.count(), 0);
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    /** Allocations on this thread since this counter was created. */
    long count() const noexcept;

private:
    long startCount;
    bool wasArmed;
};

#pragma once

/** Counts the calls the current thread makes to mmap and munmap while armed, through definitions in the
    test executables that stand in for the C library's (the library's own allocator maps through other
    entry points and is not counted). Each call takes the process's lock on its address space, which a
    thread that maps and pre-faults memory holds for milliseconds. Counts nothing under AddressSanitizer
    or ThreadSanitizer, which intercept these calls themselves.

        ScopedMappingCounter counter;
        processor.processBlock (...);
        EXPECT_EQ (counter.count(), 0);
*/
class ScopedMappingCounter
{
public:
    ScopedMappingCounter() noexcept;
    ~ScopedMappingCounter();

    ScopedMappingCounter (const ScopedMappingCounter&) = delete;
    ScopedMappingCounter& operator= (const ScopedMappingCounter&) = delete;

    /** Calls on this thread since this counter was created. */
    long count() const noexcept;

private:
    long startCount;
    bool wasArmed;
};

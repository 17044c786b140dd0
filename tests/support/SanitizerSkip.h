#pragma once

#include <gtest/gtest.h>

// The sanitizers a sanitizer build compiles the tests with, or none.
#if defined(VELOXEN_TEST_SANITIZER)
inline constexpr const char* testSanitizer = VELOXEN_TEST_SANITIZER;
#else
inline constexpr const char* testSanitizer = nullptr;
#endif

// What gets in the way, for the reasons more than one test gives.
namespace SanitizerSkipReason
{
inline constexpr const char* pageFaults = "its shadow memory faults pages in beside the ones counted";
inline constexpr const char* deliberateCrash = "the sanitizer takes the deliberate crash before the crash reporter can";
} // namespace SanitizerSkipReason

// Skips a test that cannot run under a sanitizer, naming it and the reason. Keep such tests few: most
// of what a sanitizer gets in the way of can still be checked by a part of the test before this.
#define SKIP_UNDER_SANITIZER(reason) \
    if (testSanitizer == nullptr)    \
    {                                \
    }                                \
    else                             \
        GTEST_SKIP() << testSanitizer << ": " << reason

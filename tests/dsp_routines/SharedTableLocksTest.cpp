/*
 * Checks that the locks for the shared tables are created when their module is loaded and deleted
 * when it is unloaded. A separately built module goes through dlopen and dlclose while an
 * environment variable names a trace file, and the lines written there are compared with the
 * expected order. A second test looks at the locks linked into the test program itself.
 */
#include "dsp_routines/SharedTableLocks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A file that cannot be opened gives an empty list, so a missing trace shows as a mismatch.
std::vector<std::string> linesOf (const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in (file);
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    return lines;
}

const std::vector<std::string> tables { "sinc", "svfNoise", "ladderNoise", "cosine", "blepResidual" };
} // namespace

// The start-up unit built alone with its recording switched on: loading it creates the five
// locks in table order, unloading runs their clean-ups in reverse.
TEST (SharedTableLocks, LoadCreatesTheLocksInOrderAndUnloadDeletesThemInReverse)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer defers a module's atexit handlers to process exit, after the module is gone.
    GTEST_SKIP() << "exit handlers do not run at unload under ThreadSanitizer";
#endif

    const auto trace = std::filesystem::temp_directory_path() / ("veloxen-lock-trace-" + std::to_string (::getpid()) + ".txt");
    std::filesystem::remove (trace);
    // Set before dlopen, because the module's start-up code runs inside that call.
    ASSERT_EQ (::setenv ("VELOXEN_SHARED_TABLE_LOCK_TRACE", trace.c_str(), 1), 0);

    // Grows over the cycles because the trace is appended to: three rounds of five creations and
    // five deletions end at 30 lines.
    std::vector<std::string> expected;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        void* module = dlopen (VELOXEN_SHARED_TABLE_LOCK_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (module, nullptr) << dlerror();
        for (const auto& table : tables)
            expected.push_back ("create " + table);
        EXPECT_EQ (linesOf (trace), expected) << "after load " << cycle;

        ASSERT_EQ (dlclose (module), 0);
        // RTLD_NOLOAD gives a handle only for a module that is still resident.
        EXPECT_EQ (dlopen (VELOXEN_SHARED_TABLE_LOCK_PROBE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "really unloaded";
        for (auto table = tables.rbegin(); table != tables.rend(); ++table)
            expected.push_back ("destroy " + *table);
        EXPECT_EQ (linesOf (trace), expected) << "after unload " << cycle;
    }

    ::unsetenv ("VELOXEN_SHARED_TABLE_LOCK_TRACE");
    std::filesystem::remove (trace);
}

TEST (SharedTableLocks, ThisProgramsCopyRanAtStartUpWithoutRecording)
{
    for (int id = 0; id < sharedTableCount; ++id)
        EXPECT_NE (sharedTableSlot ((SharedTableId) id).lock, nullptr);
}

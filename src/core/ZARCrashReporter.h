#pragma once

#include <csignal>

// Writes a report of a fatal signal into the log file, then hands the signal on to whoever handled it
// before us and finally to the default action, so the process still dies as it would have.
// Installed while at least one logger has crash reports switched on; removed when the last one lets
// go, so no handler points into this library once a host can unload it.
class ZARCrashReporter
{
public:
    static void acquire();
    static void release();
    static bool isInstalled();

    // Formats and appends the report; async-signal-safe apart from symbol demangling.
    static void writeCrashReport (const siginfo_t* info);

private:
    static void handleSignal (int signalNumber, siginfo_t* info, void* context);
    static void passOn (int signalNumber, siginfo_t* info, void* context);
};

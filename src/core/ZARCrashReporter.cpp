#include "core/ZARCrashReporter.h"

#include "core/ZARLogText.h"
#include "core/ZARLogger.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace
{
constexpr int crashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
constexpr int numCrashSignals = (int) (sizeof (crashSignals) / sizeof (crashSignals[0]));
constexpr int maxFrames = 128;
constexpr size_t maxSymbolLength = 255;
constexpr size_t maxModuleLength = 32;
constexpr size_t altStackBytes = 64 * 1024;

std::mutex installLock;
int installCount = 0;
struct sigaction previousActions[numCrashSignals];
std::atomic<bool> reporting { false };

// Prepared at installation, so the handler neither builds paths nor asks for the time zone.
char logPath[4096];
int spareLogFd = -1;
long utcOffsetSeconds = 0;

// The report is built in static storage: the handler may run on a small alternate stack.
char rawStorage[64 * 1024];
char blockStorage[96 * 1024];
char demangleStorage[4096];

const char* signalName (int signalNumber)
{
    switch (signalNumber)
    {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return nullptr;
    }
}

int indexOfSignal (int signalNumber)
{
    for (int i = 0; i < numCrashSignals; ++i)
        if (crashSignals[i] == signalNumber)
            return i;
    return -1;
}

int64_t nowMillis()
{
    timespec now {};
    clock_gettime (CLOCK_REALTIME, &now);
    return (int64_t) now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// "1 May 2024 9:03:07am", as juce::Time::toString (true, true, true, false) writes local time.
void appendLocalTime (ZARLogText::FixedText& text, int64_t millis)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const auto t = ZARLogText::civilTimeFromMillis (millis + (int64_t) utcOffsetSeconds * 1000);
    text.appendNumber ((uint64_t) t.day);
    text.append (" ");
    text.append (months[t.month - 1]);
    text.append (" ");
    text.appendNumber ((uint64_t) t.year);
    text.append (" ");
    text.appendNumber ((uint64_t) (t.hour % 12 == 0 ? 12 : t.hour % 12));
    text.append (":");
    text.appendNumber ((uint64_t) t.minute, 10, 2);
    text.append (":");
    text.appendNumber ((uint64_t) t.second, 10, 2);
    text.append (t.hour >= 12 ? "pm" : "am");
}

void writeAll (int fd, std::string_view text)
{
    while (! text.empty())
    {
        const auto written = ::write (fd, text.data(), text.size());
        if (written <= 0)
            return;
        text.remove_prefix ((size_t) written);
    }
}

// Formats raw report text as one run of prefixed ERROR lines without instance id and writes it.
void writeLines (int fd, std::string_view raw)
{
    ZARLogText::FixedText block (blockStorage, sizeof (blockStorage));
    char prefixStorage[48];
    ZARLogText::FixedText prefix (prefixStorage, sizeof (prefixStorage));
    prefix.append ("[");
    ZARLogText::appendTimestamp (prefix, nowMillis());
    prefix.append ("][ERROR]");
    ZARLogText::appendBlock (block, prefix.view(), raw);
    block.append ("\n");
    writeAll (fd, block.view());
}

std::string_view baseName (const char* path)
{
    std::string_view name (path != nullptr ? path : "");
    const auto slash = name.rfind ('/');
    if (slash != std::string_view::npos)
        name.remove_prefix (slash + 1);
    return name.substr (0, maxModuleLength);
}

std::string_view demangled (const char* symbol)
{
    std::string_view name (symbol);
    if (name.size() > 2 && name[0] == '_' && name[1] == 'Z')
    {
        // libstdc++ offers no allocation-free demangler; a crash inside the allocator itself is the one
        // case this can make worse.
        size_t length = sizeof (demangleStorage);
        int status = 0;
        auto* result = abi::__cxa_demangle (symbol, demangleStorage, &length, &status);
        if (status == 0 && result == demangleStorage)
            name = result;
    }
    return name.substr (0, maxSymbolLength);
}

void appendFrames (ZARLogText::FixedText& raw)
{
    void* frames[maxFrames];
    const int numFrames = backtrace (frames, maxFrames);

    for (int i = 0; i < numFrames; ++i)
    {
        Dl_info symbol {};
        if (dladdr (frames[i], &symbol) == 0 || symbol.dli_sname == nullptr)
            continue;

        raw.appendNumber ((uint64_t) i);
        raw.append (": ");
        if (symbol.dli_fname != nullptr)
        {
            raw.append (baseName (symbol.dli_fname));
            raw.append (": ");
        }
        raw.append (demangled (symbol.dli_sname));
        raw.append (" + 0x");
        raw.appendNumber ((uint64_t) ((const char*) frames[i] - (const char*) symbol.dli_saddr), 16);
        raw.append ("\r\n");
    }
    raw.append ("\n");
}

// A crash while another thread appends waits for that append, but never forever: a thread that died
// holding the lock would otherwise hang the host instead of letting it end.
bool enterLogLockWithin (int milliseconds)
{
    auto& lock = ZARLogger::getLogFileLock();
    for (int waited = 0; waited < milliseconds; ++waited)
    {
        if (lock.tryEnter())
            return true;
        const timespec oneMillisecond { 0, 1000000 };
        nanosleep (&oneMillisecond, nullptr);
    }
    return false;
}
} // namespace

void ZARCrashReporter::writeCrashReport (const siginfo_t* info)
{
    const bool locked = enterLogLockWithin (2000);

    int fd = ::open (logPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    const bool ownFd = fd >= 0;
    if (! ownFd)
        fd = spareLogFd;

    if (fd >= 0)
    {
        ZARLogText::FixedText raw (rawStorage, sizeof (rawStorage));
        const std::string_view rule = "=============================================================";
        raw.append (rule);
        raw.append ("\n====================       CRASH        =====================\n");
        raw.append (rule);
        raw.append ("\nTime: ");
        appendLocalTime (raw, nowMillis());
        raw.append ("\n");

        if (info == nullptr)
        {
            raw.append ("Exception: unknown (siginfo_t was null)\n");
        }
        else if (const auto* name = signalName (info->si_signo))
        {
            raw.append ("Exception: ");
            raw.append (name);
            raw.append (" (signal ");
            raw.appendNumber ((uint64_t) info->si_signo);
            raw.append (")\n");
        }
        else
        {
            raw.append ("Exception: UNKNOWN (signal ");
            raw.appendNumber ((uint64_t) info->si_signo);
            raw.append (")\n");
        }

        // What is known so far goes out before symbolisation, which is the riskiest step.
        writeLines (fd, raw.view());

        raw.clear();
        appendFrames (raw);
        raw.append (rule);
        writeLines (fd, raw.view());

        if (ownFd)
            ::close (fd);
    }

    if (locked)
        ZARLogger::getLogFileLock().exit();
}

void ZARCrashReporter::handleSignal (int signalNumber, siginfo_t* info, void* context)
{
    // Only the first crashing thread reports; a second fault while reporting goes straight on.
    if (! reporting.exchange (true))
        writeCrashReport (info);

    passOn (signalNumber, info, context);
}

void ZARCrashReporter::passOn (int signalNumber, siginfo_t* info, void* context)
{
    const int index = indexOfSignal (signalNumber);
    if (index >= 0)
    {
        const auto& previous = previousActions[index];
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
            previous.sa_sigaction (signalNumber, info, context);
        else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr)
            previous.sa_handler (signalNumber);
    }

    // The earlier handler returned, so nobody else ends the process: the default action does, once this
    // handler returns and the signal is unblocked.
    struct sigaction defaultAction
    {
    };
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset (&defaultAction.sa_mask);
    sigaction (signalNumber, &defaultAction, nullptr);
    raise (signalNumber);
}

void ZARCrashReporter::acquire()
{
    const std::lock_guard<std::mutex> scope (installLock);
    if (installCount++ > 0)
        return;

    const auto path = ZARLogger::getLogFile().getFullPathName().toStdString();
    std::strncpy (logPath, path.c_str(), sizeof (logPath) - 1);
    logPath[sizeof (logPath) - 1] = '\0';
    spareLogFd = ::open (logPath, O_WRONLY | O_APPEND | O_CLOEXEC);

    const auto now = std::time (nullptr);
    std::tm local {};
    localtime_r (&now, &local);
    utcOffsetSeconds = local.tm_gmtoff;

    // backtrace loads its unwinder on first use; do that here rather than inside the handler.
    void* warmUp[2];
    backtrace (warmUp, 2);

    // The alternate stack is never freed: a thread may keep it registered after this library is gone.
    static char* const alternateStack = new char[altStackBytes];
    stack_t current {};
    if (sigaltstack (nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0)
    {
        stack_t ours {};
        ours.ss_sp = alternateStack;
        ours.ss_size = altStackBytes;
        sigaltstack (&ours, nullptr);
    }

    struct sigaction action
    {
    };
    action.sa_sigaction = &ZARCrashReporter::handleSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset (&action.sa_mask);
    for (int i = 0; i < numCrashSignals; ++i)
        sigaction (crashSignals[i], &action, &previousActions[i]);
}

void ZARCrashReporter::release()
{
    const std::lock_guard<std::mutex> scope (installLock);
    if (installCount == 0 || --installCount > 0)
        return;

    // A handler installed after ours stays: it may chain to ours, and dropping it would break the host.
    for (int i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current
        {
        };
        if (sigaction (crashSignals[i], nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0
            && current.sa_sigaction == &ZARCrashReporter::handleSignal)
            sigaction (crashSignals[i], &previousActions[i], nullptr);
    }

    if (spareLogFd >= 0)
    {
        ::close (spareLogFd);
        spareLogFd = -1;
    }
}

bool ZARCrashReporter::isInstalled()
{
    const std::lock_guard<std::mutex> scope (installLock);
    return installCount > 0;
}

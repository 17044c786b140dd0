/*
 * Decides whether an installer on disk has the expected SHA-256 and keeps a good result in a small
 * record beside it, so that a later check need not read the whole file again. check asks
 * isRemembered first; failing that, it drops the record, hashes the file with sha256Of and stores
 * a match with remember. Hashing reads through StoppableFileInput, so a stop request ends it
 * between two large reads.
 */
#include "services/ZARInstallerCheck.h"

#include "core/ZARRegularFile.h"
#include "services/ZARThreadPoolJobBase.h"

#include <juce_cryptography/juce_cryptography.h>
#include <nlohmann/json.hpp>

namespace
{
// The record is a few dozen bytes; anything larger is not ours.
constexpr size_t maxRecordBytes = 1024;

// The framework's hash asks for 64 bytes at a time: served from one large read, with a look at the stop
// flag before each. After a stop it reads as ended, and the caller throws the hash away.
class StoppableFileInput : public juce::InputStream
{
public:
    explicit StoppableFileInput (const juce::File& file)
        : source (file)
    {
    }

    bool openedOk() const { return source.openedOk(); }
    bool wasStopped() const { return stopped; }
    bool failed() const { return readFailed; }

    // Copies from the buffer and refills it as needed: asked for 64 bytes with 40 left, it gives
    // those 40, refills and adds 24. Fewer bytes than asked for means the source ended, failed or
    // was stopped.
    int read (void* destination, int bytes) override
    {
        auto* out = static_cast<char*> (destination);
        int given = 0;
        while (given < bytes)
        {
            if (next == filled && ! refill())
                break;
            const auto count = juce::jmin (bytes - given, filled - next);
            std::memcpy (out + given, buffer.getData() + next, (size_t) count);
            next += count;
            given += count;
            position += count;
        }
        return given;
    }

    // Bytes still in the buffer keep the stream from counting as exhausted, even when the file
    // itself has been read to its end.
    bool isExhausted() override { return next == filled && (stopped || readFailed || source.isExhausted()); }
    juce::int64 getTotalLength() override { return source.getTotalLength(); }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64) override { return false; }

private:
    bool refill()
    {
        // Reset first, so that after a refusal next equals filled and read ends. A stop or a
        // failure sticks: later calls return here without touching the file.
        next = filled = 0;
        if (stopped || readFailed || source.isExhausted())
            return false;
        if (ZARThreadPoolJobBase::isStopRequestedOnThisThread())
        {
            stopped = true;
            return false;
        }
        const auto got = source.read (buffer.getData(), ZARInstallerCheck::readBytes);
        // An error must not pass for the end of the file, or sha256Of would return the hash of
        // only a part of it.
        if (got < 0 || source.getStatus().failed())
        {
            readFailed = true;
            return false;
        }
        filled = got;
        return got > 0;
    }

    juce::FileInputStream source;
    juce::HeapBlock<char> buffer { (size_t) ZARInstallerCheck::readBytes };
    int next = 0, filled = 0;
    juce::int64 position = 0;
    bool stopped = false, readFailed = false;
};

// A cheap sign that a file is unchanged: equal size and equal modification time in milliseconds,
// without a look at the contents.
struct Identity
{
    juce::int64 size;
    juce::int64 modified;

    bool operator== (const Identity& other) const { return size == other.size && modified == other.modified; }
};

Identity identityOf (const juce::File& file)
{
    return { file.getSize(), file.getLastModificationTime().toMilliseconds() };
}

// Every doubt about the record gives false, which costs no more than a new hash.
bool isRemembered (const juce::File& installer, const juce::String& sha256)
{
    juce::MemoryBlock bytes;
    juce::String error;
    if (! ZARRegularFile::read (ZARInstallerCheck::getRecordFile (installer), maxRecordBytes, bytes, error))
        return false;

    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and fails the next test.
    const auto record = nlohmann::json::parse (static_cast<const char*> (bytes.getData()), static_cast<const char*> (bytes.getData()) + bytes.getSize(), nullptr, false);
    if (! record.is_object())
        return false;

    const auto size = record.find ("size");
    const auto modified = record.find ("modified");
    const auto checksum = record.find ("sha256");
    // The types are tested before the values are fetched, because fetching a value as the wrong
    // type would throw.
    if (size == record.end() || modified == record.end() || checksum == record.end()
        || ! size->is_number_integer() || ! modified->is_number_integer() || ! checksum->is_string())
        return false;

    return Identity { size->get<juce::int64>(), modified->get<juce::int64>() } == identityOf (installer)
           && checksum->get_ref<const std::string&>() == sha256.toStdString();
}

void remember (const juce::File& installer, const Identity& hashed, const juce::String& sha256)
{
    // A file that changed while it was read is not the one that was hashed.
    if (! (identityOf (installer) == hashed))
        return;

    const nlohmann::json record { { "size", hashed.size }, { "modified", hashed.modified }, { "sha256", sha256.toStdString() } };
    // Not remembered is only slower: a failed write is ignored.
    ZARInstallerCheck::getRecordFile (installer).replaceWithText (juce::String (record.dump()), false, false, nullptr);
}
} // namespace

// A stop and a failed read both return nothing; the stopped flag tells them apart.
std::optional<juce::String> ZARInstallerCheck::sha256Of (const juce::File& file, bool& stopped)
{
    stopped = false;
    StoppableFileInput in (file);
    if (! in.openedOk())
        return std::nullopt;

    // The constructor reads the stream to its end, so the flags of the input mean something only
    // after this line.
    const juce::SHA256 hash (in, -1);
    stopped = in.wasStopped();
    if (stopped || in.failed())
        return std::nullopt;
    return hash.toHexString();
}

ZARInstallerCheck::Result ZARInstallerCheck::check (const juce::File& installer, const juce::String& expectedSha256)
{
    if (! installer.existsAsFile())
        return Result::mismatch;

    if (isRemembered (installer, expectedSha256))
        return Result::verified;
    // The stale record goes before the hashing, so a stop or a mismatch leaves none behind.
    getRecordFile (installer).deleteFile();

    // Taken before the file is read; remember compares it with the state afterwards and writes no
    // record if the two differ.
    const auto hashed = identityOf (installer);
    bool stopped = false;
    const auto actual = sha256Of (installer, stopped);
    if (stopped)
        return Result::stopped;
    // The comparison heeds case and toHexString writes lower-case digits, so the expected text
    // must be lower case too. A file that could not be read has no hash, which differs from every
    // text.
    if (actual != expectedSha256)
        return Result::mismatch;

    remember (installer, hashed, expectedSha256);
    return Result::verified;
}

juce::File ZARInstallerCheck::getRecordFile (const juce::File& installer)
{
    // "setup.exe" gets the record "setup.exe.verified" in the same folder.
    return installer.getSiblingFile (installer.getFileName() + ".verified");
}

// Both files go together, so a record does not outlive the installer it speaks for.
void ZARInstallerCheck::remove (const juce::File& installer)
{
    installer.deleteFile();
    getRecordFile (installer).deleteFile();
}

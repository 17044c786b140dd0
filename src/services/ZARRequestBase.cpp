#include "services/ZARRequestBase.h"

#include "core/ZARFolders.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARRequestFailureLog.h"
#include "services/ZARRequestManagerInterface.h"

#include <map>
#include <random>

namespace
{
constexpr int traceLevel = 0, debugLevel = 1, infoLevel = 2, warnLevel = 3;
constexpr int prefixNameWidth = 22;

ZARRequestResponse networkFailure() { return { ZARRequestStatus::NetworkFailure, std::nullopt }; }
} // namespace

ZARRequestBase::ZARRequestBase (const juce::String& requestName, ZARProcessorInterface* processorInterface)
    : ZARThreadPoolJobBase (requestName)
    , ZARProcessorAccess (processorInterface)
    , name (requestName)
    , requestId (makeRequestId())
{
    headers.add ("User-Agent: Tarnwick Audio Client/" + juce::String (JucePlugin_Name) + "/" + juce::String (JucePlugin_VersionString));
    headers.add ("X-Request-ID: " + requestId);
}

ZARRequestBase::~ZARRequestBase() = default;

juce::String ZARRequestBase::makeRequestId()
{
    // One generator per thread: requests are made on several threads, and a shared one would race.
    thread_local std::mt19937_64 generator { std::random_device {}() };

    juce::uint8 bytes[16];
    for (int i = 0; i < 16; i += 8)
    {
        const auto value = generator();
        for (int b = 0; b < 8; ++b)
            bytes[i + b] = (juce::uint8) (value >> (8 * b));
    }
    bytes[6] = (juce::uint8) ((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = (juce::uint8) ((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return juce::Uuid (bytes).toDashedString().toLowerCase();
}

bool ZARRequestBase::isStopRequested()
{
    auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    return job != nullptr && job->shouldExit();
}

juce::ThreadPoolJob::JobStatus ZARRequestBase::runJob()
{
    perform();
    return jobHasFinished;
}

void ZARRequestBase::addRequestHeaders() {}
bool ZARRequestBase::shouldRetryAfterResponse (const ZARRequestResponse&) { return false; }
bool ZARRequestBase::onAddedToQueue() { return false; }
bool ZARRequestBase::isSilentRequest() { return false; }
ZARRequestResponse ZARRequestBase::performCustomRequest() { return {}; }

std::string ZARRequestBase::getDataString()
{
    const std::map<std::string, std::string> data { { "RequestID", requestId.toStdString() },
                                                    { "ThreadPoolType", std::to_string ((int) getPoolType()) } };
    std::string text;
    for (const auto& [key, value] : data)
        text += (text.empty() ? "" : "_") + key + "=" + value;
    return text;
}

juce::String ZARRequestBase::_getLogPrefix() const
{
    return "[" + name.paddedRight ('-', prefixNameWidth) + requestId.substring (0, 8) + "] ";
}

ZARRequestResponse ZARRequestBase::perform()
{
    processor->log().setLevel (debugLevel).appendText (_getLogPrefix() + "starting");
    state = 1;

    ZARRequestResponse result;
    const auto startTicks = juce::Time::getHighResolutionTicks();

    switch (requestType.value_or ((int) ZARRequestType::WebRequest))
    {
        case (int) ZARRequestType::WebRequest:
            result = _performWebRequest();
            break;
        case (int) ZARRequestType::DownloadToFile:
            result = _performDownload();
            break;
        case (int) ZARRequestType::Custom:
            result = performCustomRequest();
            break;
        default:
            break;
    }

    _logProcessingTime (startTicks);
    _handleResponse (result);
    processor->log().setLevel (debugLevel).appendText (_getLogPrefix() + "finished");
    return result;
}

void ZARRequestBase::_logProcessingTime (juce::int64 startTicks)
{
    const auto elapsedMs = 1000.0 * (double) (juce::Time::getHighResolutionTicks() - startTicks)
                           / (double) juce::Time::getHighResolutionTicksPerSecond();
    processor->log().setLevel (debugLevel).appendText (_getLogPrefix() + "processed in " + juce::String (elapsedMs, 1) + "ms");
}

juce::URL ZARRequestBase::_buildUrl() const
{
    juce::URL url (endpoint);
    if (postBody.isNotEmpty())
        url = url.withPOSTData (juce::MemoryBlock (postBody.toRawUTF8(), postBody.getNumBytesAsUTF8()));

    for (int i = 0; i < queryParameters.size(); ++i)
        url = url.withParameter (queryParameters.getAllKeys()[i], queryParameters.getAllValues()[i]);
    return url;
}

void ZARRequestBase::_logRetry (const ZARRequestResponse& result)
{
    juce::String text = _getLogPrefix() + "retrying after response status " + getRequestStatusName (result.status);
    if (result.httpCode.has_value())
        text << " code=" << *result.httpCode;
    processor->log().setLevel (warnLevel).appendText (text);
}

ZARRequestResponse ZARRequestBase::_performWebRequest()
{
    for (;;)
    {
        const auto result = _attemptWebExchange();
        if (result.hasCode200() || isStopRequested() || ! shouldRetryAfterResponse (result) || hasRetried)
            return result;

        _logRetry (result);
        hasRetried = true;
    }
}

ZARRequestResponse ZARRequestBase::_attemptWebExchange()
{
    addRequestHeaders();

    // No configured server: fail at once, without traffic.
    if (endpoint.isEmpty())
        return networkFailure();

    auto lines = headers;
    if (extraHeader.isNotEmpty())
        lines.add (extraHeader);
    if (contentType.isNotEmpty())
        lines.add ("Content-Type: " + contentType);

    // The command is set even for a GET: the framework would otherwise turn any request with a body into a POST.
    juce::WebInputStream stream (_buildUrl(), false);
    stream.withExtraHeaders (lines.joinIntoString ("\r\n"))
        .withConnectionTimeout (webTimeoutMs)
        .withNumRedirectsToFollow (maxWebRedirects)
        .withCustomRequestCommand (isPost ? "POST" : "GET");

    // Reading connects; the status code is known only afterwards.
    const auto body = stream.readEntireStreamAsString();
    const auto code = stream.getStatusCode();

    // An exchange that broke off (no answer, a cut body, too many redirects) has no trustworthy answer.
    if (stream.isError() || code <= 0)
        return networkFailure();

    return { code == 200 ? ZARRequestStatus::Success : ZARRequestStatus::BadStatus, code, body };
}

ZARRequestResponse ZARRequestBase::_performDownload()
{
    for (;;)
    {
        if (isStopRequested())
            return { ZARRequestStatus::EarlyTermination, std::nullopt };

        const auto folder = targetFile.getParentDirectory();
        if (! folder.isDirectory())
            folder.createDirectory();

        if (! ZARFolders::hasDiskAccess (targetFile))
            return { ZARRequestStatus::PermissionsFailure, std::nullopt };

        if (targetFile.existsAsFile())
            targetFile.deleteFile();

        // Removes the partial file on every path but the move into place.
        juce::TemporaryFile temporary (targetFile);
        const auto result = _downloadInto (temporary.getFile());

        if (result.hasCode200())
            return temporary.overwriteTargetFileWithTemporary() ? result : ZARRequestResponse { ZARRequestStatus::FileFailure, std::nullopt };

        if (result.status != ZARRequestStatus::BadStatus || ! shouldRetryAfterResponse (result) || hasRetried)
            return result;

        _logRetry (result);
        hasRetried = true;
    }
}

// One attempt: our own loop rather than the framework's download task, so that it has a connection
// time-out, an overall limit, and sees a stop request between reads. No header lines of ours are sent.
ZARRequestResponse ZARRequestBase::_downloadInto (const juce::File& temporaryFile)
{
    const auto fileFailure = ZARRequestResponse { ZARRequestStatus::FileFailure, std::nullopt };
    const auto stopped = ZARRequestResponse { ZARRequestStatus::EarlyTermination, std::nullopt };

    auto out = temporaryFile.createOutputStream();
    if (out == nullptr || ! out->openedOk())
        return fileFailure;

    if (endpoint.isEmpty())
        return networkFailure();

    juce::WebInputStream stream (_buildUrl(), false);
    stream.withConnectionTimeout (downloadLimits.connectionTimeoutMs)
        .withNumRedirectsToFollow (maxDownloadRedirects)
        .withCustomRequestCommand (isPost ? "POST" : "GET");

    const auto connected = stream.connect (nullptr);
    if (isStopRequested())
        return stopped;
    if (! connected)
        return networkFailure();

    const auto code = stream.getStatusCode();
    if (code != 200)
        return code > 0 ? ZARRequestResponse { ZARRequestStatus::BadStatus, code } : networkFailure();

    // A read returns once its buffer is full or the transfer ends; the framework's low-speed guard
    // (set with the connection time-out) ends a transfer that has stopped sending altogether.
    juce::HeapBlock<char> buffer (downloadBufferBytes);
    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    juce::int64 received = 0;

    while (! stream.isExhausted())
    {
        if (isStopRequested())
            return stopped;
        if (juce::Time::getMillisecondCounterHiRes() - startMs > downloadLimits.transferLimitMs)
            return networkFailure();

        const auto numRead = stream.read (buffer.get(), downloadBufferBytes);
        if (numRead <= 0)
            break;
        if (! out->write (buffer.get(), (size_t) numRead))
            return fileFailure;
        received += numRead;
    }

    if (isStopRequested())
        return stopped;

    const auto expected = stream.getTotalLength();
    if (stream.isError() || (expected >= 0 && received != expected))
        return networkFailure();

    out->flush();
    if (out->getStatus().failed())
        return fileFailure;
    out.reset();

    return { ZARRequestStatus::Success, 200 };
}

void ZARRequestBase::_handleResponse (ZARRequestResponse result)
{
    response = result;
    processor->log().setLevel (traceLevel).appendText (_getLogPrefix() + "completed with status " + getRequestStatusName (result.status) + "; dispatching callbacks");

    if (onSuccess && onFailure)
    {
        if (result.hasCode200())
            onSuccess (result);
        else
            onFailure (result);
    }

    state = 2;

    if (! result.hasCode200())
        _logFailure (result);

    if (! isStopRequested())
        if (auto* requests = processor->getRequestManager())
            requests->updateNetworkState (*this, result);
}

void ZARRequestBase::_logFailure (const ZARRequestResponse& result)
{
    // A failure on a network already known to be down says nothing new.
    auto* requests = processor->getRequestManager();
    const bool knownDown = requests != nullptr && requests->isNetworkStateKnown() && ! requests->isNetworkConnected();
    const bool unreachable = result.status == ZARRequestStatus::NetworkFailure || result.httpCode == 503;
    const auto level = knownDown && unreachable ? debugLevel : warnLevel;

    auto* logger = processor->getLogger();
    const auto threshold = logger != nullptr ? logger->getLogLevel() : infoLevel;

    if (threshold >= infoLevel)
    {
        processor->log().setLevel (level).appendText (ZARRequestFailureLog::makeLine (_getLogPrefix(), result));
        return;
    }

    processor->log().setLevel (level).appendText (ZARRequestFailureLog::makeBlock ({ requestId, name, endpoint, headers, queryParameters, postBody }, result));
}

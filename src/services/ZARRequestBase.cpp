/*
 * Carries out one request on the calling thread and turns what happens into a ZARRequestResponse.
 * perform picks the web, download or custom path, then _handleResponse stores the answer, runs a
 * callback, marks completion and reports connectivity. The web and download paths share
 * _makeOptions, ZARHttpTransfer and _unanswered, and both may repeat once; hasRetried is not reset
 * here, so performing the same object again brings no further retry. A download goes to a
 * temporary file that takes the target's place after a complete 200 answer.
 */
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
// Higher is more severe, and _logFailure relies on that order; the values must agree with what
// setLevel takes and getLogLevel returns.
constexpr int traceLevel = 0, debugLevel = 1, infoLevel = 2, warnLevel = 3, errorLevel = 4;
constexpr int prefixNameWidth = 22;

ZARRequestResponse networkFailure() { return { ZARRequestStatus::NetworkFailure, std::nullopt }; }
} // namespace

ZARRequestBase::ZARRequestBase (const juce::String& requestName, ZARProcessorInterface* processorInterface)
    : ZARThreadPoolJobBase (requestName)
    , ZARProcessorAccess (processorInterface)
    , name (requestName)
    , requestId (makeRequestId())
{
    // Added once, so a retry sends the same request id as the first attempt. requestId has to be
    // initialised before this.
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
    // Four bits of byte 6 and two of byte 8 are overwritten and the rest stays random: 0xa7 in
    // byte 6 becomes 0x47, and 0xff in byte 8 becomes 0xbf.
    bytes[6] = (juce::uint8) ((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = (juce::uint8) ((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return juce::Uuid (bytes).toDashedString().toLowerCase();
}

juce::ThreadPoolJob::JobStatus ZARRequestBase::runJob()
{
    perform();
    // Reported as finished after a failure too, so the pool does not run the job again; retries
    // happen inside perform.
    return jobHasFinished;
}

void ZARRequestBase::addRequestHeaders() {}
bool ZARRequestBase::shouldRetryAfterResponse (const ZARRequestResponse&) { return false; }
bool ZARRequestBase::onAddedToQueue() { return false; }
bool ZARRequestBase::isSilentRequest() { return false; }
ZARRequestResponse ZARRequestBase::performCustomRequest() { return {}; }

std::string ZARRequestBase::getDataString()
{
    // The map orders the keys, so RequestID comes first and ThreadPoolType second, joined by an
    // underscore. The id keeps two requests apart.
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

    // No failure leaves as an exception: whatever is thrown on the way becomes an Unknown response.
    try
    {
        // An unset type means a web request. A number outside the enum reaches default and leaves
        // the response as constructed.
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
    }
    catch (const std::exception& e)
    {
        result = {};
        processor->log().setLevel (errorLevel).appendText (_getLogPrefix() + "failed: " + juce::String (e.what()).substring (0, 200));
    }
    catch (...)
    {
        result = {};
        processor->log().setLevel (errorLevel).appendText (_getLogPrefix() + "failed with an unknown exception");
    }

    // Callbacks run in here, and an exception from one skips the rest of _handleResponse. The
    // catch below sets state to 2, so the request does not look as if it were still running; the
    // failure log and the connectivity report are left out then.
    try
    {
        _logProcessingTime (startTicks);
        _handleResponse (result);
        processor->log().setLevel (debugLevel).appendText (_getLogPrefix() + "finished");
    }
    catch (...)
    {
        state = 2;
    }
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
        // hasRetried is tested last, so shouldRetryAfterResponse is asked again after a second
        // failure although no third attempt can follow. A stop request ends the loop before that
        // question.
        if (result.hasCode200() || isStopRequestedOnThisThread() || ! shouldRetryAfterResponse (result) || hasRetried)
            return result;

        _logRetry (result);
        hasRetried = true;
    }
}

ZARHttpTransfer::Options ZARRequestBase::_makeOptions (const Limits& limits, int maxRedirects) const
{
    ZARHttpTransfer::Options options;
    options.address = _buildUrl().toString (true);
    options.command = isPost ? "POST" : "GET";
    if (postBody.isNotEmpty())
        options.body.append (postBody.toRawUTF8(), postBody.getNumBytesAsUTF8());
    options.connectionTimeoutMs = limits.connectionTimeoutMs;
    options.deadlineMs = limits.deadlineMs;
    options.stallLimitMs = limits.stallLimitMs;
    options.maxBytes = limits.maxBytes;
    options.maxRedirects = maxRedirects;
    return options;
}

ZARRequestResponse ZARRequestBase::_attemptWebExchange()
{
    // Runs before each attempt, so an override can renew a header for the retry. Lines it appends
    // to headers stay there, and a plain append would send them twice the second time.
    addRequestHeaders();

    // No configured server: fail at once, without traffic.
    if (endpoint.isEmpty())
        return networkFailure();

    auto options = _makeOptions (webLimits, maxWebRedirects);
    // extraHeader and contentType go into this copy and not into headers, so a retry does not pile
    // them up and the failure log does not list them.
    options.headerLines = headers;
    if (extraHeader.isNotEmpty())
        options.headerLines.add (extraHeader);
    if (contentType.isNotEmpty())
        options.headerLines.add ("Content-Type: " + contentType);

    // Grows with what arrives, never with what a header announces.
    juce::MemoryOutputStream body;
    const auto result = ZARHttpTransfer::perform (options, [&body] (const void* data, size_t numBytes)
                                                  { return body.write (data, numBytes); });

    if (result.outcome != ZARHttpTransfer::Outcome::answered)
        return _unanswered (result, webLimits);
    if (result.statusCode <= 0)
        return networkFailure();

    // Just 200 is a success; 204 becomes BadStatus with code 204. The text is kept in both cases,
    // so onFailure and the failure log can show what the server said.
    return { result.statusCode == 200 ? ZARRequestStatus::Success : ZARRequestStatus::BadStatus, result.statusCode, body.toString() };
}

ZARRequestResponse ZARRequestBase::_unanswered (const ZARHttpTransfer::Result& result, const Limits& limits)
{
    using Outcome = ZARHttpTransfer::Outcome;
    const auto unknown = ZARRequestResponse { ZARRequestStatus::Unknown, std::nullopt };
    auto warn = [this] (const juce::String& text)
    { processor->log().setLevel (warnLevel).appendText (_getLogPrefix() + text); };

    // Time-outs, stalls and broken transfers become NetworkFailure, which _logFailure counts as
    // unreachable. An address or answer refused by our own rules becomes Unknown, so it is not
    // mistaken for a lost connection.
    switch (result.outcome)
    {
        case Outcome::stopped:
            return { ZARRequestStatus::EarlyTermination, std::nullopt };
        case Outcome::refusedScheme:
            warn ("refused an address that is not http or https: " + result.detail);
            return unknown;
        case Outcome::refusedRedirect:
            warn ("refused a redirect to an address that is not http or https: " + result.detail);
            return unknown;
        case Outcome::tooLarge:
            warn ("refused an answer larger than " + juce::String (limits.maxBytes) + " bytes");
            return unknown;
        case Outcome::timedOut:
            warn ("gave up: no complete answer within " + juce::String (limits.deadlineMs) + " ms");
            return networkFailure();
        case Outcome::stalled:
            warn ("gave up: nothing received for " + juce::String (limits.stallLimitMs) + " ms");
            return networkFailure();
        case Outcome::sinkFailed:
            return { ZARRequestStatus::FileFailure, std::nullopt };
        case Outcome::failed:
            warn ("failed: " + ZARLogger::cutValue (result.detail));
            return networkFailure();
        case Outcome::answered:
            break;
    }
    return networkFailure();
}

ZARRequestResponse ZARRequestBase::_refuseAddress()
{
    // The result is put together by hand, so this refusal gets the same log line and response as
    // one found by the transfer.
    return _unanswered ({ ZARHttpTransfer::Outcome::refusedScheme, 0, ZARHttpTransfer::describeScheme (endpoint) }, downloadLimits);
}

ZARRequestResponse ZARRequestBase::_performDownload()
{
    for (;;)
    {
        if (isStopRequestedOnThisThread())
            return { ZARRequestStatus::EarlyTermination, std::nullopt };

        // Refused before anything on disk is touched.
        if (endpoint.isNotEmpty() && ! ZARHttpTransfer::isWebAddress (endpoint))
            return _refuseAddress();

        const auto folder = targetFile.getParentDirectory();
        if (! folder.isDirectory())
            folder.createDirectory();

        if (! ZARFolders::hasDiskAccess (targetFile))
            return { ZARRequestStatus::PermissionsFailure, std::nullopt };

        // Deleted before the transfer, so an earlier file does not stay behind as if it were the
        // new one when the download fails.
        if (targetFile.existsAsFile())
            targetFile.deleteFile();

        // Removes the partial file on every path but the move into place.
        juce::TemporaryFile temporary (targetFile);
        const auto result = _downloadInto (temporary.getFile());

        if (result.hasCode200())
            return temporary.overwriteTargetFileWithTemporary() ? result : ZARRequestResponse { ZARRequestStatus::FileFailure, std::nullopt };

        // Only BadStatus may be retried here: time-outs, stalls and file failures return at once,
        // unlike in _performWebRequest. The second attempt starts from the first byte.
        if (result.status != ZARRequestStatus::BadStatus || ! shouldRetryAfterResponse (result) || hasRetried)
            return result;

        _logRetry (result);
        hasRetried = true;
    }
}

// One attempt, streamed to the temporary file piece by piece. No header lines of ours are sent.
ZARRequestResponse ZARRequestBase::_downloadInto (const juce::File& temporaryFile)
{
    const auto fileFailure = ZARRequestResponse { ZARRequestStatus::FileFailure, std::nullopt };

    // Opened before the address is looked at, so an unwritable folder gives FileFailure even with
    // no server configured.
    auto out = temporaryFile.createOutputStream();
    if (out == nullptr || ! out->openedOk())
        return fileFailure;

    if (endpoint.isEmpty())
        return networkFailure();

    auto options = _makeOptions (downloadLimits, maxDownloadRedirects);
    // An error page is not the file.
    options.bodyOnlyOn200 = true;

    const auto result = ZARHttpTransfer::perform (options, [&out] (const void* data, size_t numBytes)
                                                  { return out->write (data, numBytes); });

    if (result.outcome != ZARHttpTransfer::Outcome::answered)
        return _unanswered (result, downloadLimits);

    if (result.statusCode != 200)
        return result.statusCode > 0 ? ZARRequestResponse { ZARRequestStatus::BadStatus, result.statusCode } : networkFailure();

    // Buffered bytes may reach the disk only now, so a full disk can first show here; success must
    // wait for this check.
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

    // Both callbacks must be set: with just one, neither is called.
    if (onSuccess && onFailure)
    {
        if (result.hasCode200())
            onSuccess (result);
        else
            onFailure (result);
    }

    // Set after the callback returns, so whoever sees 2 knows the callback is over.
    state = 2;

    // Logged before the manager learns of the result, so _logFailure still sees the network state
    // from before this failure. The first time-out of an outage is thus a warning, and later ones
    // drop to debug level once the network is known to be down.
    if (! result.hasCode200())
        _logFailure (result);

    // A stopped job says nothing about the network, so it makes no report.
    if (! isStopRequestedOnThisThread())
        if (auto* requests = processor->getRequestManager())
            requests->updateNetworkState (*this, result);
}

void ZARRequestBase::_logFailure (const ZARRequestResponse& result)
{
    // A failure on a network already known to be down says nothing new.
    auto* requests = processor->getRequestManager();
    const bool knownDown = requests != nullptr && requests->isNetworkStateKnown() && ! requests->isNetworkConnected();
    // An empty httpCode compares unequal to 503. On a network known to be down, a 503 is logged at
    // debug level while a 404 stays a warning.
    const bool unreachable = result.status == ZARRequestStatus::NetworkFailure || result.httpCode == 503;
    const auto level = knownDown && unreachable ? debugLevel : warnLevel;

    auto* logger = processor->getLogger();
    // Without a logger the info level is assumed, which selects the single line; the trace and
    // debug levels get the full block.
    const auto threshold = logger != nullptr ? logger->getLogLevel() : infoLevel;

    if (threshold >= infoLevel)
    {
        processor->log().setLevel (level).appendText (ZARRequestFailureLog::makeLine (_getLogPrefix(), result));
        return;
    }

    processor->log().setLevel (level).appendText (ZARRequestFailureLog::makeBlock ({ requestId, name, endpoint, headers, queryParameters, postBody }, result));
}

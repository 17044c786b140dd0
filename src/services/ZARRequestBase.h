#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARRequestResponse.h"
#include "services/ZARRequestType.h"
#include "services/ZARThreadPoolJobBase.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

// One HTTP exchange, or one download into a file, run as a pool job or performed directly by a job that
// needs the answer. Callbacks and the connectivity report run on the performing thread, never on the
// message thread. Fields are set before the request is handed to a thread and left alone afterwards.
class ZARRequestBase : public ZARThreadPoolJobBase,
                       public ZARProcessorAccess
{
public:
    ZARRequestBase (const juce::String& requestName, ZARProcessorInterface* processorInterface);
    ~ZARRequestBase() override;

    // Runs the request on the calling thread, callbacks and connectivity report included.
    ZARRequestResponse perform();

    JobStatus runJob() override;
    virtual void addRequestHeaders();
    virtual bool shouldRetryAfterResponse (const ZARRequestResponse& response);
    virtual bool onAddedToQueue();
    virtual bool isSilentRequest();
    // The request manager's de-duplication key; distinct objects never share it.
    virtual std::string getDataString();
    virtual ZARRequestResponse performCustomRequest();

    juce::String name;
    std::function<void (const ZARRequestResponse&)> onSuccess;
    std::function<void (const ZARRequestResponse&)> onFailure;
    std::optional<ZARRequestResponse> response;
    bool isPost = false;
    juce::String endpoint; // the full address without query parameters; empty means no server
    juce::StringPairArray queryParameters { true };
    juce::String postBody;
    juce::String contentType;
    juce::String extraHeader;
    juce::StringArray headers;
    juce::String label;
    juce::File targetFile;
    juce::String requestId;
    std::optional<int> requestType;
    std::atomic<int> state { 0 }; // 0 idle, 1 running, 2 completed
    bool hasRetried = false;
    bool affectsNetworkState = true;
    bool suppressNetworkIssue = false;

    // How long a download may take. Tests shorten them; nothing else changes them.
    struct DownloadLimits
    {
        int connectionTimeoutMs;
        // A transfer that trickles on for longer than this is treated as stalled.
        int transferLimitMs;
    };
    DownloadLimits downloadLimits { downloadConnectionTimeoutMs, downloadTransferLimitMs };

    static constexpr int webTimeoutMs = 5000;
    static constexpr int maxWebRedirects = 3;
    static constexpr int downloadConnectionTimeoutMs = 30000;
    static constexpr int downloadTransferLimitMs = 30 * 60 * 1000;
    static constexpr int maxDownloadRedirects = 5;
    static constexpr int downloadBufferBytes = 32768;

    // True when the pool job running on this thread was asked to stop; no pool job means no stop signal.
    static bool isStopRequested();
    static juce::String makeRequestId();

    // "[" + name padded with "-" to 22 characters + the first 8 characters of the id + "] ".
    juce::String _getLogPrefix() const;

private:
    ZARRequestResponse _performWebRequest();
    ZARRequestResponse _attemptWebExchange();
    ZARRequestResponse _performDownload();
    ZARRequestResponse _downloadInto (const juce::File& temporaryFile);
    juce::URL _buildUrl() const;
    void _handleResponse (ZARRequestResponse result);
    void _logProcessingTime (juce::int64 startTicks);
    void _logRetry (const ZARRequestResponse& result);
    void _logFailure (const ZARRequestResponse& result);
};

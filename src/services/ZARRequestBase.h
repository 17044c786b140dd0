#pragma once

#include "core/ZARProcessorAccess.h"
#include "services/ZARHttpTransfer.h"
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

    // How long an exchange may take and how much it may bring. Tests shorten them; nothing else changes them.
    struct Limits
    {
        int connectionTimeoutMs;
        int deadlineMs;       // the whole exchange, redirects and body included
        int stallLimitMs;     // nothing received for this long ends it; 0 leaves it to the deadline
        juce::int64 maxBytes; // a body declared or received past this is refused
    };
    Limits webLimits { webTimeoutMs, webDeadlineMs, 0, maxWebAnswerBytes };
    Limits downloadLimits { downloadConnectionTimeoutMs, downloadDeadlineMs, downloadStallLimitMs, maxDownloadBytes };

    static constexpr int webTimeoutMs = 5000;
    // Three times the connect time-out: a real answer is a few kilobytes and arrives well within it.
    static constexpr int webDeadlineMs = 15000;
    // A real answer is a few kilobytes of JSON; a megabyte is far above any of them and bounds the memory.
    static constexpr juce::int64 maxWebAnswerBytes = 1 << 20;
    static constexpr int maxWebRedirects = 3;
    static constexpr int downloadConnectionTimeoutMs = 30000;
    // An installer of the largest size at about 300 KB/s still arrives; a trickle slower than that gives up.
    static constexpr int downloadDeadlineMs = 30 * 60 * 1000;
    // A server that stops sending is given up on after as long as a connect may take.
    static constexpr int downloadStallLimitMs = 30000;
    // Installers are tens of megabytes; this leaves room to grow and still bounds the disk an answer can fill.
    static constexpr juce::int64 maxDownloadBytes = juce::int64 (512) << 20;
    static constexpr int maxDownloadRedirects = 5;

    static juce::String makeRequestId();

    // "[" + name padded with "-" to 22 characters + the first 8 characters of the id + "] ".
    juce::String _getLogPrefix() const;

private:
    ZARRequestResponse _performWebRequest();
    // What every exchange sends, and its limits; the caller adds its header lines.
    ZARHttpTransfer::Options _makeOptions (const Limits& limits, int maxRedirects) const;
    ZARRequestResponse _attemptWebExchange();
    ZARRequestResponse _performDownload();
    ZARRequestResponse _downloadInto (const juce::File& temporaryFile);
    // Maps what the transfer ended with to a response, with a line for what the server did wrong.
    ZARRequestResponse _unanswered (const ZARHttpTransfer::Result& result, const Limits& limits);
    ZARRequestResponse _refuseAddress();
    juce::URL _buildUrl() const;
    void _handleResponse (ZARRequestResponse result);
    void _logProcessingTime (juce::int64 startTicks);
    void _logRetry (const ZARRequestResponse& result);
    void _logFailure (const ZARRequestResponse& result);
};

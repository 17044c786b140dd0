#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 and a free port. It records every request and answers each path
// from a script; one connection carries one exchange. Never bound to any other address.
class ZARLoopbackHttpServer
{
public:
    struct Request
    {
        juce::String method, path, query;
        juce::StringPairArray headers; // names compared ignoring case
        juce::String body;
    };

    enum class Behaviour
    {
        answer,          // status line, headers, the whole body
        slowBody,        // the body in chunks of chunkBytes, one every chunkIntervalMs
        endlessBody,     // chunks as above for ever, under a length that is never reached
        stallBody,       // the body, then nothing more under a longer declared length
        closeConnection, // read the request, close without a word
        silence,         // read the request, never answer
        rawBytes         // the body alone, as the whole answer, without status line or headers
    };

    struct Reply
    {
        int status = 200;
        juce::MemoryBlock body;
        juce::StringPairArray headers;
        Behaviour behaviour = Behaviour::answer;
        int chunkBytes = 1024;
        int chunkIntervalMs = 20;
        juce::int64 declaredLength = -1; // the Content-Length sent, when not the body's own
        bool declareLength = true;       // false: no Content-Length, the body ends when the connection does

        static Reply text (int status, const juce::String& body);
        static Reply redirect (const juce::String& location);
        static Reply with (Behaviour behaviour, int status = 200, const juce::String& body = {});
    };

    ZARLoopbackHttpServer();
    ~ZARLoopbackHttpServer();

    // "http://127.0.0.1:<port>"
    juce::String getBaseAddress() const;

    // Paths without a reply get 404.
    void route (const juce::String& path, Reply reply);

    std::vector<Request> getRequests() const;
    int countRequests (const juce::String& path) const;

private:
    void acceptLoop();
    void serve (std::unique_ptr<juce::StreamingSocket> connection);
    bool readRequest (juce::StreamingSocket& connection, Request& request);
    void answer (juce::StreamingSocket& connection, const Reply& reply);
    bool sendAll (juce::StreamingSocket& connection, const void* data, size_t size);
    void waitForClientToLeave (juce::StreamingSocket& connection);

    juce::StreamingSocket listener;
    std::atomic<bool> stopping { false };
    std::thread acceptThread;

    mutable std::mutex mutex;
    std::map<juce::String, Reply> routes;
    std::vector<Request> requests;
    std::vector<std::thread> connectionThreads;
};

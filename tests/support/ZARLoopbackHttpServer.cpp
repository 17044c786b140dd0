/*
 * Accepts loopback connections on one thread and serves each on a thread of its own, which reads a
 * request, records it, looks up the scripted reply and sends it in the manner its behaviour asks
 * for. The mutex guards the routes, the recorded requests and the list of connection threads.
 * Waits on sockets last at most 50 ms at a time, so that every loop soon notices the stopping
 * flag. The destructor sets that flag and joins all threads before the members they use are
 * destroyed.
 */
#include "ZARLoopbackHttpServer.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

ZARLoopbackHttpServer::Reply ZARLoopbackHttpServer::Reply::text (int status, const juce::String& body)
{
    Reply reply;
    reply.status = status;
    reply.body.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
    return reply;
}

// The body is empty, so the client gets a Content-Length of 0 and the target in the Location
// header.
ZARLoopbackHttpServer::Reply ZARLoopbackHttpServer::Reply::redirect (const juce::String& location)
{
    auto reply = text (302, {});
    reply.headers.set ("Location", location);
    return reply;
}

ZARLoopbackHttpServer::Reply ZARLoopbackHttpServer::Reply::with (Behaviour behaviour, int status, const juce::String& body)
{
    auto reply = text (status, body);
    reply.behaviour = behaviour;
    return reply;
}

ZARLoopbackHttpServer::ZARLoopbackHttpServer()
{
    // Port 0 lets the system choose a free port, which getBaseAddress() reads back. Listening
    // starts before the thread does, so a client can connect as soon as the constructor returns.
    if (! listener.createListener (0, "127.0.0.1"))
        throw std::runtime_error ("loopback test server could not listen");

    // Started in the constructor's body because the mutex and containers are declared after
    // acceptThread and would not exist yet in the initialiser list.
    acceptThread = std::thread ([this]
                                { acceptLoop(); });
}

ZARLoopbackHttpServer::~ZARLoopbackHttpServer()
{
    stopping = true;
    listener.close();
    // Once the accept thread has ended, no further connection thread can be added to the list.
    acceptThread.join();

    std::vector<std::thread> threads;
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // The threads are taken out under the lock but joined without it: serve() locks the same
        // mutex, so joining while holding it could deadlock.
        threads.swap (connectionThreads);
    }
    for (auto& thread : threads)
        thread.join();
}

juce::String ZARLoopbackHttpServer::getBaseAddress() const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort());
}

// Replaces an earlier reply for the same path. Paths are matched without their query, so a request
// for "/a?x=1" uses the route "/a".
void ZARLoopbackHttpServer::route (const juce::String& path, Reply reply)
{
    const std::lock_guard<std::mutex> guard (mutex);
    routes[path] = std::move (reply);
}

std::vector<ZARLoopbackHttpServer::Request> ZARLoopbackHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> guard (mutex);
    return requests;
}

int ZARLoopbackHttpServer::countRequests (const juce::String& path) const
{
    int count = 0;
    // getRequests() locks and returns a copy. The mutex is not recursive, so it must not be held
    // here.
    for (const auto& request : getRequests())
        if (request.path == path)
            ++count;
    return count;
}

void ZARLoopbackHttpServer::acceptLoop()
{
    while (! stopping)
    {
        if (listener.waitUntilReady (true, 50) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
        if (connection == nullptr || stopping)
            continue;

        const std::lock_guard<std::mutex> guard (mutex);
        // The lambda carries the raw pointer and the new thread wraps it again at once, so the
        // socket closes when serve() returns. Finished threads stay in the list until the
        // destructor joins them.
        connectionThreads.emplace_back ([this, c = connection.release()]
                                        { serve (std::unique_ptr<juce::StreamingSocket> (c)); });
    }
}

// Returns false when the server stops, the socket fails or the client closes before the request is
// complete; serve() then neither records nor answers it.
bool ZARLoopbackHttpServer::readRequest (juce::StreamingSocket& connection, Request& request)
{
    juce::MemoryBlock received;
    char buffer[4096];
    int headerEnd = -1;

    // Headers first, then as many body bytes as they announce.
    for (;;)
    {
        const auto ready = connection.waitUntilReady (true, 50);
        if (stopping || ready < 0)
            return false;
        if (ready == 0)
            continue;

        const auto numRead = connection.read (buffer, (int) sizeof (buffer), false);
        if (numRead <= 0)
            return false;
        received.append (buffer, (size_t) numRead);

        // The whole of what has arrived is searched after each read, so a blank line split between
        // two reads is still found.
        const auto text = received.toString();
        headerEnd = text.indexOf ("\r\n\r\n");
        if (headerEnd < 0)
            continue;

        const auto lines = juce::StringArray::fromLines (text.substring (0, headerEnd));
        const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");
        request.method = requestLine[0];
        request.path = requestLine[1].upToFirstOccurrenceOf ("?", false, false);
        request.query = requestLine[1].fromFirstOccurrenceOf ("?", false, false);

        for (int i = 1; i < lines.size(); ++i)
            request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                 lines[i].fromFirstOccurrenceOf (":", false, false).trim());

        // With ASCII headers the character index is also the byte offset, and the blank line takes
        // four bytes. A headerEnd of 60 and a Content-Length of 10 put the body at 64 and need 74
        // bytes in all. Without a Content-Length the request is complete at the blank line.
        const auto bodyStart = (size_t) headerEnd + 4;
        const auto wanted = (size_t) request.headers.getValue ("Content-Length", "0").getIntValue();
        if (received.getSize() >= bodyStart + wanted)
        {
            request.body = juce::String::fromUTF8 (static_cast<const char*> (received.getData()) + bodyStart, (int) wanted);
            return true;
        }
    }
}

// True only when every byte was handed to the socket. One send may take just part of the data, so
// the pointer and the remaining size move on by what was accepted.
bool ZARLoopbackHttpServer::sendAll (juce::StreamingSocket& connection, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    while (size > 0 && ! stopping)
    {
        // MSG_NOSIGNAL: a client that left must not raise SIGPIPE in the test process.
        const auto sent = ::send (connection.getRawSocketHandle(), bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        {
            // A full send buffer: wait until the client has read some.
            pollfd writable { connection.getRawSocketHandle(), POLLOUT, 0 };
            ::poll (&writable, 1, 50);
            continue;
        }
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= (size_t) sent;
    }
    return size == 0;
}

void ZARLoopbackHttpServer::waitForClientToLeave (juce::StreamingSocket& connection)
{
    char scratch[256];
    while (! stopping)
    {
        const auto ready = connection.waitUntilReady (true, 50);
        // Anything the client still sends is read and dropped; a read of 0 means it has closed its
        // end.
        if (ready < 0 || (ready == 1 && connection.read (scratch, (int) sizeof (scratch), false) <= 0))
            return;
    }
}

void ZARLoopbackHttpServer::answer (juce::StreamingSocket& connection, const Reply& reply)
{
    if (reply.behaviour == Behaviour::rawBytes)
    {
        sendAll (connection, reply.body.getData(), reply.body.getSize());
        return;
    }

    const bool endless = reply.behaviour == Behaviour::endlessBody || reply.behaviour == Behaviour::stallBody;
    // Endless and stalled bodies announce 1 << 30 bytes more than the reply holds, so the client
    // keeps waiting: 5 bytes are declared as 1073741829. An explicit declaredLength of 0 or more
    // overrides this.
    auto declaredLength = endless ? (juce::int64) reply.body.getSize() + (1 << 30) : (juce::int64) reply.body.getSize();
    if (reply.declaredLength >= 0)
        declaredLength = reply.declaredLength;

    juce::String head;
    head << "HTTP/1.1 " << reply.status << " Status\r\n";
    if (reply.declareLength)
        head << "Content-Length: " << declaredLength << "\r\n";
    head << "Connection: close\r\n";
    for (const auto& key : reply.headers.getAllKeys())
        head << key << ": " << reply.headers[key] << "\r\n";
    head << "\r\n";

    if (! sendAll (connection, head.toRawUTF8(), head.getNumBytesAsUTF8()))
        return;

    if (reply.behaviour == Behaviour::answer || reply.behaviour == Behaviour::stallBody)
    {
        // A stalled reply keeps the connection open after its body, since returning would close it
        // and end the client's wait.
        if (sendAll (connection, reply.body.getData(), reply.body.getSize()) && reply.behaviour == Behaviour::stallBody)
            waitForClientToLeave (connection);
        return;
    }

    // Paced bodies: a finite one from the reply's bytes, an endless one of filler.
    const juce::MemoryBlock filler ((size_t) reply.chunkBytes, true);
    size_t offset = 0;
    while (! stopping)
    {
        const auto* chunk = &filler;
        juce::MemoryBlock slice;
        if (reply.behaviour == Behaviour::slowBody)
        {
            if (offset >= reply.body.getSize())
                return;
            // The last chunk is whatever remains: 2500 bytes in chunks of 1024 go out as 1024,
            // 1024 and 452.
            const auto size = juce::jmin ((size_t) reply.chunkBytes, reply.body.getSize() - offset);
            slice.append (static_cast<const char*> (reply.body.getData()) + offset, size);
            offset += size;
            chunk = &slice;
        }

        if (! sendAll (connection, chunk->getData(), chunk->getSize()))
            return;
        juce::Thread::sleep (reply.chunkIntervalMs);
    }
}

void ZARLoopbackHttpServer::serve (std::unique_ptr<juce::StreamingSocket> connection)
{
    Request request;
    if (! readRequest (*connection, request))
        return;

    // Copied by construction: the framework's block assignment hands memcpy a null pointer for an empty body.
    const auto reply = [&]
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // Recorded before anything is sent, so a test that has received the answer also finds the
        // request. The reply is copied under the same lock and sent without it, so a slow body
        // holds up no other connection and a later route() call cannot change it midway.
        requests.push_back (request);
        const auto found = routes.find (request.path);
        return found != routes.end() ? found->second : Reply::text (404, "not found");
    }();

    if (reply.behaviour == Behaviour::closeConnection)
        return;
    if (reply.behaviour == Behaviour::silence)
    {
        waitForClientToLeave (*connection);
        return;
    }
    answer (*connection, reply);
}

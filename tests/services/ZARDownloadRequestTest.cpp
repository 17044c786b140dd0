/*
 * Runs real downloads against a loopback HTTP server and checks the response, what is left in the
 * target's folder and how many reports the request manager received. A test routes a path on the
 * server, builds a request aimed at it through makeDownload and calls perform, either directly or
 * from a pool thread that can be told to stop. The fixture works in a temporary folder of its own,
 * so a plain listing of that folder shows a partial or temporary file that was left behind.
 */
#include "services/ZARDownloadRequest.h"

#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARServicesTestProcessor.h"
#include "support/ZARTestRequestManager.h"

#include <gtest/gtest.h>

namespace
{
using Reply = ZARLoopbackHttpServer::Reply;
using Behaviour = ZARLoopbackHttpServer::Behaviour;

struct ZARDownloadRequestTest : public ::testing::Test
{
    ZARDownloadRequestTest()
    {
        processor.requestManager = &requests;
        // getNonexistentChildFile only picks a free name, so the folder has to be made here before
        // a test writes the old installer into it.
        folder.createDirectory();
    }

    ~ZARDownloadRequestTest() override { folder.deleteRecursively(); }

    std::unique_ptr<ZARDownloadRequest> makeDownload (const juce::String& path, const juce::File& target)
    {
        auto request = std::make_unique<ZARDownloadRequest> (&processor);
        request->initialize (server.getBaseAddress() + path, "Installer", target);
        return request;
    }

    // Names are sorted because a directory scan has no fixed order, and the tests compare the
    // whole list.
    juce::StringArray folderContents() const
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    ZARLoopbackHttpServer server;
    ZARTestRequestManager requests;
    ZARServicesTestProcessor processor;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veloxen-downloads", "");
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    juce::File target = folder.getChildFile ("Installer.bin");
};

// Runs a download as the job of a one-thread pool, so that the pool can ask it to stop.
class DownloadJob : public juce::ThreadPoolJob
{
public:
    // Keeps a reference, so the request has to outlive the job.
    explicit DownloadJob (ZARDownloadRequest& r)
        : juce::ThreadPoolJob ("Download Job")
        , request (r) {}

    JobStatus runJob() override
    {
        // Written on the pool's thread without a lock; the test reads it only after removeAllJobs
        // has returned true and the job is over.
        result = request.perform();
        return jobHasFinished;
    }

    ZARDownloadRequest& request;
    ZARRequestResponse result;
};
} // namespace

TEST_F (ZARDownloadRequestTest, A200PutsTheBytesInPlaceAndSendsNoHeaderLinesOfOurs)
{
    juce::String body;
    // Numbered lines make a lost, repeated or swapped piece visible in the comparison. The body
    // comes to 103890 bytes: 5000 lines of 17 fixed characters plus 18890 digits.
    for (int i = 0; i < 5000; ++i)
        body << "installer-bytes-" << i << "\n";
    server.route ("/installer", Reply::text (200, body));
    // An old file is put there first, so the test shows a replacement and not just a creation.
    target.replaceWithText ("old installer");

    auto download = makeDownload ("/installer", target);
    const auto response = download->perform();
    EXPECT_EQ (response.status, ZARRequestStatus::Success);
    EXPECT_EQ (response.httpCode, 200);
    // The body went to the file, so the response carries no text.
    EXPECT_FALSE (response.text.has_value());
    EXPECT_EQ (target.loadFileAsString(), body);
    EXPECT_EQ (folderContents(), juce::StringArray { "Installer.bin" }); // no temporary file left

    const auto seen = server.getRequests();
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].method, "GET");
    EXPECT_FALSE (seen[0].headers.containsKey ("X-Request-ID"));
    EXPECT_FALSE (seen[0].headers["User-Agent"].startsWith ("Tarnwick"));
    EXPECT_EQ (requests.reports.load(), 1);
}

TEST_F (ZARDownloadRequestTest, FollowsTheFailureTable)
{
    // The temporary server is gone once the lambda returns, which leaves an address whose port
    // nobody listens on.
    const auto refused = []
    { ZARLoopbackHttpServer closed; return closed.getBaseAddress(); }();
    server.route ("/cut", Reply::with (Behaviour::closeConnection));
    server.route ("/installer", Reply::text (200, "bytes"));

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<ZARDownloadRequest>()> make;
        ZARRequestStatus status;
        // Whether something still exists at the request's own targetFile afterwards, which is not
        // always the fixture's target.
        bool targetKept;
    };

    // A plain file where a directory is needed: the target's folder cannot be created, so the
    // request fails before a transfer.
    const auto blockedParent = folder.getChildFile ("not-a-folder");
    blockedParent.replaceWithText ("a file where the target's folder should be");
    // A directory with a file in it stands at the target path. The download itself succeeds, but
    // the result cannot take that place.
    const auto occupied = folder.getChildFile ("occupied");
    occupied.getChildFile ("inside.txt").create();

    const Case cases[] {
        { "target folder unusable", [&]
          { return makeDownload ("/installer", blockedParent.getChildFile ("Installer.bin")); },
          ZARRequestStatus::PermissionsFailure, false },
        { "cannot connect", [&]
          {
              auto r = makeDownload ("/installer", target);
              // makeDownload puts the live server's address in front of the path, so the endpoint
              // is overwritten after initialize.
              r->endpoint = refused + "/installer";
              return r;
          },
          ZARRequestStatus::NetworkFailure, false },
        { "connection closed unanswered", [&]
          { return makeDownload ("/cut", target); },
          ZARRequestStatus::NetworkFailure, false },
        { "200 but the target cannot be replaced", [&]
          { return makeDownload ("/installer", occupied); },
          ZARRequestStatus::FileFailure, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Written again in each round, because an earlier case may have removed it.
        target.replaceWithText ("old installer");
        auto download = c.make();
        const auto response = download->perform();
        EXPECT_EQ (response.status, c.status);
        // Holds for the last case too, where the server did answer 200: a failure carries no HTTP
        // code.
        EXPECT_FALSE (response.httpCode.has_value());
        EXPECT_EQ (download->targetFile.exists(), c.targetKept); // an old target file goes before the transfer starts
        EXPECT_FALSE (folderContents().joinIntoString (",").contains (".tmp")) << folderContents().joinIntoString (",");
    }
    EXPECT_TRUE (occupied.getChildFile ("inside.txt").existsAsFile());
    EXPECT_EQ (blockedParent.loadFileAsString(), "a file where the target's folder should be");
}

TEST_F (ZARDownloadRequestTest, AStalledOrEndlessBodyEndsAsANetworkFailure)
{
    auto stall = Reply::with (Behaviour::stallBody, 200, "first bytes");
    // The text is 11 bytes long, so the announced length is never reached and the body stays
    // incomplete.
    stall.declaredLength = 100000;
    server.route ("/stall", stall);
    auto endless = Reply::with (Behaviour::endlessBody);
    endless.chunkBytes = 40000;
    endless.declareLength = false;
    server.route ("/endless", endless);

    for (const auto* path : { "/stall", "/endless" })
    {
        SCOPED_TRACE (path);
        auto download = makeDownload (path, target);
        download->downloadLimits.connectionTimeoutMs = 1000; // shortened, so the test ends soon
        download->downloadLimits.deadlineMs = 1500;
        // Lower than the deadline of 1500, so silence can be noticed first; the endless body keeps
        // sending and is left to the deadline.
        download->downloadLimits.stallLimitMs = 1000;
        const auto response = download->perform();
        EXPECT_EQ (response.status, ZARRequestStatus::NetworkFailure);
        EXPECT_FALSE (target.exists());
        EXPECT_TRUE (folderContents().isEmpty()) << folderContents().joinIntoString (",");
    }
}

TEST_F (ZARDownloadRequestTest, AStopDuringASlowBodyEndsEarlyWithoutTargetOrReport)
{
    // 4 MiB in pieces of 8192 bytes is 512 pieces; at 10 ms apart the body takes about five
    // seconds, long enough to be stopped midway.
    auto slow = Reply::text (200, juce::String::repeatedString ("x", 4 * 1024 * 1024));
    slow.behaviour = Behaviour::slowBody;
    slow.chunkBytes = 8192;
    slow.chunkIntervalMs = 10;
    server.route ("/slow", slow);

    auto download = makeDownload ("/slow", target);
    DownloadJob job (*download);
    juce::ThreadPool pool (1);
    // The false keeps ownership here, since the job lives on the stack. The pool is declared after
    // the job and so is destroyed before it.
    pool.addJob (&job, false);

    // Waits up to about ten seconds for the request to arrive, so that the stop hits a running
    // transfer and not a job still in the queue.
    for (int i = 0; i < 10000 && server.countRequests ("/slow") == 0; ++i)
        juce::Thread::sleep (1);
    ASSERT_EQ (server.countRequests ("/slow"), 1);

    ASSERT_TRUE (pool.removeAllJobs (true, 20000)); // generous: the stop is seen at the next read
    EXPECT_EQ (job.result.status, ZARRequestStatus::EarlyTermination);
    EXPECT_FALSE (target.exists());
    EXPECT_TRUE (folderContents().isEmpty()) << folderContents().joinIntoString (",");
    // A stopped download is not reported, while the completed one in the first test counts as one
    // report.
    EXPECT_EQ (requests.reports.load(), 0);
}

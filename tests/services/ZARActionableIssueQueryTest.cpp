/*
 * Checks the questions one can ask the issue queue: whether something is to be shown, whether
 * something blocks, and what remains once the yes/no questions are removed. Issues with freely
 * chosen flags are queued next to real yes/no questions, mostly with notify off. That leaves the
 * recording bus empty until the removal under test posts to it.
 */
#include "services/ZARActionableIssueManager.h"
#include "services/issues/YesNo.h"
#include "support/ZARRecordingMessageBus.h"
#include "support/ZARStubProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Takes both answers from the constructor, so blocking and asking to be shown can be combined
// freely, including a blocking issue that asks not to be shown.
class FlaggedIssue : public ZARIssues::IssueBase
{
public:
    FlaggedIssue (juce::String titleText, bool blocking, bool show)
        : IssueBase (nullptr)
        , title (std::move (titleText))
        , blockingFlag (blocking)
        , showFlag (show) {}

    std::vector<ButtonDescription> getButtonDescriptions() override { return {}; }
    juce::String getTitle() override { return title; }
    bool isBlocking() override { return blockingFlag; }
    bool shouldShow() override { return showFlag; }

private:
    juce::String title;
    bool blockingFlag, showFlag;
};

// The other texts are the same for each question, so tests must give different titles or the
// second one would be turned away as a duplicate.
std::shared_ptr<ZARIssues::YesNo> makeQuestion (const juce::String& title)
{
    return std::make_shared<ZARIssues::YesNo> (
        nullptr, title, "", "", [] {}, nullptr, "Yes", "No");
}

class ZARActionableIssueQueryTest : public ::testing::Test
{
protected:
    void SetUp() override { services.messageManager = &bus; }

    // Bus and services come before the manager, so they outlive it on destruction.
    ZARRecordingMessageBus bus;
    ZARStubProcessor services;
    ZARActionableIssueManager manager { &services };
};
} // namespace

TEST_F (ZARActionableIssueQueryTest, ShowAndBlockingQueriesLookAtEveryQueuedIssue)
{
    EXPECT_FALSE (manager.hasIssuesToShow());
    EXPECT_FALSE (manager.hasBlockingIssue());

    manager.addIssue (std::make_shared<FlaggedIssue> ("quiet", false, false), false, false);
    EXPECT_FALSE (manager.hasIssuesToShow());
    EXPECT_FALSE (manager.hasBlockingIssue());

    // A blocking issue counts as one to show even when it asks not to be shown.
    manager.addIssue (std::make_shared<FlaggedIssue> ("blocking", true, false), false, false);
    EXPECT_TRUE (manager.hasIssuesToShow());
    EXPECT_TRUE (manager.hasBlockingIssue());
}

TEST_F (ZARActionableIssueQueryTest, AnIssueThatAsksToBeShownIsOneToShowWithoutBlocking)
{
    manager.addIssue (std::make_shared<FlaggedIssue> ("loud", false, true), false, false);
    EXPECT_TRUE (manager.hasIssuesToShow());
    EXPECT_FALSE (manager.hasBlockingIssue());
}

TEST_F (ZARActionableIssueQueryTest, RemovingYesNoIssuesKeepsTheOthersAndAnnouncesEachRemoval)
{
    auto first = makeQuestion ("first");
    auto other = std::make_shared<FlaggedIssue> ("other", false, true);
    auto second = makeQuestion ("second");
    manager.addIssue (first, true, false);
    manager.addIssue (other, false, false);
    // Lands directly behind the shown question, so the queue reads first, second, other.
    manager.addIssue (second, false, false);
    ASSERT_EQ (manager.getIssues().size(), 3u);

    manager.removeYesNoIssues();

    const auto left = manager.getIssues();
    ASSERT_EQ (left.size(), 1u);
    // Compares pointers: the same object must remain, not an equal one.
    EXPECT_EQ (left[0], other);
    EXPECT_EQ (manager.getCurrentIssue(), other) << "the shown question gave its place to the next issue";

    // Each removal announces itself; removing the shown question also announces the step away from it.
    const auto posts = bus.take();
    // Only a lower bound, because steps away from a shown question add posts to the two removals.
    ASSERT_GE (posts.size(), 2u);
    for (const auto& post : posts)
        EXPECT_EQ (post.id, "ACTIONABLE_ISSUE_QUEUE_CHANGED");

    manager.removeYesNoIssues();
    EXPECT_TRUE (bus.take().empty()) << "nothing left to remove posts nothing";
}

TEST_F (ZARActionableIssueQueryTest, ALeftBlockingIssueBecomesTheShownOne)
{
    auto question = makeQuestion ("question");
    auto blocking = std::make_shared<FlaggedIssue> ("blocking", true, true);
    manager.addIssue (question, true, false);
    manager.addIssue (blocking, false, false);
    // Goes in directly behind the question and so ahead of the blocking issue. After the removal
    // the plain issue is first in line, yet the blocking one must become current.
    manager.addIssue (std::make_shared<FlaggedIssue> ("plain", false, true), false, false);
    ASSERT_EQ (manager.getCurrentIssue(), question);

    manager.removeYesNoIssues();
    EXPECT_EQ (manager.getCurrentIssue(), blocking);
}

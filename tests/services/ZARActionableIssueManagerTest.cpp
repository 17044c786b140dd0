/*
 * Checks how the issue queue orders its entries, picks the current one and announces changes on
 * the message bus. The fixture writes a queue as a short string such as "a*b", builds it through
 * the manager's own calls, then reads it back in the same notation, so an expected result is just
 * another string. Tables of cases drive adding and removing, while single tests cover twins,
 * paging, questions, hashing and destruction. The recorded messages are drained on reading, so
 * each check sees just what was posted since the last one.
 */
#include "services/ZARActionableIssueManager.h"
#include "services/issues/NoDiskAccess.h"
#include "services/issues/YesNo.h"

#include "support/ZARRecordingMessageBus.h"
#include "support/ZARStubProcessor.h"
#include "support/ZARTestIssue.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
const std::string changed = "ACTIONABLE_ISSUE_QUEUE_CHANGED";
const std::string popUp = "SHOW_ACTIONABLE_ISSUE_POPUP";
using Messages = std::vector<std::string>;

// Issues named by one letter: lower case non-blocking, upper case blocking, 'N' the missing-support-folder issue.
struct QueueFixture : public ::testing::Test
{
    // The manager member is already constructed when this body runs, so the bus is attached
    // afterwards but before a test queues anything.
    QueueFixture() { processor.messageManager = &bus; }

    std::shared_ptr<ZARIssues::IssueBase> make (char letter)
    {
        // Has to come before the general case: 'N' is upper case too and would otherwise become an
        // ordinary blocking test issue.
        if (letter == 'N')
            return std::make_shared<ZARIssues::NoDiskAccess> (&processor);
        return std::make_shared<ZARTestIssue> (juce::String::charToString (letter), juce::CharacterFunctions::isUpperCase ((juce::juce_wchar) letter));
    }

    // Queues the letters in this order, the one marked by '*' current, and forgets the messages.
    void build (const std::string& layout)
    {
        std::string letters;
        char current = 0;
        // A '*' must follow a letter, because back() needs a non-empty string. "ab*c" gives the
        // letters "abc" with b as current.
        for (const auto c : layout)
            if (c == '*')
                current = letters.back();
            else
                letters += c;

        // Each issue added without show lands behind the first, which stays current.
        for (size_t i = 0; i < letters.size(); ++i)
        {
            // The first letter goes in first and the rest from last to second, since each lands
            // directly behind the first. For "abc" the calls add a, c, b, and the queue grows as
            // a, ac, abc.
            const auto letter = i == 0 ? letters[0] : letters[letters.size() - i];
            byLetter[letter] = make (letter);
            manager.addIssue (byLetter[letter], false, false);
        }
        // Without a '*' the choice the manager made itself is kept.
        if (current != 0)
            manager.setCurrentIssue (byLetter[current]);
        // Selecting the current issue above posts a message, which must not count towards the
        // action under test.
        bus.take();
    }

    // Translates the queue back into the layout notation, without the '*'. The folder issue has a
    // full title, so it is mapped back to its letter N.
    std::string order()
    {
        std::string text;
        for (const auto& issue : manager.getIssues())
            text += issue->getTitle() == "Missing support directory" ? "N" : issue->getTitle().toStdString();
        return text;
    }

    // An empty string stands for no current issue, which the tables use for an emptied queue.
    std::string current()
    {
        const auto issue = manager.getCurrentIssue();
        if (issue == nullptr)
            return "";
        return issue->getTitle() == "Missing support directory" ? "N" : issue->getTitle().toStdString();
    }

    // Drains the bus and returns the ids in posting order, so a second call without new posts
    // gives an empty list. It also fails the test if a post was made off the message thread.
    std::vector<std::string> messages()
    {
        std::vector<std::string> ids;
        for (const auto& post : bus.take())
        {
            EXPECT_TRUE (post.onMessageThread) << post.id;
            ids.push_back (post.id.toStdString());
        }
        return ids;
    }

    ZARRecordingMessageBus bus;
    ZARStubProcessor processor;
    // Declared after the bus and the processor, so it is destroyed before them and its pointer to
    // the processor stays valid throughout.
    ZARActionableIssueManager manager { &processor };
    // Keeps the very objects that were queued. Removal and selection work on the object, not on an
    // equal copy, so tests must pass these pointers.
    std::map<char, std::shared_ptr<ZARIssues::IssueBase>> byLetter;
};

struct AddCase
{
    const char* label;
    std::string before; // '*' follows the current issue
    char added;
    bool show, notify;
    std::string after, current;
    Messages messages;
};

// GoogleTest finds this by argument lookup and prints the label for a failing case.
void PrintTo (const AddCase& c, std::ostream* os) { *os << c.label; }

class ZARIssueQueueAdd : public QueueFixture,
                         public ::testing::WithParamInterface<AddCase>
{
};

struct RemoveCase
{
    const char* label;
    std::string before;
    char removed;
    std::string after, current;
    // How often the queue-changed message is expected: twice when the current issue itself is
    // removed, otherwise once.
    int changedMessages;
};

void PrintTo (const RemoveCase& c, std::ostream* os) { *os << c.label; }

class ZARIssueQueueRemove : public QueueFixture,
                            public ::testing::WithParamInterface<RemoveCase>
{
};

using ZARIssueQueue = QueueFixture;
} // namespace

TEST_P (ZARIssueQueueAdd, InsertsBehindTheCurrentIssueAndPicksTheCurrentOne)
{
    const auto& c = GetParam();
    build (c.before);
    // A fresh object even when the letter is already queued, which is what makes the duplicate
    // cases real duplicates.
    auto issue = make (c.added);
    manager.addIssue (issue, c.show, c.notify);

    EXPECT_EQ (order(), c.after);
    EXPECT_EQ (current(), c.current);
    EXPECT_EQ (messages(), c.messages);

    // A rejected duplicate keeps hash 0, so it can never remove or select its queued twin.
    const auto expectedHash = manager.containsIssue (issue) ? ZARActionableIssueManager::hashIdentifier (issue->getIdentifier()) : 0u;
    EXPECT_EQ (issue->identifierHash.load(), expectedHash);
}

// In "a*b" a shown c lands behind a, giving "acb" with c current and two messages. With notify off
// the order is the same but nothing is posted, whereas a shown duplicate leaves the queue alone
// and posts the pop-up request whatever notify says. Test names use the index because the labels
// contain spaces, which GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P (
    Cases, ZARIssueQueueAdd,
    ::testing::Values (
        AddCase { "into an empty queue, quietly", "", 'c', false, true, "c", "c", { changed } },
        AddCase { "into an empty queue, shown", "", 'c', true, true, "c", "c", { changed, popUp } },
        AddCase { "without show: waits behind the current", "a*b", 'c', false, true, "acb", "a", { changed } },
        AddCase { "with show: becomes current", "a*b", 'c', true, true, "acb", "c", { changed, popUp } },
        AddCase { "behind a current issue that is not the first", "ab*", 'c', false, true, "abc", "b", { changed } },
        AddCase { "notify false posts nothing even with show", "a*b", 'c', true, false, "acb", "c", {} },
        AddCase { "notify false, show false", "a*b", 'c', false, false, "acb", "a", {} },
        AddCase { "a blocking issue keeps the pop-up", "a*X", 'c', true, true, "acX", "a", { changed, popUp } },
        AddCase { "a blocking issue shown takes over from another", "a*X", 'Y', true, true, "aYX", "Y", { changed, popUp } },
        AddCase { "the missing folder wins over a new blocking issue", "Na*", 'Y', true, true, "NaY", "N", { changed, popUp } },
        AddCase { "the missing folder holds against a non-blocking issue", "Na*", 'c', true, true, "Nac", "a", { changed, popUp } },
        AddCase { "the missing folder shown makes itself current", "a*b", 'N', true, true, "aNb", "N", { changed, popUp } },
        AddCase { "a duplicate with show only asks for the pop-up", "a*b", 'b', true, true, "ab", "a", { popUp } },
        AddCase { "a duplicate with show and no notify still asks", "a*b", 'b', true, false, "ab", "a", { popUp } },
        AddCase { "a duplicate without show posts nothing", "a*b", 'a', false, true, "ab", "a", {} }),
    [] (const auto& info)
    { return "Case" + std::to_string (info.index); });

TEST_P (ZARIssueQueueRemove, ReselectsTheCurrentIssue)
{
    const auto& c = GetParam();
    build (c.before);
    manager.removeIssue (byLetter[c.removed]);

    EXPECT_EQ (order(), c.after) << c.label;
    EXPECT_EQ (current(), c.current) << c.label;
    // Builds a list of that many equal messages, so an unexpected pop-up request fails the check
    // as well as a wrong count.
    EXPECT_EQ (messages(), Messages ((size_t) c.changedMessages, changed)) << c.label;
    EXPECT_FALSE (manager.containsIssue (byLetter[c.removed])) << c.label;
}

// Removing b from "ab*c" moves on to c, and removing the last issue of "abc*" wraps to a. Blocking
// issues override this: taking c out of "a*XYc" moves the current from a to Y although a is still
// queued, and that move adds no second message.
INSTANTIATE_TEST_SUITE_P (
    Cases, ZARIssueQueueRemove,
    ::testing::Values (
        RemoveCase { "the current issue: the next one follows", "ab*c", 'b', "ac", "c", 2 },
        RemoveCase { "the current last issue: back to the first", "abc*", 'c', "ab", "a", 2 },
        RemoveCase { "another issue: the current stays", "a*bc", 'b', "ac", "a", 1 },
        RemoveCase { "with two blocking issues left the later one wins", "a*XYc", 'c', "aXY", "Y", 1 },
        RemoveCase { "the current with blocking issues left", "XYa*", 'a', "XY", "Y", 2 },
        RemoveCase { "the only issue", "a*", 'a', "", "", 2 }),
    [] (const auto& info)
    { return "Case" + std::to_string (info.index); });

// The manager tells a queued object from an equal one by the hash it stores in the object on
// adding. The rejected twin keeps 0, so the calls with it, like the one with a null pointer,
// change nothing and post nothing.
TEST_F (ZARIssueQueue, AnObjectNeverQueuedRemovesAndSelectsNothing)
{
    build ("a*b");
    auto twin = make ('b'); // same title and description as the queued b
    manager.addIssue (twin, true, true);
    EXPECT_EQ (messages(), Messages { popUp });
    EXPECT_EQ (twin->identifierHash.load(), 0u);

    manager.removeIssue (twin);
    manager.setCurrentIssue (twin);
    manager.removeIssue (nullptr);
    EXPECT_EQ (order(), "ab");
    EXPECT_EQ (current(), "a");
    EXPECT_FALSE (manager.containsIssue (twin));
    EXPECT_TRUE (manager.containsIssue (byLetter['b']));
    EXPECT_TRUE (messages().empty());
}

TEST_F (ZARIssueQueue, PagesRoundInBothDirectionsAndCountsPositions)
{
    // Paging an empty queue is allowed: it posts nothing, and position 0 means there is no current
    // issue.
    manager.showAdjacentIssue (true);
    manager.showAdjacentIssue (false);
    EXPECT_TRUE (messages().empty());
    EXPECT_EQ (manager.getCurrentIssuePosition(), 0);
    EXPECT_EQ (manager.getCurrentIssue(), nullptr);

    build ("a*bc");
    EXPECT_EQ (manager.getCurrentIssuePosition(), 1);
    // True pages backwards and false forwards, both wrapping round. From a in "abc" the first step
    // goes back to c at position 3, the next forward to a, the last to b at position 2.
    manager.showAdjacentIssue (true);
    EXPECT_EQ (current(), "c");
    EXPECT_EQ (manager.getCurrentIssuePosition(), manager.getNumIssues());
    manager.showAdjacentIssue (false);
    EXPECT_EQ (current(), "a");
    manager.showAdjacentIssue (false);
    EXPECT_EQ (current(), "b");
    EXPECT_EQ (manager.getCurrentIssuePosition(), 2);
    EXPECT_EQ (messages(), (Messages { changed, changed, changed }));

    manager.setCurrentIssue (byLetter['c']);
    EXPECT_EQ (current(), "c");
    EXPECT_EQ (messages(), Messages { changed });
}

// The message is posted for each paging call, even though the current issue stays the same.
TEST_F (ZARIssueQueue, OneIssuePagesOntoItselfAndStillAnnounces)
{
    build ("a*");
    manager.showAdjacentIssue (true);
    manager.showAdjacentIssue (false);
    EXPECT_EQ (current(), "a");
    EXPECT_EQ (messages(), (Messages { changed, changed }));
}

// A hidden issue counts for hasIssues but not for hasIssuesToShow. A blocking one counts for both,
// even with its own show flag off.
TEST_F (ZARIssueQueue, WhatCountsAsSomethingToShow)
{
    EXPECT_FALSE (manager.hasIssuesToShow());
    EXPECT_FALSE (manager.hasIssues());

    auto hidden = std::make_shared<ZARTestIssue> ("h", false, false);
    manager.addIssue (hidden, false, false);
    EXPECT_TRUE (manager.hasIssues());
    EXPECT_FALSE (manager.hasIssuesToShow());
    EXPECT_FALSE (manager.hasBlockingIssue());

    manager.addIssue (std::make_shared<ZARTestIssue> ("H", true, false), false, false);
    EXPECT_TRUE (manager.hasIssuesToShow());
    EXPECT_TRUE (manager.hasBlockingIssue());
    EXPECT_EQ (manager.getNumIssues(), 2);
}

TEST_F (ZARIssueQueue, RemovesEveryQuestionAndNothingElse)
{
    build ("a*b");
    const auto question = [this] (const juce::String& title)
    { return std::make_shared<ZARIssues::YesNo> (
          &processor, title, "", "", [] {}, nullptr, "Yes", "No"); };
    manager.addIssue (question ("first"), false, false);
    manager.addIssue (question ("second"), false, false);
    ASSERT_EQ (manager.getNumIssues(), 4);
    bus.take();

    // Questions hold the pop-up: removing the first makes the second current, so removing that steps on first.
    manager.removeYesNoIssues();
    EXPECT_EQ (order(), "ab");
    // One message for removing the first question, then two for removing the other, which is
    // current by then.
    EXPECT_EQ (messages(), (Messages { changed, changed, changed }));
}

// With no bytes to mix in, the hash is the untouched FNV offset basis, so an empty identifier
// still differs from the 0 of an issue never queued.
TEST (ZARIssueQueueHash, IsSixtyFourBitFnv1a)
{
    EXPECT_EQ (ZARActionableIssueManager::hashIdentifier (""), 14695981039346656037ull);
    EXPECT_EQ (ZARActionableIssueManager::hashIdentifier ("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ (ZARActionableIssueManager::hashIdentifier ("foobar"), 0x85944171f73967e8ull);
}

TEST_F (ZARIssueQueue, DeletionReleasesTheIssuesWithoutAWord)
{
    // Held in a local instead of byLetter, because another owner would spoil the exact use counts
    // below.
    auto issue = make ('a');
    {
        // Shares the fixture's processor, so a message posted by its destructor would show up on
        // the recorded bus.
        ZARActionableIssueManager local (&processor);
        local.addIssue (issue, true, false);
        EXPECT_EQ (issue.use_count(), 2);
    }
    EXPECT_EQ (issue.use_count(), 1);
    EXPECT_TRUE (messages().empty());
}

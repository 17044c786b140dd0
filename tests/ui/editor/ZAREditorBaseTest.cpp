/*
 * Opens real editors on a processor and checks their window size, drawing scale, stored settings
 * and what remains after they close. Values mostly go in through the global info, and a message
 * posted on the bus then makes the open editor act on them. Sizes also travel back: once the base
 * size of 746 x 431 is known, a resize stores the new width divided by 746 as the scale factor.
 * That factor is kept in a settings file which several processors share, so it can outlive the
 * editor and the processor that wrote it.
 */
#include "ui/editor/EditorTestSupport.h"

#include "services/ZARActionableIssueManagerInterface.h"
#include "support/MessageLoop.h"
#include "support/ZARScopedRevealHook.h"
#include "services/issues/Notification.h"
#include "services/issues/YesNo.h"
#include "ui/editor/ZARMainView.h"
#include "ui/editor/ZARSharedLookAndFeel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using namespace EditorTestSupport;

namespace
{
class ZAREditorBaseTest : public ::testing::Test
{
protected:
    // The stored factor is cleared before each test, because a size left by an earlier test would
    // otherwise decide how the next editor opens.
    void SetUp() override
    {
        processor = makeProcessor();
        forgetStoredFactor (*processor);
    }

    // Editors are locals of the test bodies, so they are destroyed before this member and never
    // outlive the processor they point to.
    std::unique_ptr<VeloxenAudioProcessor> processor;
};

// One row pairs a factor with the whole-pixel window it must give; the tests derive the expected
// stored ratio from the width, not from the factor.
struct ScaleStepCase
{
    double factor;
    int width, height;
};

// 746 and 431 times each step; halves go up (215.5, 932.5, 1305.5, 646.5).
const ScaleStepCase scaleStepCases[] = {
    { 0.5, 373, 216 },
    { 0.6, 448, 259 },
    { 0.7, 522, 302 },
    { 0.8, 597, 345 },
    { 0.9, 671, 388 },
    { 1.0, 746, 431 },
    { 1.1, 821, 474 },
    { 1.25, 933, 539 },
    { 1.5, 1119, 647 },
    { 1.75, 1306, 754 },
    { 2.0, 1492, 862 },
};
} // namespace

TEST_F (ZAREditorBaseTest, EveryScaleStepFromTheMessageSizesTheWindowAndStoresItsWidthRatio)
{
    auto editor = openEditor (*processor);
    ASSERT_NE (editor, nullptr);

    for (const auto& step : scaleStepCases)
    {
        // The property has to be set before the message is posted, since the message carries only
        // its name and the editor takes the factor from the global info.
        processor->getGlobalInfo()->setProperty (scaleFactorKey, step.factor);
        post (*processor, "EDITOR_SCALE_FACTOR_CHANGED");
        EXPECT_EQ (editor->getWidth(), step.width) << step.factor;
        EXPECT_EQ (editor->getHeight(), step.height) << step.factor;
        // Exact equality holds because both sides are the same double division. At 0.6 the window
        // is 448 wide, so 448 / 746 = 0.60054 is stored rather than 0.6.
        EXPECT_EQ (storedFactor (*processor), step.width / 746.0) << "the raw ratio, never snapped";

        // The main view keeps its layout and is drawn by one uniform transform.
        auto& mainView = editor->getMainView();
        EXPECT_EQ (mainView.getBounds(), juce::Rectangle<int> (0, 0, 746, 431));
        EXPECT_EQ (mainView.getTransform(), juce::AffineTransform::scale ((float) (step.width / 746.0)));
    }

    // A finished preset load applies the stored factor too. The loop left the window at 1492, so
    // 933 (932.5 rounded up) can only come from this second message.
    processor->getGlobalInfo()->setProperty (scaleFactorKey, 1.25);
    post (*processor, "PRESET_LOAD_FINISHED");
    EXPECT_EQ (editor->getBounds().getWidth(), 933);
}

// What an editor leaves stored is its width's ratio (1306 / 746 at 175 %, whose height alone would be
// 754.5): the next size from it is still the step's, at every step.
TEST_F (ZAREditorBaseTest, TheStoredWidthRatioOfEveryStepGivesThatStepsSizeAgain)
{
    auto editor = openEditor (*processor);
    for (const auto& step : scaleStepCases)
    {
        // Scaling and rounding each side on its own would miss here: 431 x 1306 / 746 is 754.54,
        // which rounds to 755, while the step's height is 754.
        processor->getGlobalInfo()->setProperty (scaleFactorKey, step.width / 746.0);
        post (*processor, "EDITOR_SCALE_FACTOR_CHANGED");
        EXPECT_EQ (editor->getWidth(), step.width) << step.factor;
        EXPECT_EQ (editor->getHeight(), step.height) << step.factor;
        if (step.factor <= 1.5)
        {
            // This second editor exists only for the check. Opening fits the window to the
            // display, which a message does not, hence the limit of 1.5 (1119 x 647).
            EXPECT_EQ (openEditor (*processor)->getHeight(), step.height) << step.factor << ", opened";
        }
    }
}

TEST_F (ZAREditorBaseTest, StoredStepsThatFitTheDisplayOpenAtTheirSize)
{
    for (const auto& step : scaleStepCases)
    {
        if (step.factor > 1.5)
            continue; // larger windows depend on the test display's size; the screen-size entries cover them

        processor->getGlobalInfo()->setProperty (scaleFactorKey, step.factor);
        // Each pass closes its editor before the next factor is set, so every size checked comes
        // from opening and not from a message.
        auto editor = openEditor (*processor);
        EXPECT_EQ (editor->getWidth(), step.width) << step.factor;
        EXPECT_EQ (editor->getHeight(), step.height) << step.factor;
    }
}

TEST_F (ZAREditorBaseTest, AHostResizeStoresTheRawRatioAndTheNextEditorOpensAtThatWidth)
{
    {
        auto editor = openEditor (*processor);
        editor->setSize (900, 520);
        EXPECT_EQ (storedFactor (*processor), 900.0 / 746.0);
        EXPECT_EQ (editor->getMainView().getBounds(), juce::Rectangle<int> (0, 0, 746, 431));
        EXPECT_EQ (editor->getMainView().getTransform(), juce::AffineTransform::scale ((float) (900.0 / 746.0)));
    }

    // The first editor is gone by now, so the size can come only from the stored factor: 900 / 746
    // = 1.2064, and 431 times that is 519.97, which gives 520.
    auto reopened = openEditor (*processor);
    EXPECT_EQ (reopened->getWidth(), 900);
    EXPECT_EQ (reopened->getHeight(), 520);
}

TEST_F (ZAREditorBaseTest, TheResizeRulesKeepTheAspectRatioBetweenHalfAndFourTimesTheBaseSize)
{
    auto editor = openEditor (*processor);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are half and four times the base: 746 x 0.5 = 373 and 746 x 4 = 2984 across, 431
    // x 4 = 1724 down.
    EXPECT_EQ (constrainer->getMinimumWidth(), 373);
    EXPECT_EQ (constrainer->getMinimumHeight(), 215) << "below the exact 215.5, so the smallest step keeps its 373 x 216";
    EXPECT_EQ (constrainer->getMaximumWidth(), 2984);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1724);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 746.0 / 431.0);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (storedFactor (*processor), 1.0) << "setting the rules resized nothing";
}

TEST_F (ZAREditorBaseTest, UnusableStoredFactorsFromAHandEditedFileOpenANormalWindow)
{
    const auto file = processor->getGlobalInfo()->getSettingsFile();
    for (const auto* text : { "0", "-1.5", "nan", "inf", "-inf", "abc" })
    {
        // The whole file is replaced while the processor is alive. Zero, negative, non-finite and
        // non-numeric text must all end in the base size, with 1.0 stored in place of the bad
        // value.
        ASSERT_TRUE (file.replaceWithText (juce::String ("<GLOBAL_INFO EDITOR_SCALE_FACTOR=\"") + text + "\" LOG_LEVEL=\"3\"/>"));
        auto editor = openEditor (*processor);
        EXPECT_EQ (editor->getWidth(), 746) << text;
        EXPECT_EQ (editor->getHeight(), 431) << text;
        EXPECT_EQ (storedFactor (*processor), 1.0) << text;
    }

    // The same for a value that never saw the file.
    processor->getGlobalInfo()->getTree().setProperty (scaleFactorKey, std::numeric_limits<double>::quiet_NaN(), nullptr);
    // NaN needs its own case because every ordered comparison with it is false, so a test for "too
    // small" or "too large" alone would let it through.
    EXPECT_EQ (openEditor (*processor)->getWidth(), 746);
}

TEST_F (ZAREditorBaseTest, AResizeBeforeTheBaseSizeIsKnownStoresNothing)
{
    // Adds nothing to the base class, so no derived constructor supplies a base size and there is
    // no width to divide by when the resize arrives.
    struct BareEditor : public ZAREditorBase
    {
        BareEditor (juce::AudioProcessor& p, ZARProcessorInterface* services)
            : ZAREditorBase (p, services) {}
    };

    // 1.25 differs both from the default 1.0 and from 500 / 746 = 0.67, so a write of either value
    // would show.
    processor->getGlobalInfo()->setProperty (scaleFactorKey, 1.25);
    BareEditor editor { *processor, processor.get() };
    editor.setSize (500, 300);
    EXPECT_EQ (storedFactor (*processor), 1.25);
}

TEST (ZAREditorBaseLookAndFeel, EditorsShareOneLookAndFeelThatTheLastOneToCloseDestroys)
{
    auto first = makeProcessor();
    auto second = makeProcessor();
    auto firstEditor = openEditor (*first);
    auto secondEditor = openEditor (*second);

    auto* shared = dynamic_cast<ZARLookAndFeel*> (&firstEditor->getLookAndFeel());
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (&secondEditor->getLookAndFeel(), shared);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (ZARSharedLookAndFeel::getNumReferences(), 2);
    EXPECT_EQ (shared->processorInterface, second.get()) << "the editor opened last stored its services";

    // A weak reference sees the object being deleted without keeping it alive, which makes the
    // moment of destruction testable.
    const juce::WeakReference<juce::LookAndFeel> watch (shared);
    secondEditor.reset();
    ASSERT_NE (watch.get(), nullptr);
    EXPECT_EQ (shared->processorInterface, nullptr) << "no pointer to the closed editor's services is left behind";
    // The second processor goes while the shared look-and-feel lives on for the first editor; a
    // pointer still kept to it would dangle from here.
    second.reset();

    firstEditor.reset();
    EXPECT_EQ (watch.get(), nullptr);
    EXPECT_EQ (ZARSharedLookAndFeel::getNumReferences(), 0);
    EXPECT_EQ (dynamic_cast<ZARLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the desktop is back on the framework's own look-and-feel";

    // The shared object can be made afresh after its last user has gone, and counting starts again
    // at one.
    auto next = openEditor (*first);
    EXPECT_NE (dynamic_cast<ZARLookAndFeel*> (&next->getLookAndFeel()), nullptr);
    EXPECT_EQ (ZARSharedLookAndFeel::getNumReferences(), 1);
}

TEST_F (ZAREditorBaseTest, TheTooltipSettingSwitchesTheTooltipWindowOnItsMessage)
{
    auto editor = openEditor (*processor);
    auto& tooltips = editor->getTooltipWindow();
    EXPECT_EQ (tooltips.getParentComponent(), editor.get());

    // Setting the property alone must leave the window as it is; only the message applies it, in
    // both directions.
    processor->getGlobalInfo()->setProperty ("TOOLTIP_STATE", false);
    EXPECT_TRUE (tooltips.tooltipsEnabled) << "the processor starts with tooltips on; nothing changes before the message";
    post (*processor, "TOOLTIP_STATE_CHANGED");
    EXPECT_FALSE (tooltips.tooltipsEnabled);

    processor->getGlobalInfo()->setProperty ("TOOLTIP_STATE", true);
    post (*processor, "TOOLTIP_STATE_CHANGED");
    EXPECT_TRUE (tooltips.tooltipsEnabled);
}

TEST_F (ZAREditorBaseTest, OpenGLAttachesWhenSwitchedOnAndDetachesWhenSwitchedOff)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";

    // Switched on before the editor opens, so the first attachment needs no message, only a window
    // on the desktop.
    processor->getGlobalInfo()->setProperty ("ENABLE_OPEN_GL", true);
    auto editor = openEditor (*processor);
    EXPECT_EQ (juce::OpenGLContext::getContextAttachedTo (*editor), nullptr) << "not in a window yet";

    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    auto* context = juce::OpenGLContext::getContextAttachedTo (*editor);
    ASSERT_NE (context, nullptr);
    EXPECT_EQ (context->getImageCacheSize(), (size_t) 64 * 1024 * 1024);

    // Mesa's software driver behind the virtual display creates a real context.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    // The native context is not there at once after attaching, so the message loop runs in 20 ms
    // slices until it appears or five seconds have passed.
    while (context->getRawContext() == nullptr && juce::Time::getMillisecondCounter() < deadline)
        MessageLoop::runFor (20);
    EXPECT_NE (context->getRawContext(), nullptr);

    processor->getGlobalInfo()->setProperty ("ENABLE_OPEN_GL", false);
    post (*processor, "ENABLE_OPEN_GL_CHANGED");
    EXPECT_EQ (juce::OpenGLContext::getContextAttachedTo (*editor), nullptr);

    processor->getGlobalInfo()->setProperty ("ENABLE_OPEN_GL", true);
    post (*processor, "ENABLE_OPEN_GL_CHANGED");
    EXPECT_NE (juce::OpenGLContext::getContextAttachedTo (*editor), nullptr);

    editor->removeFromDesktop();
}

TEST_F (ZAREditorBaseTest, AScreenshotIsAPngOfTwiceTheWindowSizeInTheDesktopFolder)
{
    const juce::TemporaryFile home;
    ASSERT_TRUE (home.getFile().createDirectory());
    const auto previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    // HOME points to a temporary folder while the shot is taken, which keeps the picture off the
    // real desktop. It is restored before the next assertion, so a failing ASSERT cannot leave it
    // changed for later tests.
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);

    auto editor = openEditor (*processor);
    // Has to exist before the message is posted, since it collects the files that get revealed.
    ZARScopedRevealHook reveals;
    const auto& revealed = reveals.revealed;
    post (*processor, "TAKE_UI_SCREENSHOT");
    setenv ("HOME", previousHome.toRawUTF8(), 1);

    const auto desktop = home.getFile().getChildFile ("Desktop");
    ASSERT_TRUE (desktop.isDirectory()) << "the missing desktop folder is created";
    const auto shots = desktop.findChildFiles (juce::File::findFiles, false, "Veloxen *.png");
    ASSERT_EQ (shots.size(), 1);
    // "Veloxen 1234.png" leaves "1234", the time in milliseconds; it may differ from now by at
    // most a minute.
    const auto millis = shots[0].getFileNameWithoutExtension().fromFirstOccurrenceOf ("Veloxen ", false, false);
    EXPECT_TRUE (millis.containsOnly ("0123456789")) << millis;
    EXPECT_NEAR (millis.getLargeIntValue(), juce::Time::currentTimeMillis(), 60000);

    const auto image = juce::ImageFileFormat::loadFrom (shots[0]);
    EXPECT_EQ (image.getWidth(), 1492);
    EXPECT_EQ (image.getHeight(), 862);
    // The flanger panel covers the window: the shot shows its plate as the panel draws it at twice the size.
    auto& mainView = editor->getMainView();
    const auto panel = mainView.createComponentSnapshot (mainView.getLocalBounds(), true, 2.0f);
    // The points are in pixels of the doubled picture: (700, 400) is (350, 200) in the main view.
    // A difference of 3 per colour channel is allowed.
    for (const auto& p : { juce::Point<int> (700, 400), juce::Point<int> (1200, 120) })
    {
        const auto shot = image.getPixelAt (p.x, p.y), drawn = panel.getPixelAt (p.x, p.y);
        EXPECT_EQ (shot.getAlpha(), 0xff) << p.toString();
        EXPECT_NEAR (shot.getRed(), drawn.getRed(), 3) << p.toString();
        EXPECT_NEAR (shot.getGreen(), drawn.getGreen(), 3) << p.toString();
        EXPECT_NEAR (shot.getBlue(), drawn.getBlue(), 3) << p.toString();
    }
    ASSERT_EQ (revealed.size(), 1u);
    EXPECT_EQ (revealed[0], shots[0]);
}

TEST_F (ZAREditorBaseTest, ClosingTheEditorRemovesOnlyTheYesNoQuestions)
{
    auto* issues = processor->getActionableIssueManager();
    auto question = std::make_shared<ZARIssues::YesNo> (
        processor.get(), "Question", "", "", [] {}, nullptr, "Yes", "No");
    auto notice = std::make_shared<ZARIssues::Notification> (processor.get(), "Notice", "", "");
    issues->addIssue (question, false, false);
    issues->addIssue (notice, false, false);

    // Opens and closes in one statement. Both issues were added before, so the question must go
    // even though this editor did not raise it.
    openEditor (*processor).reset();

    const auto left = issues->getIssues();
    ASSERT_EQ (left.size(), 1u);
    EXPECT_EQ (left[0], notice);
}

// Each processor holds its own settings in memory but both write one file. Saving a whole stale
// copy would undo the other's change, so the writes alternate, and the file must end with 0, 4 and
// the last width's ratio, 933 / 746.
TEST (ZAREditorBaseSettings, TwoInstancesResizingInTurnKeepEachOthersSettingsInTheFile)
{
    auto first = makeProcessor();
    auto second = makeProcessor();
    forgetStoredFactor (*first);
    auto firstEditor = openEditor (*first);
    auto secondEditor = openEditor (*second);

    first->getGlobalInfo()->setProperty ("FRAME_RATE_INDEX", 0);
    secondEditor->setSize (900, 520);
    second->getGlobalInfo()->setProperty ("LOG_LEVEL", 4);
    firstEditor->setSize (821, 474);
    secondEditor->setSize (933, 539);

    const auto xml = juce::parseXML (first->getGlobalInfo()->getSettingsFile());
    ASSERT_NE (xml, nullptr);
    // The fallback of -1 tells a missing attribute from a stored 0.
    EXPECT_EQ (xml->getIntAttribute ("FRAME_RATE_INDEX", -1), 0);
    EXPECT_EQ (xml->getIntAttribute ("LOG_LEVEL", -1), 4);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("EDITOR_SCALE_FACTOR"), 933.0 / 746.0);
}

TEST_F (ZAREditorBaseTest, DragsAreAnnouncedOnTheBus)
{
    auto editor = openEditor (*processor);
    juce::StringArray heard;
    ZARMessageListener listener { processor.get() };
    // The callback holds a reference to the list, which is declared before the listener and so
    // outlives it.
    listener.messageCallback = [&heard] (const ZARMessage* m)
    { heard.add (m->id); };
    for (const auto* id : { "GLOBAL_DRAG_STARTED", "GLOBAL_DRAG_FINISHED" })
    {
        processor->getMessageManager()->addListener (id, &listener);
        listener.addListenedMessage (id);
    }

    const juce::DragAndDropTarget::SourceDetails details { {}, nullptr, {} };
    // No message loop runs between these calls and the comparison, so both announcements must be
    // delivered before the calls return.
    editor->dragOperationStarted (details);
    editor->dragOperationEnded (details);
    EXPECT_EQ (heard, juce::StringArray ({ "GLOBAL_DRAG_STARTED", "GLOBAL_DRAG_FINISHED" }));
}

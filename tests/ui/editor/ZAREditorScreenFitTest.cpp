#include "ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

// First opens on small screens. Each test runs as its own CTest entry under a virtual display of the size
// in its name (tests/CMakeLists.txt); the regular run leaves them out.

using namespace EditorTestSupport;

namespace
{
// The display has no task bar or window manager, so its work area is the whole screen.
void expectWorkArea (int width, int height)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_EQ (display->userArea, juce::Rectangle<int> (0, 0, width, height)) << "run under a " << width << "x" << height << " screen";
}

std::unique_ptr<VeloxenAudioProcessor> processorWithFactor (const juce::var& factor)
{
    auto processor = makeProcessor();
    forgetStoredFactor (*processor);
    if (! factor.isVoid())
        processor->getGlobalInfo()->setProperty (scaleFactorKey, factor);
    return processor;
}
} // namespace

TEST (ZAREditorScreenFit, WorkArea1920x1080OpensAtOne)
{
    expectWorkArea (1920, 1080);
    auto processor = processorWithFactor ({});
    auto editor = openEditor (*processor);
    EXPECT_EQ (editor->getWidth(), 746);
    EXPECT_EQ (editor->getHeight(), 431);
    EXPECT_EQ (storedFactor (*processor), 1.0);
    EXPECT_EQ (editor->getNearestFittingScaleFactor (2.0), 2.0);
}

TEST (ZAREditorScreenFit, WorkArea800x450FirstOpensAtTheLargestFittingStep)
{
    expectWorkArea (800, 450);
    auto processor = processorWithFactor ({});
    auto editor = openEditor (*processor);

    // 431 > 450 x 0.95, so 1.0 does not fit; 0.9 does.
    EXPECT_EQ (editor->getWidth(), 671);
    EXPECT_EQ (editor->getHeight(), 388);
    EXPECT_EQ (storedFactor (*processor), 671.0 / 746.0);
}

TEST (ZAREditorScreenFit, WorkArea1366x728BringsATooLargeStoredFactorDown)
{
    expectWorkArea (1366, 728);
    auto processor = processorWithFactor (2.0);
    auto editor = openEditor (*processor);

    // 1492 pixels exceed 1366 x 0.99; 1.75 would need more than 728 x 0.95 down.
    EXPECT_EQ (editor->getWidth(), 1119);
    EXPECT_EQ (editor->getHeight(), 647);
    EXPECT_EQ (storedFactor (*processor), 1119.0 / 746.0);

    // A size the user left that fits is kept as it is, and a message-driven change skips the fit.
    editor->setSize (1000, 578);
    EXPECT_EQ (openEditor (*processor)->getWidth(), 1000);
    processor->getGlobalInfo()->setProperty (scaleFactorKey, 2.0);
    post (*processor, "EDITOR_SCALE_FACTOR_CHANGED");
    EXPECT_EQ (editor->getWidth(), 1492);
}

TEST (ZAREditorScreenFit, WorkArea320x200FallsBackToTheSmallestStep)
{
    expectWorkArea (320, 200);
    auto processor = processorWithFactor ({});
    auto editor = openEditor (*processor);
    EXPECT_EQ (editor->getWidth(), 373);
    EXPECT_EQ (editor->getHeight(), 216);
    EXPECT_EQ (editor->getNearestFittingScaleFactor (1.0), 0.5);
}

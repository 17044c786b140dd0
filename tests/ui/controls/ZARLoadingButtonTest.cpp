/*
 * Checks a button that swaps its text for a spinner when clicked and stays disabled until its
 * owner calls stopLoading. The fixture puts the control in a real desktop window, sends clicks as
 * a press and a release, and renders the loading text separately to count its pixels. The layout
 * tests rely on one rule: spinner, gap and loading text form a group centred in the 200 x 40
 * control.
 */
#include "ui/controls/ZARLoadingButton.h"

#include "constants/ZARFonts.h"
#include "ui/kit/KitTestImages.h"
#include "ui/kit/KitTestServices.h"
#include "ui/kit/KitTestShadows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::MouseEvent leftPress (juce::Component& c, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 5.0f, 5.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

// Shown in a window: the spinner only advances while it is on screen.
class LoadingButtonTest : public ::testing::Test
{
protected:
    // The control is sized and made visible before its window goes on the desktop, so each test
    // starts with the control on screen and its layout done.
    LoadingButtonTest()
    {
        services.setFrameRateIndex (2);
        loading.setBounds (0, 0, 200, 40);
        window.setBounds (50, 50, 200, 40);
        window.addAndMakeVisible (loading);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~LoadingButtonTest() override { window.removeFromDesktop(); }

    void click()
    {
        auto& button = loading.getButton();
        button.mouseDown (leftPress (button, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
        // The release carries no button flags, as the button is already up. Calling through
        // Component still reaches the button's own mouseUp, because the method is virtual.
        static_cast<juce::Component&> (button).mouseUp (leftPress (button, {}));
    }

    // The spinner is a 16 x 16 square on the vertical middle of the 40 high control. A centre of
    // 100 gives (92, 12, 16, 16).
    juce::Rectangle<int> expectedSpinner (int centreX) const { return { centreX - 8, 20 - 8, 16, 16 }; }

    // Calls just paintOverChildren on an empty canvas, so the button's background and the spinner,
    // which are child components, do not appear in the image.
    juce::Image renderText()
    {
        auto image = makeCanvas (loading.getWidth(), loading.getHeight());
        juce::Graphics g (image);
        loading.paintOverChildren (g);
        return image;
    }

    // Declared first so that it outlives the control, which keeps using it through the pointer
    // given here.
    KitTestServices services;
    ZARLoadingButton loading { &services };
    juce::Component window;
};

TEST_F (LoadingButtonTest, IsBuiltAsARaisedNonToggleButtonWithAHiddenSmallSpinnerAndItsOwnShadow)
{
    auto& button = loading.getButton();
    EXPECT_EQ (button.getStyleId(), 4);
    EXPECT_FALSE (button.getClickingTogglesState());
    // Two shadows are involved: the one in the button's style is switched off, while the one
    // belonging to the whole control stays on.
    EXPECT_EQ (button.getStyle().shadow->getTargetComponent(), &button);
    EXPECT_FALSE (button.getStyle().shadow->isShadowEnabled());
    EXPECT_EQ (button.getBounds(), loading.getLocalBounds());

    EXPECT_FALSE (loading.getAnimation().isVisible());
    EXPECT_FLOAT_EQ (loading.getAnimation().dotDiameter, 3.0f);

    const auto* ownShadow = findShadowOf (loading);
    ASSERT_NE (ownShadow, nullptr);
    EXPECT_TRUE (ownShadow->isShadowEnabled());
    EXPECT_EQ (ownShadow->getShadowType(), 10);
    EXPECT_EQ (ownShadow->getMargin(), 20);
}

TEST_F (LoadingButtonTest, AClickLoadsUntilTheOwnerStopsItThenAllIsAsBefore)
{
    loading.setTexts ("Download", "Downloading");
    int actions = 0;
    bool loadingWhenActionRan = false;
    // The state is recorded inside the callback to prove the order: loading has begun by the time
    // the action runs, so an action may call stopLoading itself.
    loading.setOnClick ([&]
                        {
                            ++actions;
                            loadingWhenActionRan = loading.isLoadingNow(); });

    auto& button = loading.getButton();
    auto& spinner = loading.getAnimation();
    EXPECT_EQ (button.getButtonText(), "Download");
    EXPECT_TRUE (button.isEnabled());

    click();
    EXPECT_EQ (actions, 1);
    EXPECT_TRUE (loadingWhenActionRan);
    EXPECT_TRUE (loading.isLoadingNow());
    EXPECT_EQ (button.getButtonText(), "");
    EXPECT_FALSE (button.isEnabled());
    EXPECT_TRUE (spinner.isVisible());
    EXPECT_TRUE (spinner.isVBlankCallbackEnabled());

    loading.stopLoading();
    EXPECT_FALSE (loading.isLoadingNow());
    EXPECT_EQ (button.getButtonText(), "Download");
    EXPECT_TRUE (button.isEnabled());
    EXPECT_FALSE (spinner.isVisible());
    EXPECT_FALSE (spinner.isVBlankCallbackEnabled());

    loading.stopLoading(); // already idle: nothing
    EXPECT_EQ (button.getButtonText(), "Download");

    // A second full click shows that stopping leaves the button usable, not just looking idle.
    click();
    EXPECT_EQ (actions, 2);
    EXPECT_TRUE (loading.isLoadingNow());
}

TEST_F (LoadingButtonTest, ASecondStartWhileLoadingDoesNothing)
{
    loading.startLoading();
    auto& spinner = loading.getAnimation();
    // Frames are called by hand so that the elapsed time is above zero; a restart would then be
    // visible as a smaller value.
    for (int i = 0; i < 10; ++i)
        spinner.onVBlankFrame();
    const auto elapsed = spinner.getElapsedMs();
    ASSERT_GT (elapsed, 0.0f);

    loading.startLoading();
    EXPECT_FLOAT_EQ (spinner.getElapsedMs(), elapsed) << "the spinner was not restarted";
    EXPECT_TRUE (loading.isLoadingNow());
}

TEST_F (LoadingButtonTest, StartingUndoesTheDisabledButtonsDimming)
{
    auto& button = loading.getButton();
    // Stands for the dimming of a disabled button. Loading disables the button too, but it must
    // still be drawn at full strength.
    button.setAlpha (0.75f);
    loading.startLoading();
    EXPECT_FALSE (button.isEnabled());
    EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);
}

TEST_F (LoadingButtonTest, SpinnerIsCentredAloneAndBesideTheLoadingText)
{
    auto& spinner = loading.getAnimation();
    loading.setTexts ("Send", "");
    EXPECT_EQ (spinner.getBounds(), expectedSpinner (100));

    loading.setTexts ("Send", "Sending report");
    const auto textWidth = loading.getButton().getStyle().font.getStringWidthFloat ("Sending report");
    // Half the text width and 4 more go to the left of the middle. For a 60 wide text the
    // spinner's centre is 66, so it covers 58 to 74; the text runs from 82 to 142, and the whole
    // group is centred on 100.
    const auto besideText = (int) std::lround (100.0f - textWidth / 2.0f - 4.0f);
    // Requires a clear shift, so that a spinner left in the middle cannot pass through rounding.
    ASSERT_LT (besideText, 100 - 10);
    EXPECT_EQ (spinner.getBounds(), expectedSpinner (besideText));

    // Texts changed while loading: the button stays empty and the spinner follows the new text.
    loading.startLoading();
    loading.setTexts ("Send", "Wait");
    EXPECT_EQ (loading.getButton().getButtonText(), "");
    const auto shorter = (int) std::lround (100.0f - loading.getButton().getStyle().font.getStringWidthFloat ("Wait") / 2.0f - 4.0f);
    EXPECT_EQ (spinner.getBounds(), expectedSpinner (shorter));
    // A shorter text needs less room, so the spinner moves back towards the middle.
    EXPECT_GT (shorter, besideText);
}

TEST_F (LoadingButtonTest, LoadingTextIsDrawnRightOfTheSpinnerOnlyWhileLoading)
{
    loading.setTexts ("Send", "Sending");
    const auto transparent = juce::Colour (0x00000000);
    EXPECT_EQ (countPixelsOtherThan (renderText(), loading.getLocalBounds(), transparent), 0) << "idle";

    loading.startLoading();
    const auto image = renderText();
    const auto textWidth = ZARFonts::uiFont12().getStringWidthFloat ("Sending");
    // The text starts 12 right of where it would start if centred alone: half of the 16 wide
    // spinner plus 4. This mirrors the spinner's shift to the left.
    const auto textX = (int) (100.0f - textWidth / 2.0f + 8.0f + 4.0f);
    const auto textEnd = (int) std::ceil ((float) textX + textWidth);

    // The image is split into three strips: nothing left of the text, nothing right of it, and
    // enough pixels between them to be real glyphs. One extra column at the right end allows for
    // smoothed edges.
    EXPECT_EQ (countPixelsOtherThan (image, { 0, 0, textX, 40 }, transparent), 0);
    EXPECT_EQ (countPixelsOtherThan (image, { textEnd + 1, 0, 200 - textEnd - 1, 40 }, transparent), 0);
    EXPECT_GT (countPixelsOtherThan (image, { textX, 0, textEnd - textX + 1, 40 }, transparent), 20);
    // Glyph edges are partly transparent, so the text colour is read from the most opaque pixel.
    expectColourNear (mostOpaqueIn (image, loading.getLocalBounds()), juce::Colour (0xffe4e4eb), "text colour", 2);

    // The control is still loading here, so it is the empty text that leaves the image blank.
    loading.setTexts ("Send", "");
    EXPECT_EQ (countPixelsOtherThan (renderText(), loading.getLocalBounds(), transparent), 0) << "no loading text";
}
} // namespace

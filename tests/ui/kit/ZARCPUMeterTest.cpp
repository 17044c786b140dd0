/*
 * Runs the load meter on a real processor and checks when it measures, which loads it takes over,
 * what it paints and what its click menu lists. The fixture writes a settings file, builds the
 * processor that reads it, and puts the meter on top. A test then sets a load, delivers one frame
 * by a direct call and paints into an image, which is compared with colours and text worked out
 * here. Painting also moves the meter's memory of its last two readings on, so the number of
 * render calls in a test matters.
 */
#include "ui/kit/KitTestImages.h"
#include "ui/kit/ZARCPUMeter.h"

#include "constants/ZARConstants.h"
#include "constants/ZARFonts.h"
#include "core/ZARFolders.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARMessageManagerInterface.h"
#include "plugin/ZARProcessorProfiler.h"
#include "support/ZAROfflineRender.h"
#include "support/ZARScriptedMenus.h"
#include "support/ZARStubProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr juce::uint32 background = 0xff282c33;
constexpr juce::uint32 violet = 0xff8d7aff;
constexpr juce::uint32 red = 0xffff4647;

// Developer mode is read once, when the processor starts: the file must be in place before.
struct SettingsFile
{
    explicit SettingsFile (const juce::String& xml) { file.replaceWithText (xml); }
    // Removes the file again, so that the next fixture does not start from these settings.
    ~SettingsFile() { file.deleteFile(); }
    const juce::File file = ZARFolders::getProductFile ("global.settings");
};

const juce::String developerModeWithProfiling { R"(<GLOBAL_INFO DEV_FEATURES_MODE="1"><DEV_FEATURES_VALUE_TREE PROCESSOR_PROFILING="1"/></GLOBAL_INFO>)" };

// The real processor's settings, bus, audio settings and load measuring; only the load read per frame
// is the test's, since a measured one cannot be chosen.
class MeterServices : public ZARStubProcessor
{
public:
    MeterServices()
        : plugin (ZAROfflineRender::makeProcessor())
    {
        // Both pointers are borrowed from the plugin, so a setting or message sent through these
        // services reaches the objects the processor itself uses.
        globalInfo = plugin->getGlobalInfo();
        messageManager = plugin->getMessageManager();
    }

    juce::AudioProcessor* getAudioProcessor() override { return plugin.get(); }
    float getCpuLoad() override { return load; }
    // Passed on to the real processor, so that measuring() shows whether the meter's request
    // arrived at the profiler.
    void setProfilingEnabled (bool enabled) override { plugin->setProfilingEnabled (enabled); }

    bool measuring() { return plugin->getProfiler().isEnabled(); }

    // Stores the value before announcing it, because the meter looks the feature up when the
    // message arrives and would otherwise find the old value. The tests check the outcome straight
    // after this call, so they rely on the message being delivered before postMessage returns.
    void setFeature (bool on)
    {
        globalInfo->setDevFeature (ZARProcessorProfilingId, on);
        messageManager->postMessage ("PROCESSOR_PROFILING_CHANGED");
    }

    std::unique_ptr<VeloxenAudioProcessor> plugin;
    float load = 0.0f;
};

// Answers the hover question from a flag, so a test can paint the lightened look without a window
// or a real mouse.
class HoverableMeter : public ZARCPUMeter
{
public:
    using ZARCPUMeter::ZARCPUMeter;
    bool hovered = false;

protected:
    bool isHovered() const override { return hovered; }
};

// Builds a single left press at (10, 10) by hand, since no window is there to deliver one. The
// component is both the event and the originating component, and press time equals event time, so
// it reads as a fresh click and not as a drag.
juce::MouseEvent clickOn (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 10.0f, 10.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

class CPUMeterTest : public ::testing::Test
{
protected:
    // The settings text is a parameter so that a derived fixture can start the processor from a
    // different file.
    explicit CPUMeterTest (const juce::String& settings = developerModeWithProfiling)
        : settingsFile (settings)
    {
        meter = std::make_unique<HoverableMeter> (&services);
        meter->setSize (200, 20);
    }

    // Calls paint directly. Each call counts as one paint for the two-reading memory, even when
    // the returned image is thrown away.
    juce::Image render()
    {
        auto image = makeCanvas (200, 20);
        juce::Graphics g (image);
        meter->paint (g);
        return image;
    }

    // Goes straight to onVBlankFrame, so neither the frame rate nor a switched-off callback
    // decides whether the load is seen.
    void frameWithLoad (float load)
    {
        services.load = load;
        meter->onVBlankFrame();
    }

    // The bar runs from the left edge to the load's share of the width; row 2 lies above the text.
    static void expectBarUpTo (const juce::Image& image, float load, juce::Colour colour)
    {
        // A load of 0.9 ends the bar at column 180: column 177 must still be bar and column 183
        // background. The three columns of slack keep a rounded or blended edge out of the
        // comparison.
        const auto end = (int) (200.0f * load);
        expectColourNear (image.getPixelAt (10, 2), colour, "bar start");
        expectColourNear (image.getPixelAt (end - 3, 2), colour, "bar end");
        // At 99% and 100% the bar ends at 198 and 200, which leaves no column to look at behind
        // it.
        if (end + 3 < 200)
            expectColourNear (image.getPixelAt (end + 3, 2), juce::Colour (background), "after the bar");
    }

    // The percentage as the meter draws it over the given colour, compared where the text lies.
    static void expectText (const juce::Image& image, const juce::String& text, juce::Colour under)
    {
        auto expected = makeCanvas (200, 20);
        {
            juce::Graphics g (expected);
            g.fillAll (under);
            g.setFont (ZARFonts::uiFont10());
            g.setColour (juce::Colour (0xffe4e4eb));
            g.drawText (text, expected.getBounds(), juce::Justification::centred, true);
        }
        // Counting the differing pixels gives one failure per text instead of one per pixel. A
        // channel may be off by up to 3.
        int different = 0;
        // Columns 60 to 139 have one plain colour behind the text only if the bar ends at or
        // before column 60 (load up to 30%) or reaches column 140 (load from 70%). A load in
        // between would put the bar's edge inside the compared area and fail.
        for (int y = 0; y < 20; ++y)
            for (int x = 60; x < 140; ++x)
            {
                const auto a = image.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                different += std::abs (a.getRed() - b.getRed()) > 3 || std::abs (a.getGreen() - b.getGreen()) > 3 || std::abs (a.getBlue() - b.getBlue()) > 3;
            }
        EXPECT_EQ (different, 0) << text;
    }

    // The order of these members matters. The file is written before the services build the
    // processor that reads it, and the meter is destroyed first, while the services it points to
    // still exist.
    SettingsFile settingsFile;
    MeterServices services;
    // A menu opened by the meter waits here until dismissed, so a test can read its items and
    // options.
    ZARScriptedMenus menus;
    std::unique_ptr<HoverableMeter> meter;
};

class CPUMeterOutsideDeveloperModeTest : public CPUMeterTest
{
protected:
    // The feature is stored, but without developer mode it reads as off.
    CPUMeterOutsideDeveloperModeTest()
        : CPUMeterTest (R"(<GLOBAL_INFO><DEV_FEATURES_VALUE_TREE PROCESSOR_PROFILING="1"/></GLOBAL_INFO>)") {}
};

// The bar colour worked out independently of the meter: violet below 75%, red from 100%, and a
// quarter sine in between. The sine rises steeply at first: 0.76 is sin(0.02 pi) = 0.063 of the
// way to red, 0.9 already sin(0.3 pi) = 0.809.
juce::Colour rampColour (float load)
{
    if (load >= 1.0f)
        return juce::Colour (red);
    if (load < 0.75f)
        return juce::Colour (violet);
    return juce::Colour (violet).interpolatedWith (juce::Colour (red), (float) std::sin ((load - 0.75) * 4.0 * juce::MathConstants<double>::pi / 2.0));
}
} // namespace

TEST_F (CPUMeterOutsideDeveloperModeTest, IsBlankDeafToClicksAndDoesNotMeasure)
{
    EXPECT_FALSE (meter->isProfilingEnabled());
    EXPECT_FALSE (meter->isVBlankCallbackEnabled());
    EXPECT_FALSE (services.measuring());

    // The direct call gets past the switched-off callback, so a meter that stays blank here does
    // so by its own check. Blank means fully transparent: not even the background is painted.
    frameWithLoad (0.6f);
    EXPECT_EQ (countPixelsOtherThan (render(), { 0, 0, 200, 20 }, juce::Colour (0x00000000)), 0);

    meter->mouseDown (clickOn (*meter));
    EXPECT_FALSE (menus.hasPending());

    services.messageManager->postMessage ("PROCESSOR_PROFILING_CHANGED");
    EXPECT_FALSE (meter->isProfilingEnabled());
    EXPECT_FALSE (services.measuring());
}

TEST_F (CPUMeterTest, FollowsTheDeveloperFeatureAndStartsFromZeroAtEachSwitch)
{
    EXPECT_TRUE (meter->isProfilingEnabled());
    EXPECT_TRUE (meter->isVBlankCallbackEnabled());
    EXPECT_TRUE (services.measuring());

    // A load other than zero is needed first, or the return to zero below would prove nothing.
    frameWithLoad (0.4f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLoad(), 0.4f);

    services.setFeature (false);
    EXPECT_FALSE (meter->isProfilingEnabled());
    EXPECT_FALSE (meter->isVBlankCallbackEnabled());
    EXPECT_FALSE (services.measuring());
    EXPECT_EQ (meter->getDisplayedLoad(), 0.0f);
    EXPECT_EQ (countPixelsOtherThan (render(), { 0, 0, 200, 20 }, juce::Colour (0x00000000)), 0);

    services.setFeature (true);
    EXPECT_TRUE (meter->isProfilingEnabled());
    EXPECT_TRUE (services.measuring());
    // The services still report 0.4 here, but no frame has run since the switch, so the old load
    // must not reappear.
    EXPECT_EQ (meter->getDisplayedLoad(), 0.0f);
    expectText (render(), "0%", juce::Colour (background));
}

TEST_F (CPUMeterTest, TakesANewLoadOnlyWhenItMovedByMoreThanOnePercentPoint)
{
    frameWithLoad (0.5f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLoad(), 0.5f);
    // Half a point above or below the held 0.5 is ignored. The later 0.52 is two points away and
    // is taken over.
    frameWithLoad (0.505f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLoad(), 0.5f);
    frameWithLoad (0.495f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLoad(), 0.5f);
    frameWithLoad (0.52f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLoad(), 0.52f);
    frameWithLoad (0.3f);
    EXPECT_FLOAT_EQ (meter->getDisplayedLoad(), 0.3f);
}

TEST_F (CPUMeterTest, ShowsTheHigherOfTheLastTwoReadings)
{
    frameWithLoad (0.9f);
    auto image = render();
    expectBarUpTo (image, 0.9f, rampColour (0.9f));
    expectText (image, "90%", rampColour (0.9f));

    frameWithLoad (0.3f);
    image = render();
    expectBarUpTo (image, 0.9f, rampColour (0.9f));
    expectText (image, "90%", rampColour (0.9f));

    // No frame runs between these two paints. The paint before saw 0.9 and 0.3 and showed the
    // higher one; painting once more pushes 0.9 out and leaves 0.3 twice.
    image = render();
    expectBarUpTo (image, 0.3f, rampColour (0.3f));
    expectText (image, "30%", juce::Colour (background));
}

TEST_F (CPUMeterTest, BarTurnsFromVioletToRedOnAQuarterSineAboveThreeQuarters)
{
    const struct
    {
        float load;
        const char* text;
    } cases[] { { 0.2f, "20%" }, { 0.74f, "74%" }, { 0.76f, "76%" }, { 0.8f, "80%" }, { 0.9f, "90%" }, { 0.99f, "99%" }, { 1.0f, "100%" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Passing through zero frees each case from the one before it. It also makes every load a
        // large jump: going from 0.99 straight to 1.0 is a step of one point, which is not enough
        // to be taken over.
        frameWithLoad (0.0f);
        render();
        render(); // both of the last two readings are 0 now
        frameWithLoad (c.load);
        const auto image = render();
        expectBarUpTo (image, c.load, rampColour (c.load));
        expectText (image, c.text, c.load >= 0.7f ? rampColour (c.load) : juce::Colour (background));
    }

    // The example of the design: 0.8 moves sin(0.1 pi) = 0.309 of the way to red.
    EXPECT_NEAR (std::sin (0.1 * juce::MathConstants<double>::pi), 0.309, 0.001);
}

TEST_F (CPUMeterTest, HoverLightensTheWholeMeter)
{
    frameWithLoad (0.5f);
    render();
    meter->hovered = true;
    const auto image = render();
    // An alpha of 0x1a is 26 of 255, so about a tenth of the light tone is blended over the bar
    // and the bare background alike.
    const auto overlay = juce::Colour (0x1ae4e4eb);
    expectColourNear (image.getPixelAt (10, 2), rampColour (0.5f).overlaidWith (overlay), "over the bar", 2);
    expectColourNear (image.getPixelAt (190, 2), juce::Colour (background).overlaidWith (overlay), "over the background", 2);
}

TEST_F (CPUMeterTest, ClickShowsTheAudioSettingsOfThePreparedProcessorAsDisabledItems)
{
    ZAROfflineRender::prepare (*services.plugin, 48000.0, 256);
    // Read back from the processor instead of being written down, because the processor decides
    // its own latency.
    const auto latency = services.plugin->getLatencySamples();

    meter->mouseDown (clickOn (*meter));
    ASSERT_TRUE (menus.hasPending());
    EXPECT_EQ (menus.pending().options.getTargetComponent(), meter.get());
    const std::vector<std::pair<int, juce::String>> items {
        { 1, "Sample rate: 48000 Hz" },
        { 2, "Block size: 256 samples" },
        { 3, "Latency: " + juce::String (latency) + " samples (" + juce::String (latency / 48.0, 1) + " ms)" },
    };
    EXPECT_EQ (menus.pendingItems(), items);
    for (juce::PopupMenu::MenuItemIterator it (menus.pending().menu); it.next();)
        EXPECT_FALSE (it.getItem().isEnabled) << it.getItem().text;
    // The first menu has to go before the second click, or hasPending could be answered by the old
    // one.
    menus.dismiss();

    // The example of the design: 64 samples at 44.1 kHz.
    ZAROfflineRender::prepare (*services.plugin, 44100.0, 512);
    // Set after prepare, so that preparing cannot replace it. 64 / 44.1 = 1.451 ms, shown with one
    // decimal as 1.5.
    services.plugin->setLatencySamples (64);
    meter->mouseDown (clickOn (*meter));
    ASSERT_TRUE (menus.hasPending());
    EXPECT_EQ (menus.pendingItems()[2].second, "Latency: 64 samples (1.5 ms)");
    EXPECT_EQ (menus.pendingItems()[0].second, "Sample rate: 44100 Hz");
    menus.dismiss();
}

TEST_F (CPUMeterTest, DestructionSwitchesMeasuringOffThoughTheFeatureStaysOn)
{
    // If measuring were already off here, the check after the reset would pass without the
    // destructor doing anything.
    ASSERT_TRUE (services.measuring());
    meter.reset();
    EXPECT_FALSE (services.measuring());
    EXPECT_TRUE (services.globalInfo->getDevFeature (ZARProcessorProfilingId));
}

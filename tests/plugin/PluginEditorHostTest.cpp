#include "constants/ZARPalette.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/XWindowPixels.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/ZARActionableIssueView.h"
#include "ui/editor/ZARCoreEffectLfoPanel.h"
#include "ui/editor/ZAREffectMorphingLFODisplay.h"
#include "ui/editor/ZAREffectPanelBackplate.h"
#include "ui/editor/ZAREffectPanelMiniMeter.h"
#include "ui/editor/ZAREffectPanelPresetBar.h"
#include "ui/editor/ZARVeloxenDisplay.h"
#include "ui/editor/ZARVeloxenKeyboard.h"
#include "ui/kit/ZARCPUMeter.h"
#include "ui/kit/ZARLoadingAnimation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <malloc.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
constexpr double hostSampleRate = 48000.0;
constexpr int hostBlockSize = 256;
constexpr int waitMs = 20000;
// Of the sampled points, those that must agree with the editor's own rendering; the rest may be parts that
// move with the audio, which the reference does not get.
constexpr double matchingShare = 0.9;

double cpuSeconds (clockid_t clock)
{
    timespec now {};
    clock_gettime (clock, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// A host's audio callback: blocks of a tone through the instance, back to back or at a sound card's
// pace, until stopped.
class ToneThread
{
public:
    explicit ToneThread (juce::AudioPluginInstance& pluginToDrive, bool atSoundCardPace = false)
        : plugin (pluginToDrive)
        , paced (atSoundCardPace)
        , thread ([this]
                  { run(); })
    {
    }

    ~ToneThread() { stop(); }

    void stop()
    {
        running.store (false);
        if (thread.joinable())
            thread.join();
    }

    std::int64_t blocks() const noexcept { return completed.load(); }
    bool allFinite() const noexcept { return finite.load(); }
    float lastPeak() const noexcept { return peak.load(); }
    double longestGapMs() const noexcept { return longestGap.load(); }
    // Processor time of the audio thread itself so far.
    double threadCpuSeconds() const noexcept { return threadCpu.load(); }

    // Pumps the message thread (the plug-in's own runs on it) until a few more blocks have completed.
    bool keepsProcessing()
    {
        const auto target = blocks() + 3;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;
        while (blocks() < target && juce::Time::getMillisecondCounter() < deadline)
            MessageLoop::runFor (5);
        return blocks() >= target;
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, hostBlockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        auto previousEnd = std::chrono::steady_clock::now();
        auto due = previousEnd;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (std::chrono::duration<double> (hostBlockSize / hostSampleRate));
        const auto cpuStart = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        while (running.load())
        {
            for (int i = 0; i < hostBlockSize; ++i)
            {
                const auto sample = 0.4f * (float) std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * 440.0 / hostSampleRate;
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }
            plugin.processBlock (buffer, midi);

            float blockPeak = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < hostBlockSize; ++i)
                {
                    const auto value = buffer.getSample (ch, i);
                    if (! std::isfinite (value))
                        finite.store (false);
                    else
                        blockPeak = std::max (blockPeak, std::abs (value));
                }
            peak.store (blockPeak);

            const auto end = std::chrono::steady_clock::now();
            const auto gap = std::chrono::duration<double, std::milli> (end - previousEnd).count();
            previousEnd = end;
            if (completed.load() > 0 && gap > longestGap.load())
                longestGap.store (gap);
            threadCpu.store (cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - cpuStart);
            completed.fetch_add (1);

            if (paced)
            {
                due += period;
                std::this_thread::sleep_until (due);
                previousEnd = std::chrono::steady_clock::now();
            }
        }
    }

    juce::AudioPluginInstance& plugin;
    const bool paced;
    std::atomic<bool> running { true };
    std::atomic<std::int64_t> completed { 0 };
    std::atomic<bool> finite { true };
    std::atomic<float> peak { 0.0f };
    std::atomic<double> longestGap { 0.0 };
    std::atomic<double> threadCpu { 0.0 };
    std::thread thread;
};

// A host's plug-in window: a bare desktop window at the screen's top left holding the editor.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* editorToShow)
        : editor (editorToShow)
    {
        addAndMakeVisible (*editor);
        setBounds (0, 0, editor->getWidth(), editor->getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    // The editor goes before its window, as hosts do.
    ~HostWindow() override { editor.reset(); }

    void childBoundsChanged (juce::Component* child) override { setSize (child->getWidth(), child->getHeight()); }

    juce::AudioProcessorEditor& getEditor() { return *editor; }

    // The X window the plug-in's own window is embedded into.
    unsigned long embeddingWindow()
    {
        std::function<juce::XEmbedComponent*(juce::Component&)> find = [&] (juce::Component& parent) -> juce::XEmbedComponent*
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* embed = dynamic_cast<juce::XEmbedComponent*> (child))
                    return embed;
                if (auto* nested = find (*child))
                    return nested;
            }
            return nullptr;
        };
        auto* embed = find (*editor);
        return embed != nullptr ? embed->getHostWindowID() : 0;
    }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

constexpr juce::uint32 editorBackground = 0xff1c1f24;

int distinctColours (const XWindowPixels::Image& image)
{
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 3)
        for (int x = 0; x < image.width; x += 3)
            colours.insert (image.at (x, y));
    return (int) colours.size();
}

int distinctColours (const XWindowPixels::Image& image, juce::Rectangle<int> area)
{
    std::set<std::uint32_t> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            colours.insert (image.at (x, y));
    return (int) colours.size();
}

int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}

bool close (std::uint32_t rgb, juce::Colour colour, int tolerance)
{
    return std::abs ((int) ((rgb >> 16) & 0xff) - colour.getRed()) <= tolerance
           && std::abs ((int) ((rgb >> 8) & 0xff) - colour.getGreen()) <= tolerance
           && std::abs ((int) (rgb & 0xff) - colour.getBlue()) <= tolerance;
}

// Share of a grid over the whole editor where the server's pixels agree with the editor's own rendering.
// A share, not every point: the meters and the LFO display move with the audio.
double shareMatching (const XWindowPixels::Image& image, const juce::Image& reference)
{
    if (image.width != reference.getWidth() || image.height != reference.getHeight())
        return 0.0;

    int matching = 0, total = 0;
    constexpr int columns = 40, rows = 24;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const auto x = (2 * column + 1) * image.width / (2 * columns);
            const auto y = (2 * row + 1) * image.height / (2 * rows);
            matching += close (image.at (x, y), reference.getPixelAt (x, y), 24) ? 1 : 0;
            ++total;
        }
    return matching / (double) total;
}

template <typename ComponentType>
std::vector<ComponentType*> findAll (juce::Component& parent)
{
    std::vector<ComponentType*> found;
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<ComponentType*> (child))
            found.push_back (match);
        for (auto* nested : findAll<ComponentType> (*child))
            found.push_back (nested);
    }
    return found;
}

// Mean colour of an area, every other pixel.
juce::Colour meanColour (const std::function<std::uint32_t (int, int)>& pixelAt, juce::Rectangle<int> area)
{
    double sums[3] = {};
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
        {
            const auto rgb = pixelAt (x, y);
            sums[0] += (rgb >> 16) & 0xff;
            sums[1] += (rgb >> 8) & 0xff;
            sums[2] += rgb & 0xff;
            ++count;
        }
    if (count == 0)
        return {};
    return juce::Colour ((juce::uint8) (sums[0] / count), (juce::uint8) (sums[1] / count), (juce::uint8) (sums[2] / count));
}

// Each static area of the default screen, where the layout puts it in the in-process editor (its transform
// scales base positions by the factor): the server's pixels there have that area's colours and are not
// the bare background.
void expectStaticAreasDrawn (const XWindowPixels::Image& pixels, VeloxenAudioProcessorEditor& reference, const juce::Image& referenceImage)
{
    std::vector<std::pair<juce::String, juce::Component*>> areas;
    for (auto* area : findAll<ZAREffectPanelBackplate> (reference))
        areas.emplace_back ("backplate", area);
    for (auto* area : findAll<ZAREffectPanelPresetBar> (reference))
        areas.emplace_back ("preset bar", area);
    for (auto* area : findAll<ZARVeloxenKeyboard> (reference))
        areas.emplace_back ("keyboard", area);
    for (auto* area : findAll<ZARCoreEffectLfoPanel> (reference))
        areas.emplace_back ("LFO panel", area);
    const auto visibleIn = [&] (juce::Component* component)
    {
        for (; component != nullptr && component != &reference; component = component->getParentComponent())
            if (! component->isVisible())
                return false;
        return true;
    };
    for (auto* knob : findAll<ZARKnobContainer> (reference))
        if (visibleIn (knob))
            areas.emplace_back ("knob " + juce::String (areas.size()), knob);
    ASSERT_GE (areas.size(), 8u) << "backplate, preset bar, keyboard, LFO panel and the knobs";

    const auto hostPixel = [&] (int x, int y)
    { return pixels.at (x, y); };
    const auto referencePixel = [&] (int x, int y)
    { return (std::uint32_t) referenceImage.getPixelAt (x, y).getARGB() & 0xffffffu; };
    for (const auto& [name, component] : areas)
    {
        SCOPED_TRACE (name.toStdString());
        const auto bounds = reference.getLocalArea (component, component->getLocalBounds()).getIntersection ({ pixels.width, pixels.height });
        ASSERT_FALSE (bounds.isEmpty());
        const auto host = meanColour (hostPixel, bounds);
        const auto expected = meanColour (referencePixel, bounds);
        EXPECT_TRUE (close ((std::uint32_t) host.getARGB() & 0xffffffu, expected, 12)) << host.toDisplayString (false) << " where the layout gives " << expected.toDisplayString (false);
        EXPECT_GT (distinctColours (pixels, bounds), 1) << "a painted area, not a flat fill";
    }

    // Offline, with writable folders, nothing needs the user: no issue pop-up over the screen.
    for (auto* issueView : findAll<ZARActionableIssueView> (reference))
        EXPECT_FALSE (issueView->isVisible());
}

juce::Image toImage (const XWindowPixels::Image& pixels)
{
    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixelAt (x, y, juce::Colour (0xff000000u | pixels.at (x, y)));
    return image;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk() && stream.setPosition (0) && stream.truncate().wasOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << file.getFullPathName();
}

// scripts/screenshot.sh asks for the default screen as the host shows it, for the README.
void writeScreenshotIfAsked (const XWindowPixels::Image& pixels)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("VELOXEN_SCREENSHOT", {});
    if (path.isEmpty() || pixels.isEmpty())
        return;
    writePng (toImage (pixels), juce::File (path));
}

// The framework look's own colours that the product's palette does not use: a control that falls back on
// the framework's drawing shows them (its slider thumb once drew a blue quarter-disc at every knob).
std::set<std::uint32_t> hostFrameworkColours()
{
    std::set<std::uint32_t> palette;
    for (const auto colour : ZARPalette)
        palette.insert (colour & 0xffffffu);
    std::set<std::uint32_t> colours;
    const auto scheme = juce::LookAndFeel_V4::getDarkColourScheme();
    for (int i = 0; i < juce::LookAndFeel_V4::ColourScheme::numColours; ++i)
    {
        const auto colour = scheme.getUIColour ((juce::LookAndFeel_V4::ColourScheme::UIColour) i).getARGB() & 0xffffffu;
        if (palette.count (colour) == 0)
            colours.insert (colour);
    }
    return colours;
}

void expectNoFrameworkColours (const XWindowPixels::Image& pixels)
{
    static const auto framework = hostFrameworkColours();
    int count = 0;
    juce::Point<int> first;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (framework.count (pixels.at (x, y)) > 0 && count++ == 0)
                first = { x, y };
    EXPECT_EQ (count, 0) << "pixels in the framework's colours, the first at " << first.toString();
}

// Every run gets its own data root and home: the global settings and the desktop folder are the test's.
class PluginEditorHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a server the framework cannot open the host's window; run under xvfb-run.
        ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "needs an X display";
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veloxen-editor-host-", "", false);
        ASSERT_TRUE (root.getChildFile ("data").createDirectory());
        ASSERT_TRUE (root.getChildFile ("home/Desktop").createDirectory());
        previousDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
        errorsBefore = XWindowPixels::ScopedErrorHandler::errorCount();
    }

    void TearDown() override
    {
        setenv ("XDG_DATA_HOME", previousDataHome.toRawUTF8(), 1);
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        root.deleteRecursively();
    }

    // Written through the plug-in's own settings holder, as an earlier session would have left it.
    static void storeScaleFactor (double factor)
    {
        auto processor = EditorTestSupport::makeProcessor();
        processor->getGlobalInfo()->setProperty (EditorTestSupport::scaleFactorKey, factor);
        processor->getGlobalInfo()->save();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        juce::String error;
        auto instance = HostedPlugin::loadBuiltVst3 (hostSampleRate, hostBlockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        if (instance != nullptr)
            instance->prepareToPlay (hostSampleRate, hostBlockSize);
        return instance;
    }

    void resizeInTheHostTo (double step);
    void showsTheDefaultScreenAt (double step);
    void matchesItsReferencePicture (const juce::String& name, double step, bool scaleMode);

    int newXErrors() const { return XWindowPixels::ScopedErrorHandler::errorCount() - errorsBefore; }

    XWindowPixels::ScopedErrorHandler xErrors;
    juce::File root;
    juce::String previousDataHome, previousHome;
    int errorsBefore = 0;
};
// Every scale step and the reference pictures need windows up to 1492 x 862 wholly on screen: these run as
// their own CTest entry under a 1920 x 1080 virtual screen (tests/CMakeLists.txt), which the regular run
// of the editor tests does not have.
class PluginEditorHostOnLargeScreen : public PluginEditorHost
{
protected:
    void SetUp() override
    {
        PluginEditorHost::SetUp();
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        ASSERT_NE (display, nullptr);
        ASSERT_GE (display->userArea.getWidth(), 1508) << "run under a 1920x1080 screen (ctest does)";
        ASSERT_GE (display->userArea.getHeight(), 908) << "run under a 1920x1080 screen (ctest does)";
    }
};

// A state chunk as the host keeps it, with the effect node's scale mode switched on: the same bytes as the
// plug-in's own, with only that property changed.
juce::MemoryBlock withScaleModeOn (const juce::MemoryBlock& hostState)
{
    auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
        return {};
    auto* componentElement = host->getChildByName ("IComponent");
    juce::MemoryBlock component;
    if (! component.fromBase64Encoding (componentElement->getAllSubText()) || component.getSize() < 9)
        return {};

    // The plug-in's chunk, then the wrapper's own data, kept as they are.
    const auto textSize = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4);
    if (9 + textSize > component.getSize())
        return {};
    auto chunk = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) (9 + textSize));
    if (chunk == nullptr)
        return {};

    std::function<juce::XmlElement*(juce::XmlElement&)> findNode = [&] (juce::XmlElement& element) -> juce::XmlElement*
    {
        if (element.hasAttribute ("FlangerMode"))
            return &element;
        for (auto* child : element.getChildIterator())
            if (auto* found = findNode (*child))
                return found;
        return nullptr;
    };
    auto* node = findNode (*chunk);
    if (node == nullptr)
        return {};
    node->setAttribute ("ScaleModeBypassed", 0);

    juce::MemoryBlock rebuilt;
    juce::AudioProcessor::copyXmlToBinary (*chunk, rebuilt);
    rebuilt.append (static_cast<const char*> (component.getData()) + 9 + textSize, component.getSize() - 9 - textSize);
    componentElement->deleteAllTextElements();
    componentElement->addTextElement (rebuilt.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*host, result);
    return result;
}

// Where the picture moves by itself: the voice and LFO displays, the meters and the busy spinner. Taken
// from the in-process editor's layout at the same scale, a little grown for the soft edges.
std::vector<juce::Rectangle<int>> animatedAreas (juce::Component& editor)
{
    std::vector<juce::Rectangle<int>> areas;
    const auto add = [&] (juce::Component* component)
    { areas.push_back (editor.getLocalArea (component, component->getLocalBounds()).expanded (3)); };
    for (auto* c : findAll<ZARVeloxenDisplay> (editor))
        add (c);
    for (auto* c : findAll<ZAREffectMorphingLFODisplay> (editor))
        add (c);
    for (auto* c : findAll<ZAREffectPanelMiniMeter> (editor))
        add (c);
    for (auto* c : findAll<ZARCPUMeter> (editor))
        add (c);
    for (auto* c : findAll<ZARLoadingAnimation> (editor))
        add (c);
    return areas;
}

bool inAny (const std::vector<juce::Rectangle<int>>& areas, int x, int y)
{
    for (const auto& area : areas)
        if (area.contains (x, y))
            return true;
    return false;
}

// A pixel differs when a channel is further off than rounding and font smoothing put it.
constexpr int pixelTolerance = 8;
// Of the still pixels, the share that may differ: 24 at 100 %. Runs differ by at most a dozen (the LFO
// column's knobs now and then); the yellow of one small icon changed by 16 changes 42, a knob face moved
// by two pixels more than a thousand.
constexpr double differingShareAllowed = 0.0001;

bool differs (std::uint32_t a, std::uint32_t b)
{
    for (const auto shift : { 16, 8, 0 })
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > pixelTolerance)
            return true;
    return false;
}
} // namespace

// Opens the built editor at 100 % in a host window, sizes the window to a step as a user's drag of the
// host's frame would leave it, and closes it again: the editor itself stores what the next one opens at.
void PluginEditorHost::resizeInTheHostTo (double step)
{
    SCOPED_TRACE (step);
    storeScaleFactor (1.0);
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    auto* editor = instance->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);

    const auto width = ZAREditorBase::toNearestPixel (VeloxenAudioProcessorEditor::editorBaseWidth * step);
    const auto height = ZAREditorBase::toNearestPixel (VeloxenAudioProcessorEditor::editorBaseHeight * step);
    {
        HostWindow window (editor);
        MessageLoop::runFor (100);
        window.getEditor().setSize (width, height);
        MessageLoop::runFor (100);
        EXPECT_EQ (window.getEditor().getWidth(), width);
        EXPECT_EQ (window.getEditor().getHeight(), height);
        // The framework's embedding answers the plug-in window's resize with a call posted against itself:
        // it has to run before the window goes, or it runs on a deleted embedding.
        MessageLoop::runPostedMessages();
        MessageLoop::runPostedMessages();
    }

    auto settings = EditorTestSupport::makeProcessor();
    EXPECT_NEAR (EditorTestSupport::storedFactor (*settings), (double) width / VeloxenAudioProcessorEditor::editorBaseWidth, 1.0e-9) << "the ratio of the width";
}

// Opens the built editor at the stored scale factor in a host window while audio runs, and reads its
// pixels back from the X server.
void PluginEditorHost::showsTheDefaultScreenAt (double step)
{
    SCOPED_TRACE (step);

    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    ToneThread audio (*instance);
    ASSERT_TRUE (audio.keepsProcessing());

    auto* editor = instance->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    HostWindow window (editor);

    const auto expectedWidth = ZAREditorBase::toNearestPixel (VeloxenAudioProcessorEditor::editorBaseWidth * step);
    const auto expectedHeight = ZAREditorBase::toNearestPixel (VeloxenAudioProcessorEditor::editorBaseHeight * step);

    // The same editor in this process, at the same stored factor, says what each pixel should be.
    auto referenceProcessor = EditorTestSupport::makeProcessor();
    auto referenceEditor = EditorTestSupport::openEditor (*referenceProcessor);
    ASSERT_NE (referenceEditor, nullptr);

    XWindowPixels::Image pixels;
    juce::Image reference;
    double share = 0.0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;
    do
    {
        MessageLoop::runFor (100);
        reference = referenceEditor->createComponentSnapshot (referenceEditor->getLocalBounds(), true, 1.0f);
        if (const auto host = window.embeddingWindow())
            pixels = XWindowPixels::readEmbeddedWindow (host);
        share = shareMatching (pixels, reference);
    } while (share < matchingShare && juce::Time::getMillisecondCounter() < deadline);

    EXPECT_EQ (editor->getWidth(), expectedWidth);
    EXPECT_EQ (editor->getHeight(), expectedHeight);
    ASSERT_FALSE (pixels.isEmpty());
    EXPECT_EQ (pixels.width, expectedWidth);
    EXPECT_EQ (pixels.height, expectedHeight);
    EXPECT_GE (share, matchingShare) << "the server's pixels differ from the editor's own rendering";

    // Painted, not a bare window: the editor's background in the outermost corner pixels, whatever the scale
    // (a pixel further in already meets the panels at the smallest step).
    for (const auto& corner : { juce::Point<int> (0, 0), juce::Point<int> (pixels.width - 1, 0),
                                juce::Point<int> (0, pixels.height - 1), juce::Point<int> (pixels.width - 1, pixels.height - 1) })
        EXPECT_TRUE (close (pixels.at (corner.x, corner.y), juce::Colour (editorBackground), 2)) << corner.toString();
    EXPECT_GE (distinctColours (pixels), distinctColours (reference) / 2);
    expectStaticAreasDrawn (pixels, *referenceEditor, reference);
    expectNoFrameworkColours (pixels);

    EXPECT_TRUE (audio.keepsProcessing());
    audio.stop();
    EXPECT_TRUE (audio.allFinite());
    EXPECT_GT (audio.lastPeak(), 0.0f);
    std::cout << "[ scale " << step << " ] longest gap between audio blocks: " << audio.longestGapMs() << " ms\n";
    EXPECT_EQ (newXErrors(), 0);
}

// The smallest step, the default, one step between and the largest whose window fits a 1280 x 1024 screen.
TEST_F (PluginEditorHost, TheBuiltEditorShowsItsDefaultScreenAtEachScaleWhileAudioRuns)
{
    for (const auto step : { 0.5, 1.0, 1.25, 1.5 })
    {
        storeScaleFactor (step);
        showsTheDefaultScreenAt (step);
    }
}

TEST_F (PluginEditorHost, FiftyOpenAndCloseCyclesKeepAudioRunningAndLeakNothing)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    ToneThread audio (*instance);
    ASSERT_TRUE (audio.keepsProcessing());

    auto referenceProcessor = EditorTestSupport::makeProcessor();
    auto referenceEditor = EditorTestSupport::openEditor (*referenceProcessor);
    ASSERT_NE (referenceEditor, nullptr);
    const auto reference = referenceEditor->createComponentSnapshot (referenceEditor->getLocalBounds(), true, 1.0f);
    referenceEditor.reset();
    referenceProcessor.reset();

    size_t heapAtTenth = 0, heapAtFiftieth = 0;
    for (int cycle = 1; cycle <= 50; ++cycle)
    {
        SCOPED_TRACE (cycle);
        {
            auto* editor = instance->createEditorIfNeeded();
            ASSERT_NE (editor, nullptr);
            HostWindow window (editor);

            // Shown means drawn: wait until the embedded window holds the editor's picture.
            double share = 0.0;
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;
            do
            {
                MessageLoop::runFor (20);
                if (const auto host = window.embeddingWindow())
                    share = shareMatching (XWindowPixels::readEmbeddedWindow (host), reference);
            } while (share < matchingShare && juce::Time::getMillisecondCounter() < deadline);
            ASSERT_GE (share, matchingShare);
            ASSERT_TRUE (audio.keepsProcessing()) << "while open";
        }
        ASSERT_TRUE (audio.keepsProcessing()) << "after closing";

        if (cycle == 10 || cycle == 50)
        {
            MessageLoop::runFor (100);
            (cycle == 10 ? heapAtTenth : heapAtFiftieth) = mallinfo2().uordblks;
        }
    }

    audio.stop();
    EXPECT_TRUE (audio.allFinite());
    EXPECT_GT (audio.lastPeak(), 0.0f);
    std::cout << "[ cycles ] longest gap between audio blocks: " << audio.longestGapMs() << " ms, heap from cycle 10 to 50: "
              << ((long long) heapAtFiftieth - (long long) heapAtTenth) << " bytes\n";

    // Caches warm up in the first cycles; after that a cycle may not keep memory.
    constexpr long long allowance = 1 << 20;
    EXPECT_LE ((long long) heapAtFiftieth - (long long) heapAtTenth, allowance);

    // Still processing correctly once every editor has gone.
    juce::AudioBuffer<float> buffer (2, hostBlockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < hostBlockSize; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, 0.4f * std::sin (0.06f * (float) i));
    instance->processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, hostBlockSize), 0.0f);
    instance->releaseResources();
    instance.reset();

#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ (__lsan_do_recoverable_leak_check(), 0);
#endif
    EXPECT_EQ (newXErrors(), 0);
}

// Each of the eleven steps of the settings menu, left by the host's resize, reopens at its size through the
// built VST3. What the editor stores is its width's ratio (1306 / 746 at 175 %), not the step.
TEST_F (PluginEditorHostOnLargeScreen, EveryScaleStepOpensAtItsSizeWithoutAFrameworkColour)
{
    for (const auto step : { 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0 })
    {
        resizeInTheHostTo (step);
        showsTheDefaultScreenAt (step);
    }
}

// Opens a fresh instance without audio at a step, optionally with scale mode on, waits until the host's
// pixels hold still, and compares them with the committed picture outside the animated areas.
void PluginEditorHost::matchesItsReferencePicture (const juce::String& name, double step, bool scaleMode)
{
    SCOPED_TRACE (name.toStdString());
    XWindowPixels::movePointerToBottomRight();
    storeScaleFactor (step);
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    if (scaleMode)
    {
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        const auto changed = withScaleModeOn (state);
        ASSERT_GT (changed.getSize(), 0u) << "the host's state chunk has no effect node";
        instance->setStateInformation (changed.getData(), (int) changed.getSize());
    }

    auto* editor = instance->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    HostWindow window (editor);

    auto referenceProcessor = EditorTestSupport::makeProcessor();
    auto referenceEditor = EditorTestSupport::openEditor (*referenceProcessor);
    ASSERT_NE (referenceEditor, nullptr);
    const auto animated = animatedAreas (*referenceEditor);
    ASSERT_GE (animated.size(), 4u);

    // Still: two reads a beat apart agree everywhere outside the animated areas.
    XWindowPixels::Image pixels;
    const auto still = [&] (const XWindowPixels::Image& a, const XWindowPixels::Image& b)
    {
        if (a.isEmpty() || a.width != b.width || a.height != b.height)
            return false;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.at (x, y) != b.at (x, y) && ! inAny (animated, x, y))
                    return false;
        return true;
    };
    MessageLoop::runFor (500);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;
    for (XWindowPixels::Image previous; juce::Time::getMillisecondCounter() < deadline; previous = pixels)
    {
        MessageLoop::runFor (250);
        if (const auto host = window.embeddingWindow())
            pixels = XWindowPixels::readEmbeddedWindow (host);
        if (still (previous, pixels))
            break;
    }
    ASSERT_FALSE (pixels.isEmpty());
    EXPECT_EQ (pixels.width, ZAREditorBase::toNearestPixel (VeloxenAudioProcessorEditor::editorBaseWidth * step));
    EXPECT_EQ (pixels.height, ZAREditorBase::toNearestPixel (VeloxenAudioProcessorEditor::editorBaseHeight * step));
    expectNoFrameworkColours (pixels);
    if (! scaleMode && step == 1.0)
        writeScreenshotIfAsked (pixels);

    const auto fixture = juce::File (VELOXEN_PLUGIN_FIXTURES).getChildFile ("editor-" + name + ".png");
    if (juce::SystemStats::getEnvironmentVariable ("VELOXEN_UPDATE_REFERENCE_PICTURES", {}).isNotEmpty())
    {
        writePng (toImage (pixels), fixture);
        std::cout << "[ reference ] wrote " << fixture.getFullPathName() << "\n";
        return;
    }

    const auto reference = juce::ImageFileFormat::loadFrom (fixture);
    ASSERT_TRUE (reference.isValid()) << "no reference picture " << fixture.getFullPathName();
    ASSERT_EQ (reference.getWidth(), pixels.width);
    ASSERT_EQ (reference.getHeight(), pixels.height);

    int compared = 0, differing = 0;
    juce::Rectangle<int> differingArea;
    juce::Image difference (juce::Image::RGB, pixels.width, pixels.height, true);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            if (inAny (animated, x, y))
                continue;
            ++compared;
            if (differs (pixels.at (x, y), (std::uint32_t) reference.getPixelAt (x, y).getARGB() & 0xffffffu))
            {
                ++differing;
                differingArea = differingArea.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : differingArea.getUnion ({ x, y, 1, 1 });
                difference.setPixelAt (x, y, juce::Colours::white);
            }
        }
    const auto share = differing / (double) juce::jmax (1, compared);
    std::cout << "[ reference " << name << " ] " << differing << " of " << compared << " still pixels differ"
              << (differing > 0 ? ", within " + differingArea.toString() : juce::String()) << "\n";
    if (share > differingShareAllowed)
    {
        // Kept for a look: what the host showed, and where it differs.
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        writePng (toImage (pixels), temp.getChildFile ("veloxen-editor-" + name + "-actual.png"));
        writePng (difference, temp.getChildFile ("veloxen-editor-" + name + "-difference.png"));
    }
    EXPECT_LE (share, differingShareAllowed) << differing << " of " << compared << " pixels differ from " << fixture.getFullPathName()
                                             << "; the picture and the differences are in " << juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
}

// The default screen at 100 % and 200 % and the scale-mode screen at 100 %, against pictures a person
// has looked at (tests/plugin/fixtures). A change of the drawing on purpose: look at the new pictures,
// then write them with
//     VELOXEN_UPDATE_REFERENCE_PICTURES=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/veloxen_tests
//         --gtest_filter='PluginEditorHostOnLargeScreen.TheScreensMatchTheirReferencePictures'
// and commit them. scripts/screenshot.sh takes the README's picture from this run.
TEST_F (PluginEditorHostOnLargeScreen, TheScreensMatchTheirReferencePictures)
{
    matchesItsReferencePicture ("default-100", 1.0, false);
    matchesItsReferencePicture ("default-200", 2.0, false);
    matchesItsReferencePicture ("scale-mode-100", 1.0, true);
}

// What an open editor adds to the process while audio plays at a sound card's pace, as a share of one
// core: the process's processor time less the audio thread's, over the same seconds with the editor
// closed and then open. Printed, not asserted: the figure belongs to the benchmarks; here it is the built
// plug-in in a host window on the X server.
TEST_F (PluginEditorHost, AnOpenEditorWithAudioRunningCostsLittleOfACore)
{
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (screen, nullptr);

    for (const auto step : { 1.0, 2.0 })
    {
        SCOPED_TRACE (step);
        if (VeloxenAudioProcessorEditor::editorBaseWidth * step > screen->totalArea.getWidth()
            || VeloxenAudioProcessorEditor::editorBaseHeight * step > screen->totalArea.getHeight())
        {
            std::cout << "[ scale " << step << " ] does not fit the screen; run under a larger one to measure it\n";
            continue;
        }
        storeScaleFactor (step);

        auto instance = loadPrepared();
        ASSERT_NE (instance, nullptr);
        ToneThread audio (*instance, true);
        ASSERT_TRUE (audio.keepsProcessing());

        // Processor time of everything but the audio thread, as a share of one core over `seconds`.
        const auto othersShare = [&] (double seconds)
        {
            const auto processStart = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
            const auto audioStart = audio.threadCpuSeconds();
            const auto wallStart = juce::Time::getMillisecondCounterHiRes();
            const auto end = wallStart + seconds * 1000.0;
            // Waits for events as a host's loop does.
            while (juce::Time::getMillisecondCounterHiRes() < end)
                juce::dispatchNextMessageOnSystemQueue (false);
            const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
            return 100.0 * ((cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - processStart) - (audio.threadCpuSeconds() - audioStart)) / wall;
        };

        const auto closed = othersShare (3.0);

        auto* editor = instance->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        double open = 0.0;
        {
            HostWindow window (editor);
            // Let the window settle: the first paints and the panels' start-up are not the steady cost.
            MessageLoop::runFor (1000);
            open = othersShare (5.0);
            EXPECT_TRUE (audio.keepsProcessing()) << "while open";
        }

        audio.stop();
        EXPECT_TRUE (audio.allFinite());
        std::cout << "[ scale " << step << " ] with audio running, outside the audio thread: editor closed " << closed
                  << " %, open " << open << " %: the editor adds " << (open - closed) << " % of a core\n";
        instance->releaseResources();
    }
    EXPECT_EQ (newXErrors(), 0);
}

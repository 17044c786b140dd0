/*
 * Draws the processor's CPU load as a bar with a percentage and opens a read-only menu on a click.
 * refresh() is the one place that turns the meter on or off: it reads the developer flag and
 * passes the result to the processor, the per-frame callback and hover repainting. While on, data
 * runs from getCpuLoad() through onVBlankFrame(), which stores a reading worth showing, to
 * paint(), which draws it. The constructor and the bus message both go through refresh().
 */
#include "ui/kit/ZARCPUMeter.h"

#include "constants/ZARConstants.h"
#include "constants/ZARFonts.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "ui/kit/ZARMenuPresenter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
const juce::String profilingChangedMessage { "PROCESSOR_PROFILING_CHANGED" };

// Loads closer than this to the shown one are not worth a repaint.
constexpr float repaintThreshold = 0.01f;
constexpr float rampStart = 0.75f;
constexpr float cornerSize = 4.0f;
constexpr juce::uint32 meterBackgroundColour = 0xff282c33;
constexpr juce::uint32 meterTextColour = 0xffe4e4eb;
constexpr juce::uint32 meterHoverColour = 0x1ae4e4eb;

juce::Colour barColour (float load)
{
    // Caught before the sine, which would fall again past full load: at 1.25 its argument is pi,
    // so the bar would be back at the low-load colour.
    if (load >= 1.0f)
        return juce::Colour (ZARCPUMeter::fullLoadColour);
    if (load < rampStart)
        return juce::Colour (ZARCPUMeter::lowLoadColour);

    // A quarter sine from 0 at 75 % to 1 at 100 %.
    const auto proportion = juce::dsp::FastMathApproximations::sin ((load - rampStart) * 4.0f * juce::MathConstants<float>::halfPi);
    return juce::Colour (ZARCPUMeter::lowLoadColour).interpolatedWith (juce::Colour (ZARCPUMeter::fullLoadColour), proportion);
}
} // namespace

ZARCPUMeter::ZARCPUMeter (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    refresh();

    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
    {
        bus->addListener (profilingChangedMessage, this);
        addListenedMessage (profilingChangedMessage);
    }
}

ZARCPUMeter::~ZARCPUMeter()
{
    if (processor != nullptr)
        processor->setProfilingEnabled (false);
}

void ZARCPUMeter::messageReceived (const ZARMessage*)
{
    // The message is only a signal: the flag is read afresh, so a repeated message does no harm.
    refresh();
}

void ZARCPUMeter::refresh()
{
    auto* settings = processor != nullptr ? processor->getGlobalInfo() : nullptr;
    const auto enabled = settings != nullptr && settings->getDevFeature (ZARProcessorProfilingId);

    // Only a real change clears the readings; a repeated message keeps the bar as it is. Clearing
    // both stops paint() from bringing back a load from before the switch.
    if (enabled != profilingEnabled)
    {
        profilingEnabled = enabled;
        displayedLoad = 0.0f;
        previousLoad = 0.0f;
    }

    if (processor != nullptr)
        processor->setProfilingEnabled (enabled);
    setCallVBlankCallback (enabled);
    setRepaintsOnMouseActivity (enabled); // the hover highlight
    repaint();
}

void ZARCPUMeter::onVBlankFrame()
{
    if (processor == nullptr)
        return;

    const auto load = processor->getCpuLoad();
    // Compared with the shown load, not the last reading, so slow drift still gets through: from
    // 0.400, a reading of 0.406 is skipped but 0.412 is taken.
    if (std::abs (displayedLoad - load) <= repaintThreshold)
        return;

    displayedLoad = load;
    repaint();
}

void ZARCPUMeter::paint (juce::Graphics& g)
{
    if (! profilingEnabled)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Graphics::ScopedSaveState saved (g);

    juce::Path clip;
    clip.addRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);
    g.reduceClipRegion (clip);
    g.fillAll (juce::Colour (meterBackgroundColour));

    // The higher of the last two readings steadies a flickering load.
    const auto shown = juce::jmax (displayedLoad, previousLoad);
    previousLoad = displayedLoad;

    g.setColour (barColour (shown));
    // A load above 1 makes the bar wider than the meter; the clip cuts it off, while the text
    // still shows the true percentage.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w * shown, h));

    if (isHovered())
        g.fillAll (juce::Colour (meterHoverColour));

    g.setFont (ZARFonts::uiFont10());
    g.setColour (juce::Colour (meterTextColour));
    g.drawText (juce::String (juce::roundToInt (shown * 100.0f)) + "%", getLocalBounds(), juce::Justification::centred, true);
}

juce::PopupMenu ZARCPUMeter::buildInfoMenu() const
{
    juce::PopupMenu menu;
    auto* audioProcessor = processor != nullptr ? processor->getAudioProcessor() : nullptr;
    if (audioProcessor == nullptr)
        return menu;

    const auto sampleRate = audioProcessor->getSampleRate();
    const auto latency = audioProcessor->getLatencySamples();
    // An unprepared processor has no sample rate yet; its latency has no duration then.
    const auto latencyMs = sampleRate > 0.0 ? (double) latency / sampleRate * 1000.0 : 0.0;

    // The items are disabled, which makes them plain text lines. As an example of the latency
    // line, 480 samples at 48000 Hz read as 10.0 ms.
    menu.addItem (1, "Sample rate: " + juce::String (juce::roundToInt (sampleRate)) + " Hz", false);
    menu.addItem (2, "Block size: " + juce::String (audioProcessor->getBlockSize()) + " samples", false);
    menu.addItem (3, "Latency: " + juce::String (latency) + " samples (" + juce::String (latencyMs, 1) + " ms)", false);
    return menu;
}

void ZARCPUMeter::mouseDown (const juce::MouseEvent&)
{
    if (! profilingEnabled)
        return;

    // Display only: no item can be chosen, so nothing follows the menu.
    ZARMenuPresenter::show (buildInfoMenu(), juce::PopupMenu::Options().withTargetComponent (this), nullptr);
}

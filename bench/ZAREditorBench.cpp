#include "support/MessageLoop.h"
#include "support/XWindowManagerAtoms.h"
#include "support/ZAROfflineRender.h"
#include "ui/editor/EditorTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include <unistd.h>

namespace
{
// An in-process instance as a host holds it: prepared, a few blocks processed, its settings in a
// folder of the benchmark's own.
class PreparedInstance
{
public:
    PreparedInstance()
        : dataHome (juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("veloxen-bench-" + juce::String (getpid()) + "-", "", false))
    {
        dataHome.createDirectory();
        setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

        processor = EditorTestSupport::makeProcessor();
        ZAROfflineRender::prepare (*processor, 48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 16; ++block)
        {
            for (int i = 0; i < 512; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.4f * std::sin (0.06f * (float) (block * 512 + i)));
            processor->processBlock (buffer, midi);
        }
    }

    ~PreparedInstance()
    {
        processor->releaseResources();
        processor.reset();
        dataHome.deleteRecursively();
    }

    std::unique_ptr<VeloxenAudioProcessor> processor;

private:
    juce::File dataHome;
};

void BM_EditorOpenClose (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PreparedInstance instance;

    for (auto _ : state)
    {
        auto editor = EditorTestSupport::openEditor (*instance.processor);
        benchmark::DoNotOptimize (editor.get());
        editor.reset();
    }
}

// One full repaint of the default screen with the software renderer, at the editor's scale 1 or 2.
void BM_EditorFullRepaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    PreparedInstance instance;
    auto editor = EditorTestSupport::openEditor (*instance.processor);
    const auto scale = (float) state.range (0);

    // Let the panels finish what they start after opening.
    MessageLoop::runFor (200);

    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) editor->getWidth() * scale),
                       juce::roundToInt ((float) editor->getHeight() * scale), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, true);
    }
    state.counters["width"] = image.getWidth();
    state.counters["height"] = image.getHeight();

    editor.reset();
}
double processCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// An open editor left alone on screen at its default frame rate, as a share of one core: process CPU time
// over wall time, audio stopped. Needs a display that fits the scale (xvfb-run -s "-screen 0 1920x1200x24").
void BM_EditorIdleCpu (benchmark::State& state)
{
    XWindowManagerAtoms::create();
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        PreparedInstance instance;
        instance.processor->getGlobalInfo()->setProperty (EditorTestSupport::scaleFactorKey, (double) state.range (0));
        auto editor = EditorTestSupport::openEditor (*instance.processor);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        MessageLoop::runFor (500);

        double cpuSeconds = 0.0, wallSeconds = 0.0;
        for (auto _ : state)
        {
            const auto cpuStart = processCpuSeconds();
            const auto wallStart = juce::Time::getMillisecondCounterHiRes();
            // Waits for events as a host's loop does; polling the queue would cost more than the editor.
            const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;
            while (juce::Time::getMillisecondCounterHiRes() < end)
                juce::dispatchNextMessageOnSystemQueue (false);
            cpuSeconds += processCpuSeconds() - cpuStart;
            wallSeconds += (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1.0e-3;
        }
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpuSeconds / wallSeconds;
        state.counters["width"] = editor->getWidth();

        editor->removeFromDesktop();
        editor.reset();
    }
    XWindowManagerAtoms::release();
}
} // namespace

BENCHMARK (BM_EditorOpenClose)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFullRepaint)->Arg (1)->Arg (2)->ArgName ("scale")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorIdleCpu)->Arg (1)->Arg (2)->ArgName ("scale")->Iterations (3)->Unit (benchmark::kMillisecond);

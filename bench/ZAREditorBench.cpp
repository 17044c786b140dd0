#include "support/MessageLoop.h"
#include "support/XWindowManagerAtoms.h"
#include "support/ZAROfflineRender.h"
#include "ui/editor/EditorTestSupport.h"

#include "ui/kit/ZARComponent.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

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

constexpr double sampleRate = 48000.0;
constexpr int audioBlock = 256;

// Blocks of a tone through the instance; the phase carries on from call to call.
class ToneSource
{
public:
    explicit ToneSource (VeloxenAudioProcessor& processorToDrive)
        : processor (processorToDrive)
    {
    }

    void process (int numBlocks)
    {
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int i = 0; i < audioBlock; ++i, ++sample)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.4f * (float) std::sin (0.06 * (double) sample));
            processor.processBlock (buffer, midi);
        }
    }

private:
    VeloxenAudioProcessor& processor;
    juce::AudioBuffer<float> buffer { 2, audioBlock };
    juce::MidiBuffer midi;
    juce::int64 sample = 0;
};

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// A host's audio callback at the pace of a sound card: one block every block's duration. Counts its own
// processor time, so that what the rest of the process spends can be told apart.
class PacedAudioThread
{
public:
    explicit PacedAudioThread (VeloxenAudioProcessor& processor)
        : tone (processor)
        , thread ([this]
                  { run(); })
    {
    }

    ~PacedAudioThread()
    {
        running.store (false);
        thread.join();
    }

    double cpuSeconds() const noexcept { return cpu.load(); }

private:
    void run()
    {
        const auto period = std::chrono::duration<double> ((double) audioBlock / sampleRate);
        auto due = std::chrono::steady_clock::now();
        const auto start = threadCpuSeconds();
        while (running.load())
        {
            tone.process (1);
            cpu.store (threadCpuSeconds() - start);
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (due);
        }
    }

    ToneSource tone;
    std::atomic<bool> running { true };
    std::atomic<double> cpu { 0.0 };
    std::thread thread;
};

void collectFramePainters (juce::Component& parent, std::vector<ZARComponent*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* component = dynamic_cast<ZARComponent*> (child); component != nullptr && component->isVBlankCallbackEnabled())
            found.push_back (component);
        collectFramePainters (*child, found);
    }
}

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

// One display frame of an open editor while audio plays, at the editor's scale 1 or 2: a frame's worth of
// audio (three 256-sample blocks at 48 kHz, about 1/60 s) through the instance, untimed; then, timed,
// every frame callback of the editor and the repaint of what they asked for, as the window's own frame
// would do it. Its percentage is that frame at 60 frames a second, as a share of one core. Needs a display
// that fits the scale (xvfb-run -s "-noreset -screen 0 1920x1200x24").
void BM_EditorFrame (benchmark::State& state)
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

        // The benchmark drives the frames itself: the window system's own would run them untimed.
        std::vector<ZARComponent*> painters;
        collectFramePainters (*editor, painters);
        for (auto* painter : painters)
            painter->setCallVBlankCallback (false);
        auto* peer = editor->getPeer();
        ToneSource tone (*instance.processor);

        double callbackSeconds = 0.0, paintSeconds = 0.0;
        for (auto _ : state)
        {
            state.PauseTiming();
            tone.process (3);
            // The server's word that the last picture arrived: until then the window paints nothing new.
            MessageLoop::runFor (4);
            state.ResumeTiming();

            const auto cpuStart = threadCpuSeconds();
            for (auto* painter : painters)
                painter->onVBlankFrame();
            const auto cpuPainted = threadCpuSeconds();
            if (peer != nullptr)
                peer->performAnyPendingRepaintsNow();
            callbackSeconds += cpuPainted - cpuStart;
            paintSeconds += threadCpuSeconds() - cpuPainted;
        }
        const auto perFrame = [&] (double seconds)
        { return seconds / (double) state.iterations(); };
        state.counters["cpu_percent_of_one_core_at_60fps"] = 100.0 * 60.0 * perFrame (callbackSeconds + paintSeconds);
        state.counters["callbacks_us"] = 1.0e6 * perFrame (callbackSeconds);
        state.counters["paint_us"] = 1.0e6 * perFrame (paintSeconds);
        state.counters["frame_painters"] = (double) painters.size();
        state.counters["width"] = editor->getWidth();

        editor->removeFromDesktop();
        editor.reset();
    }
    XWindowManagerAtoms::release();
}

// An open editor left alone on screen at its default frame rate, as a share of one core: process CPU time
// over wall time, less what the audio thread itself spends. Audio stopped (audio 0) or running at a sound
// card's pace (audio 1); scale 0 opens no editor, the instance's cost without one. Needs a display that
// fits the scale (xvfb-run -s "-noreset -screen 0 1920x1200x24").
void BM_EditorIdleCpu (benchmark::State& state)
{
    XWindowManagerAtoms::create();
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        PreparedInstance instance;
        const auto scale = (double) state.range (0);
        std::unique_ptr<VeloxenAudioProcessorEditor> editor;
        if (scale > 0.0)
        {
            instance.processor->getGlobalInfo()->setProperty (EditorTestSupport::scaleFactorKey, scale);
            editor = EditorTestSupport::openEditor (*instance.processor);
            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        std::unique_ptr<PacedAudioThread> audio;
        if (state.range (1) != 0)
            audio = std::make_unique<PacedAudioThread> (*instance.processor);
        MessageLoop::runFor (500);

        double cpuSeconds = 0.0, wallSeconds = 0.0, audioSeconds = 0.0;
        for (auto _ : state)
        {
            const auto cpuStart = processCpuSeconds();
            const auto audioStart = audio != nullptr ? audio->cpuSeconds() : 0.0;
            const auto wallStart = juce::Time::getMillisecondCounterHiRes();
            // Waits for events as a host's loop does; polling the queue would cost more than the editor.
            const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;
            while (juce::Time::getMillisecondCounterHiRes() < end)
                juce::dispatchNextMessageOnSystemQueue (false);
            cpuSeconds += processCpuSeconds() - cpuStart;
            audioSeconds += (audio != nullptr ? audio->cpuSeconds() : 0.0) - audioStart;
            wallSeconds += (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1.0e-3;
        }
        state.counters["cpu_percent_of_one_core"] = 100.0 * (cpuSeconds - audioSeconds) / wallSeconds;
        state.counters["audio_thread_percent"] = 100.0 * audioSeconds / wallSeconds;
        state.counters["width"] = editor != nullptr ? editor->getWidth() : 0;

        audio.reset();
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
    }
    XWindowManagerAtoms::release();
}
} // namespace

BENCHMARK (BM_EditorOpenClose)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFullRepaint)->Arg (1)->Arg (2)->ArgName ("scale")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFrame)->Arg (1)->Arg (2)->ArgName ("scale")->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditorIdleCpu)
    ->ArgsProduct ({ { 1, 2 }, { 0, 1 } })
    ->Args ({ 0, 1 })
    ->ArgNames ({ "scale", "audio" })
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);

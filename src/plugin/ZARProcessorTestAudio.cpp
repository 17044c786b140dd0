/*
 * Plays a looping sample over the input when the plug-in runs as a standalone program. prepare()
 * stores the rate and loads the chosen file, process() copies samples out block by block, and the
 * settings listener switches playback or brings in another file. The audio thread shares the
 * sample pointer with the listener, which swaps it under the callback lock.
 */
#include "plugin/ZARProcessorTestAudio.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"
#include "engine/samples/ZARInMemorySample.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
const juce::Identifier playKey { "PLAY_STANDALONE_TEST_SAMPLE" };
const juce::Identifier pathKey { "STANDALONE_TEST_SAMPLE_PATH_ID" };

bool isPlayableFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.exists() && ! file.isDirectory();
}

// juce::File expects an absolute path, so other text becomes an empty File, which isPlayableFile()
// turns down.
juce::File fileFromSetting (const juce::var& value)
{
    const auto path = value.toString();
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

std::atomic<int> ZARProcessorTestAudio::playbackPosition { 0 };

ZARProcessorTestAudio::ZARProcessorTestAudio (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    if (! isStandalone())
        return;

    // The format manager and global info must exist before this object is made, and global info
    // must still be there when the destructor removes the listener.
    sample = std::make_unique<ZARInMemorySample> (*processor->getAudioFormatManager());
    processor->getGlobalInfo()->getTree().addListener (this);
}

ZARProcessorTestAudio::~ZARProcessorTestAudio()
{
    if (isStandalone())
        processor->getGlobalInfo()->getTree().removeListener (this);
}

bool ZARProcessorTestAudio::isStandalone() const
{
    auto* audioProcessor = processor != nullptr ? processor->getAudioProcessor() : nullptr;
    return audioProcessor != nullptr && audioProcessor->wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

void ZARProcessorTestAudio::prepare (double hostSampleRate)
{
    if (! isStandalone() || sample == nullptr)
        return;

    sampleRate = hostSampleRate;
    auto* globalInfo = processor->getGlobalInfo();
    playing = globalInfo->getDevFeature (playKey);

    // A loaded sample is just converted to the new rate; a change of path is picked up by the
    // listener instead.
    if (sample->isLoaded() && sample->getLength() >= 1)
    {
        sample->resample ((float) sampleRate);
        return;
    }

    const auto file = fileFromSetting (globalInfo->getProperty (pathKey, juce::String()));
    if (isPlayableFile (file) && sample->load (file.getFullPathName()) == ZARInMemorySample::loadedOk)
        sample->resample ((float) sampleRate);
}

void ZARProcessorTestAudio::process (float* left, float* right, int numSamples) noexcept
{
    // Returning early leaves both channels as they came in, so the input passes through.
    if (! playing.load() || sample == nullptr || ! sample->isLoaded() || sample->getLength() < 1 || numSamples < 1)
        return;

    const auto length = sample->getLength();
    const auto* sourceLeft = sample->getLeft();
    const auto* sourceRight = sample->getRight();
    auto position = playbackPosition.load (std::memory_order_relaxed);

    for (int i = 0; i < numSamples; ++i)
    {
        // Checked before each read, since the stored position may equal the length or come from a
        // longer sample. With length 1000 and position 998, four samples read 998, 999, 0 and 1,
        // and 2 is stored.
        if (position >= length || position < 0)
            position = 0;

        left[i] = sourceLeft[position];
        right[i] = sourceRight[position];
        ++position;
    }

    playbackPosition.store (position, std::memory_order_relaxed);
}

void ZARProcessorTestAudio::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& property)
{
    if (property == playKey)
    {
        playing = (bool) changedTree.getProperty (playKey, false);
        return;
    }

    if (property != pathKey || ! isStandalone())
        return;

    const auto file = fileFromSetting (changedTree.getProperty (pathKey, juce::String()));
    if (! isPlayableFile (file))
        return;

    // Load and convert before taking the lock, so the audio thread waits only for the swap.
    auto replacement = std::make_unique<ZARInMemorySample> (*processor->getAudioFormatManager());
    replacement->load (file.getFullPathName());
    replacement->resample ((float) sampleRate);

    {
        const juce::ScopedLock scope (processor->getAudioProcessor()->getCallbackLock());
        // playbackPosition is kept, so the new sample starts where the old one had got to, or at 0
        // if it is too short for that.
        std::swap (sample, replacement);
    }
    // The old sample is freed here, outside the lock.
}

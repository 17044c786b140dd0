/*
 * Runs a fixed audio graph inside a host's block callback. In each block, pending prepare requests
 * are served first, then input is routed to two work channels, raised to the graph's rate if
 * oversampling is on, processed, brought back down, clipped and faded. The processing context
 * supplies rate, factor and MIDI offsets to nearly every step, so it must be selected before the
 * graph is prepared or latency is computed. The reported latency in turn sizes the bypass delay
 * ring. State changes bracket their work with beginStateChange and endStateChange, which fade out
 * and suspend, then resume and fade in.
 */
#include "plugin/ZARProcessorBase.h"

#include "core/ZARGlobalProperties.h"
#include "core/ZARHasSignal.h"
#include "core/ZARLifecycleJournal.h"
#include "plugin/ZARPrepareLog.h"
#include "plugin/ZARProcessingContext.h"
#include "plugin/ZARProcessorBusNames.h"
#include "plugin/ZARProcessorProfiler.h"
#include "plugin/ZARStateChunk.h"
#include "plugin/ZARProcessorTestAudio.h"
#include "core/ZARSessionInfo.h"
#include "core/ZARTakeFlag.h"
#include "engine/ZARAudioGraphManager.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "engine/dsp/ZARFunctionalFadeOut.h"
#include "engine/dsp/ZARScopedNoDenormals.h"
#include "engine/dsp/ZARZeroedFloats.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "services/ZARCheckForUpdateJob.h"
#include "services/ZARThreadPoolManagerInterface.h"

#include <cmath>
#include <utility>

namespace
{
constexpr int workChannels = 2;
// Applied to the host-rate output, and only when oversampling is on and clipping is enabled.
constexpr float clipLevel = 0.999f;

// Fills destination with the events carried from the last block, then source's events at their new
// positions. Without oversampling events at or past the end are dropped; with it they wait in the carry.
template <typename MapPosition>
void retimeMidi (const juce::MidiBuffer& source, juce::MidiBuffer& destination, juce::MidiBuffer& carry,
                 int length, bool oversampled, MapPosition mapPosition)
{
    // Carried events go in before the new ones, so at equal positions the older event stays first.
    // The destination is emptied here, so it must not be the same buffer as the source.
    destination.clear();
    for (const auto event : carry)
        if (event.samplePosition >= 0)
            destination.addEvent (event.data, event.numBytes, event.samplePosition);
    carry.clear();

    for (const auto event : source)
    {
        if (! oversampled)
        {
            if (juce::isPositiveAndBelow (event.samplePosition, length))
                destination.addEvent (event.data, event.numBytes, event.samplePosition);
            continue;
        }

        // With factor 2, an offset of 10 and a block of 1024 graph samples, a host event at 510
        // maps to (510 + 10) * 2 = 1040. That is past the end, so it is carried as position 16 of
        // the next block.
        const auto position = mapPosition (event.samplePosition);
        if (position < length)
            destination.addEvent (event.data, event.numBytes, position);
        else
            carry.addEvent (event.data, event.numBytes, position - length);
    }
}
} // namespace

ZARProcessorBase::ZARProcessorBase()
{
    fade = std::make_unique<ZARFunctionalFadeOut>();
    testAudio = std::make_unique<ZARProcessorTestAudio> (this);
    context = std::make_unique<ZARProcessingContext> (this);
    profiler = std::make_unique<ZARProcessorProfiler>();
    busNames = std::make_unique<ZARProcessorBusNames> (this);
    prepareLog = std::make_unique<ZARPrepareLog> (this);

    assembleGraph();
    findInputSources();

    // The callback captures this, so the destructor has to remove it before the object goes away.
    getGlobalProperties()->stageFullPrepare = [this] (int oversamplingStages)
    { stageFullPrepare (oversamplingStages); };
}

ZARProcessorBase::~ZARProcessorBase()
{
    if (auto* properties = getGlobalProperties())
        properties->stageFullPrepare = nullptr;
    if (auto* graph = getGraph())
        graph->releaseResources();
}

void ZARProcessorBase::assembleGraph()
{
    auto* graph = getGraph();
    using IO = TarnwickAudio::AudioProcessorGraph::AudioGraphIOProcessor;
    using NodeID = TarnwickAudio::AudioProcessorGraph::NodeID;

    // Placeholder rate and block size; prepareGraph replaces them with the real ones.
    graph->setPlayConfigDetails (getTotalNumInputChannels(), getTotalNumOutputChannels(), 44100.0, 512);
    graph->clear();
    // The numeric IDs are fixed because the connections below refer to nodes by number.
    graph->addNode (std::make_unique<IO> (IO::audioInputNode), NodeID (1));
    graph->addNode (std::make_unique<IO> (IO::midiInputNode), NodeID (2));
    auto effectNode = graph->addNode (std::make_unique<ZARVeloxenNode> (graph->getProcessorInterface()), NodeID (3));
    graph->addNode (std::make_unique<IO> (IO::audioOutputNode), NodeID (4));
    graph->addNode (std::make_unique<IO> (IO::midiOutputNode), NodeID (5));

    // Parameters are matched by index alone: the manager's parameter i becomes the node's
    // parameter i, so both orders must agree.
    if (auto* node = dynamic_cast<ZARVeloxenNode*> (effectNode->getProcessor()))
        for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
            node->getParameterHandler().setParameter (i, getParameterManager()->getParameter (i));

    auto* graphInterface = getAudioGraphManager();
    // Topology updates stay off until the whole chain from 1 through 3 to 4 has been connected.
    graphInterface->setTopologyUpdatesEnabled (false);
    graphInterface->addConnection (1, 0, 3, 0, true);
    graphInterface->addConnection (3, 0, 4, 0, true);
    graphInterface->setTopologyUpdatesEnabled (true);
}

void ZARProcessorBase::checkForUpdates()
{
    if (auto* pools = getThreadPoolManager())
    {
        pools->addJob (std::make_shared<ZARCheckForUpdateJob> (this), {}, {});
        ZARLifecycleJournal::record ("+ZARCheckForUpdateJob");
    }
}

template <typename Function>
void ZARProcessorBase::forEachPreparedNode (Function&& function)
{
    // Walks the graph's own node list: building a list of nodes here would allocate on the audio thread.
    for (auto* node : getGraph()->getNodes())
        if (auto* processorNode = dynamic_cast<ZARProcessorNodeBase*> (node->getProcessor()))
            if (processorNode->prepared.load())
                function (*processorNode);
}

// Index 3 means 64 samples at 44.1 kHz; at 96 kHz it becomes floor (64 * 96000 / 44100) = 139, or
// 128 if the oversampled block is only 128 long. Rates below 44.1 kHz keep the table's size,
// because the rate is raised to 44100 before scaling.
int ZARProcessorBase::computeInternalBlockSize (int index, double oversampledSampleRate, int oversampledBlockSize) noexcept
{
    static constexpr int sizesAt44k[] = { 8, 16, 32, 64, 128, 256 };
    const auto atBaseRate = juce::isPositiveAndBelow (index, (int) std::size (sizesAt44k)) ? sizesAt44k[index] : 256;
    const auto scaled = (int) std::floor ((double) atBaseRate * juce::jmax (44100.0, oversampledSampleRate) / 44100.0);
    return juce::jmin (scaled, oversampledBlockSize);
}

//==============================================================================
void ZARProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    prepareFrame (sampleRate, maximumExpectedSamplesPerBlock, true);
}

// The order matters: the context is selected first because prepareGraph reads its rate and block
// size, latency is reported once the graph has been prepared, and the bypass ring comes last
// because its length follows the reported latency.
void ZARProcessorBase::prepareFrame (double sampleRate, int maximumBlockSize, bool fromHost)
{
    auto* properties = getGlobalProperties();
    const auto oversampling = properties->getOversamplingFactor();

    const auto* inputBus = getBus (true, 0);
    const auto* outputBus = getBus (false, 0);
    prepareLog->post ({ sampleRate, maximumBlockSize,
                        inputBus != nullptr ? inputBus->getNumberOfChannels() : 0,
                        outputBus != nullptr ? outputBus->getNumberOfChannels() : 0,
                        oversampling, isNonRealtime() });

    findInputSources();

    // A prepare from the audio thread gets past this without allocating as long as the block size
    // is the one the host prepared with.
    if (fromHost || ! context->isAllocatedFor (maximumBlockSize))
        context->allocate (maximumBlockSize);
    context->select (oversampling, sampleRate, maximumBlockSize);

    fade->prepare ((float) sampleRate, (float) maximumBlockSize);

    getGraph()->setNonRealtime (isNonRealtime());
    // Sized for the highest factor, for example 192000 Hz for a 48000 Hz host, whatever factor is
    // current.
    if (fromHost)
        getGraph()->reserveDisplays (sampleRate * (double) (1 << ZARProcessingContext::maxStages));
    prepareGraph();
    reportLatency();

    // Only the host's prepare may wait for the profiler's lock; the audio thread's keeps rate and size.
    if (fromHost)
        profiler->reset (maximumBlockSize, sampleRate);

    // The test sample reloads and converts from disk: only the host's prepare can change the rate.
    if (fromHost)
        testAudio->prepare (sampleRate);

    // The last argument keeps the existing memory when it is large enough, so repeating this with
    // the same size does not allocate.
    busNames->workBuffer.setSize (workChannels, maximumBlockSize, false, false, true);

    if (fromHost)
    {
        // Room for the ring at any factor, so a factor switch on the audio thread need not grow it.
        const auto graphLatency = juce::jmax (0, getGraph()->getLatencySamples());
        // With a graph latency of 100 and an oversampler latency of 60.3, the ring gets 100 + 61 +
        // 2 = 163 samples. At factor 1 the reported latency would be 160 and the ring would use
        // 161 of them. The graph's latency is not divided by the factor here, which leaves more
        // room at higher factors.
        const auto oversamplerLatency = (int) std::ceil (context->getMaximumOversamplerLatency());
        busNames->workBuffer.clear();
        bypassDelayBuffer.setSize (workChannels, graphLatency + oversamplerLatency + 2, false, false, true);
    }
    // Runs after the large allocation above, so shortening the ring to its current length keeps
    // that memory.
    resetBypassRing();
}

// The graph is prepared for the internal chunk size, which can be smaller than the oversampled
// block that processBlock passes to it. It reads the context, so select must already have run for
// the current rate and factor.
void ZARProcessorBase::prepareGraph()
{
    const auto blockSize = computeInternalBlockSize (getGlobalProperties()->getInternalBlockSizeIndex(),
                                                     context->oversampledSampleRate, context->oversampledBlockSize);
    getGraph()->prepareToPlay (context->oversampledSampleRate, blockSize);
}

void ZARProcessorBase::stageFullPrepare (int oversamplingStages)
{
    // Before the host's first prepare there is nothing to stage: that prepare allocates for itself.
    const auto sampleRate = getSampleRate();
    if (sampleRate <= 0.0 || ! getGraph()->hasBeenPrepared())
        return;

    // Clamped the same way as in the context's select, so the staged rate matches the one the
    // later prepare will use: stages 2 at 48000 Hz stages 192000 Hz.
    const auto stages = juce::jlimit (0, ZARProcessingContext::maxStages, oversamplingStages);
    getGraph()->stagePrepare (sampleRate * (double) (1 << stages));
}

void ZARProcessorBase::reportLatency()
{
    // The graph counts latency in its own samples, while the oversampler already reports host
    // samples, so only the first is divided. A graph latency of 64 at factor 2 plus 10.4 from the
    // oversampler gives 42.4, reported as 42.
    const auto graphLatency = (double) getGraph()->getLatencySamples() / (double) context->oversamplingFactor;
    const auto oversamplerLatency = context->oversampler != nullptr ? (double) context->oversampler->getLatencyInSamples() : 0.0;
    setLatencySamples ((int) std::round (graphLatency + oversamplerLatency));
}

// Must follow any latency change, since the delay is read back from the reported value. The ring
// is one sample longer than the delay because each sample is written before the delayed one is
// read. Clearing it drops audio that was stored under the old length.
void ZARProcessorBase::resetBypassRing() noexcept
{
    bypassDelaySamples = juce::jmax (0, getLatencySamples());
    bypassBufferLength = bypassDelaySamples + 1;
    bypassDelayBuffer.setSize (workChannels, bypassBufferLength, false, false, true);
    bypassDelayBuffer.clear();
    bypassWriteIndex = 0;
}

//==============================================================================
void ZARProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    // Tells beginStateChange that blocks are arriving, so a fade-out it starts can be expected to
    // finish.
    audioHasRun = true;
    // Makes the next bypassed block clear the delay ring first.
    processedSinceBypass = true;
    // Describes this block only; followPlayPosition raises it again if the host jumps.
    playPositionJumped = false;

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    auto* playHead = getPlayHead();
    if (playHead != nullptr)
        position = playHead->getPosition();
    // A host that reports no tempo leaves the last known value in place, or the initial 120.
    if (position.hasValue())
        if (const auto bpm = position->getBpm())
            hostBpm = (float) *bpm;

    const ZARProcessorProfiler::ScopedBlock measurement (*profiler);
    const ZARScopedNoDenormals noDenormals;

    // Output channels without a matching input can hold leftover data from the host, so they are
    // silenced first.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        if (channel < buffer.getNumChannels())
            buffer.clear (channel, 0, numSamples);

    // Unprepared, or a block longer than the host promised: silence rather than writing past the buffers.
    if (context->oversampler == nullptr || numSamples > busNames->workBuffer.getNumSamples())
    {
        // The prepare requests have not been taken yet on this path, so they remain pending for a
        // later block.
        buffer.clear();
        return;
    }

    auto* properties = getGlobalProperties();
    auto* graph = getGraph();

    // A full prepare prepares the graph as well: both asked at once, it runs once.
    const auto graphAsked = ZARTakeFlag (properties->needsGraphPrepare);

    if (ZARTakeFlag (properties->needsFullPrepare))
    {
        const ZARZeroedFloats::PagesOnFirstUse spreadOverTheNextBlocks;
        prepareFrame (getSampleRate(), getBlockSize(), false);
    }
    else if (graphAsked)
        prepareGraph();

    // A rebuilt graph may have a different latency, so the host's figure and the bypass ring are
    // brought up to date before this block is processed.
    if (graph->getAndClearRebuiltFlag())
    {
        reportLatency();
        resetBypassRing();
    }

    // Set after the prepares and rebuild above, any of which can change the latency.
    fade->fadeInDelaySamples = getLatencySamples();

    followTempoScalar();
    followPlayPosition (position, numSamples);

    // Without oversampling the graph works on the block where it is: the oversampler's pass-through stage
    // would only copy it in and out once more. A stereo host buffer in the work channels' order needs no
    // work buffer either.
    const auto direct = context->oversamplingFactor == 1;
    const auto inPlace = direct && buffer.getNumChannels() == workChannels && inputSources[0].load() == 0
                         && inputSources[1].load() == 1;
    auto& work = busNames->workBuffer;

    if (! inPlace)
        copyInputToWorkBuffer (buffer, numSamples);

    // From here on, source is where the two input channels live: the host's own buffer or the work
    // buffer. Later steps write to it directly, so in the in-place case they change the host's
    // audio.
    auto& source = inPlace ? buffer : work;
    testAudio->process (source.getWritePointer (0), source.getWritePointer (1), numSamples);

    if (graph->getPlayHead() != playHead)
        graph->setPlayHead (playHead);
    followTransport (position);

    auto oversampledLength = numSamples;

    if (direct)
    {
        // The graph will write its result straight into source, which is why the in-place case
        // needs no copy afterwards.
        for (int channel = 0; channel < workChannels; ++channel)
            context->channelPointers[(size_t) channel] = source.getWritePointer (channel);
    }
    else
    {
        // The returned block refers to the oversampler's own memory. The graph overwrites it
        // there, and processSamplesDown later reads the result from the same place, so no other
        // upsampling may come between them. 512 host samples at factor 2 give 1024 here.
        const auto upsampled = context->oversampler->processSamplesUp (
            juce::dsp::AudioBlock<const float> (work.getArrayOfReadPointers(), (size_t) workChannels, (size_t) numSamples));
        oversampledLength = (int) upsampled.getNumSamples();
        for (size_t channel = 0; channel < (size_t) workChannels; ++channel)
            context->channelPointers[channel] = upsampled.getChannelPointer (channel);
    }

    // Wraps the channel pointers without copying samples, so it is valid only while the memory
    // behind them is.
    juce::AudioBuffer<float> oversampled (context->channelPointers.data(), workChannels, oversampledLength);

    moveMidiIntoGraphTime (midi, oversampledLength);
    graph->processBlock (oversampled, context->graphMidi);

    // A mono host buffer receives only the first work channel.
    const auto hostChannels = juce::jmin (buffer.getNumChannels(), workChannels);
    if (! direct)
    {
        juce::dsp::AudioBlock<float> output (buffer.getArrayOfWritePointers(), (size_t) hostChannels, (size_t) numSamples);
        context->oversampler->processSamplesDown (output);
    }
    else if (! inPlace)
    {
        for (int channel = 0; channel < hostChannels; ++channel)
            juce::FloatVectorOperations::copy (buffer.getWritePointer (channel), work.getReadPointer (channel), numSamples);
    }

    // While MIDI output is off, the host's buffer keeps its incoming events unchanged.
    if (midiOutputEnabled.load())
        moveMidiIntoHostTime (midi, numSamples);

    if (context->oversamplingFactor >= 2 && outputClippingEnabled.load())
        for (int channel = 0; channel < hostChannels; ++channel)
            juce::FloatVectorOperations::clip (buffer.getWritePointer (channel), buffer.getReadPointer (channel),
                                               -clipLevel, clipLevel, numSamples);

    // Measured before the fade, so a block that is being faded out still counts by its unfaded
    // level.
    reportAudibleOutput (buffer, numSamples);
    applyOutputFade (buffer, numSamples);
}

void ZARProcessorBase::processorLayoutsChanged()
{
    findInputSources();
}

// The last enabled mono or stereo bus decides the routing, and other layouts are skipped. With a
// stereo bus on channels 0 and 1 followed by an enabled mono bus on channel 2, both work channels
// read channel 2. With no usable bus both stay at -1.
void ZARProcessorBase::findInputSources() noexcept
{
    int leftSource = -1, rightSource = -1;

    for (int busIndex = 0; busIndex < getBusCount (true); ++busIndex)
    {
        const auto* bus = getBus (true, busIndex);
        if (bus == nullptr || ! bus->isEnabled())
            continue;

        const auto layout = bus->getCurrentLayout();
        if (layout == juce::AudioChannelSet::mono())
        {
            leftSource = rightSource = bus->getChannelIndexInProcessBlockBuffer (0);
        }
        else if (layout == juce::AudioChannelSet::stereo())
        {
            leftSource = bus->getChannelIndexInProcessBlockBuffer (0);
            rightSource = bus->getChannelIndexInProcessBlockBuffer (1);
        }
    }

    inputSources[0] = leftSource;
    inputSources[1] = rightSource;
}

void ZARProcessorBase::copyInputToWorkBuffer (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    auto& work = busNames->workBuffer;
    const int sources[] = { inputSources[0].load(), inputSources[1].load() };
    for (int channel = 0; channel < workChannels; ++channel)
    {
        // This one test covers both the -1 of a missing source and an index beyond the channels
        // the host actually passed. Either way the work channel is silenced, so it cannot repeat
        // the last block's audio.
        if (juce::isPositiveAndBelow (sources[channel], buffer.getNumChannels()))
            work.copyFrom (channel, 0, buffer, sources[channel], 0, numSamples);
        else
            work.clear (channel, 0, numSamples);
    }
}

void ZARProcessorBase::followTempoScalar()
{
    auto* properties = getGlobalProperties();
    const auto scalar = getSessionInfo()->getBpmScalar();
    // The exact comparison is intended: any change at all marks the prepared nodes, and an
    // unchanged value costs only this check.
    if (scalar == properties->lastBpmScalar.load())
        return;

    forEachPreparedNode ([] (ZARProcessorNodeBase& node)
                         { node.resyncPending = true; });
    properties->lastBpmScalar = scalar;
}

// Detects seeks and loops by comparing the block's start with the end of the previous one,
// tolerating a difference of up to one block. If the last block ended at 10240 and this one has
// 512 samples, starts from 9728 to 10752 count as continuous, and anything outside resets the
// graph.
void ZARProcessorBase::followPlayPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples)
{
    // The remembered end is not updated while stopped, so restarting from a distant position
    // counts as a jump.
    if (! position.hasValue() || ! position->getIsPlaying())
        return;

    const auto start = position->getTimeInSamples().orFallback (0);
    // A negative start, as in a pre-roll, never triggers a reset, but its end is still remembered
    // below. A missing time counts as 0.
    if (start >= 0 && (lastBlockEndPosition < start - numSamples || lastBlockEndPosition > start + numSamples))
    {
        playPositionJumped = true;
        getGraph()->reset();
    }
    lastBlockEndPosition = start + numSamples;
}

void ZARProcessorBase::followTransport (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    if (! position.hasValue())
        return;

    const int playing = position->getIsPlaying() ? 1 : 0;
    // Stores the new state and compares the old one in a single step, so nodes hear of a change
    // once and not in every block.
    if (std::exchange (lastPlayingState, playing) == playing)
        return;

    forEachPreparedNode ([playing] (ZARProcessorNodeBase& node)
                         { node.playStateChanged (playing); });
}

void ZARProcessorBase::moveMidiIntoGraphTime (const juce::MidiBuffer& hostMidi, int oversampledLength)
{
    // The offset is in host samples, so it is added before scaling: at factor 4 with an offset of
    // 5, position 100 becomes 420.
    const auto factor = context->oversamplingFactor;
    const auto offset = context->midiInOffset;
    retimeMidi (hostMidi, context->graphMidi, context->midiInCarry, oversampledLength, factor > 1,
                [factor, offset] (int position)
                { return (position + offset) * factor; });
}

void ZARProcessorBase::moveMidiIntoHostTime (juce::MidiBuffer& hostMidi, int numSamples)
{
    const auto factor = context->oversamplingFactor;
    const auto offset = context->midiOutOffset;
    // Reads what the graph left in its MIDI buffer and replaces the host's events with it. Here
    // the offset is added after the division: at factor 4 with an offset of 5, graph position 403
    // becomes 100 + 5 = 105.
    retimeMidi (context->graphMidi, hostMidi, context->midiOutCarry, numSamples, factor > 1,
                [factor, offset] (int position)
                { return position / factor + offset; });
}

void ZARProcessorBase::reportAudibleOutput (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    // One channel with signal is enough, so the scan stops there. The whole block's duration is
    // then credited, for instance 512 / 48000, or about 0.0107 seconds.
    bool audible = false;
    for (int channel = 0; channel < buffer.getNumChannels() && ! audible; ++channel)
        audible = ZARHasSignal (buffer.getReadPointer (channel), numSamples);

    const auto sampleRate = (float) getSampleRate();
    if (audible && sampleRate > 0.0f)
        if (auto* analytics = getAnalyticsManager())
            analytics->addAudioGeneratedTime ((float) numSamples / sampleRate);
}

void ZARProcessorBase::applyOutputFade (juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (buffer.getNumChannels() < workChannels)
        return;

    fade->processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    if (! fade->fadeOutFinished)
        return;

    // Lowered before signalling so that one fade-out is reported once. Processing then stays
    // suspended until endStateChange lifts it.
    fade->fadeOutFinished = false;
    fadeOutFinishedEvent.signal();
    suspendProcessing (true);
}

//==============================================================================
void ZARProcessorBase::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Each bypass period starts from silence, not from what the ring held when processing began.
    if (processedSinceBypass)
    {
        bypassDelayBuffer.clear();
        processedSinceBypass = false;
    }

    const auto numSamples = buffer.getNumSamples();
    // With no inputs, or more than two, the buffer passes through without delay.
    const auto inputs = getTotalNumInputChannels();
    if (numSamples <= 0 || (inputs != 1 && inputs != 2))
        return;

    // Every channel starts at the same ring position, which keeps the channels aligned. The
    // position left by the last channel is where the next block continues.
    const auto writeStart = bypassWriteIndex;
    for (int channel = 0; channel < juce::jmin (inputs, buffer.getNumChannels()); ++channel)
    {
        bypassWriteIndex = writeStart;
        delayBypassedChannel (buffer.getWritePointer (channel), channel, numSamples);
    }

    // The left channel has already been delayed at this point, so the copy gives both outputs the
    // same latency.
    if (inputs == 1 && getTotalNumOutputChannels() == 2 && buffer.getNumChannels() >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

void ZARProcessorBase::delayBypassedChannel (float* channel, int ringChannel, int numSamples) noexcept
{
    // With zero latency the audio is left as it is. The second test also covers the time before
    // the first prepare, when the ring has no length.
    if (bypassDelaySamples <= 0 || bypassBufferLength <= bypassDelaySamples)
        return;

    auto* ring = bypassDelayBuffer.getWritePointer (ringChannel);
    for (int i = 0; i < numSamples; ++i)
    {
        // The input is stored before channel[i] is overwritten with the delayed sample. With a
        // delay of 3 and a length of 4, writing at index 1 reads index 1 - 3 + 4 = 2, which was
        // written three samples earlier.
        ring[bypassWriteIndex] = channel[i];
        auto readIndex = bypassWriteIndex - bypassDelaySamples;
        if (readIndex < 0)
            readIndex += bypassBufferLength;
        channel[i] = ring[readIndex];
        if (++bypassWriteIndex >= bypassBufferLength)
            bypassWriteIndex = 0;
    }
}

void ZARProcessorBase::setNonRealtime (bool isNonRealtime) noexcept
{
    juce::AudioProcessor::setNonRealtime (isNonRealtime);

    // The VST3 wrapper calls this before every block; the graph passes a change on to its nodes under its
    // lock, which only a change needs.
    if (auto* graph = getGraph(); graph != nullptr && graph->isNonRealtime() != isNonRealtime)
        graph->setNonRealtime (isNonRealtime);
}

//==============================================================================
void ZARProcessorBase::beginStateChange()
{
    // Carries the decision out of the locked scope. The wait must happen after the lock is
    // released, because the audio callback needs that lock to run the fade-out being waited for.
    // Threads other than the message thread return at once, and the message thread gives up after
    // fadeOutWaitMs.
    bool armed = false;
    {
        const juce::ScopedLock scope (getCallbackLock());
        if (! fade->isSilent())
        {
            fade->startFadeOut();
            // A completion left from an earlier fade-out that nobody waited for must not end this wait
            // before this fade-out has run.
            fadeOutFinishedEvent.reset();
            armed = true;
        }
    }

    // Already silent means already suspended: nothing to wait for.
    if (armed && audioHasRun.load() && juce::MessageManager::getInstance()->isThisTheMessageThread())
        fadeOutFinishedEvent.wait (fadeOutWaitMs);
}

void ZARProcessorBase::endStateChange()
{
    // Holding the lock across both calls keeps a block from running after processing resumes but
    // before the fade-in has started.
    const juce::ScopedLock scope (getCallbackLock());
    suspendProcessing (false);
    fade->startFadeIn();
}

float ZARProcessorBase::getCpuLoad()
{
    return profiler->getCpuLoad();
}

void ZARProcessorBase::setProfilingEnabled (bool enabled)
{
    profiler->setEnabled (enabled);
}

//==============================================================================
void ZARProcessorBase::getStateInformation (juce::MemoryBlock& destination)
{
    ZARStateChunk (this).save (destination);
}

void ZARProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    ZARStateChunk (this).restore (data, sizeInBytes);
}

/*
 * Runs a stereo comb engine with modulated voices as a graph node. Each block reads the bound
 * parameters into valueSlots, joins them with the cached state properties into one settings
 * record, hands that to the engine and lets it process the buffer in place. Meters, display values
 * and a voice snapshot then go out to the editor. Start, resync and reset requests arrive as flags
 * that the block takes before it renders. Changes of mapping are made outside the block, under the
 * callback lock that the block also holds.
 */
#include "engine/ZARVeloxenNode.h"

#include "constants/ZARConstants.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "core/ZARTakeFlag.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/dsp/ZARMusicalTime.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/dsp/ZARVeloxenLaws.h"
#include "parameters/ZARParameter.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace props = ZARVeloxenNodeProperties;

// Parameters at or below this many decibels are silence.
constexpr float silenceDb = -60.0f;

// How soon lines replaced by a change of rate go back to the system: tens of megabytes are not kept long.
constexpr int replacedLinesPollMs = 200;

// Round half to even, as the stepped parameters' indexes are meant.
int roundToEven (float value) noexcept
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and
    // 4.
    return (int) std::nearbyint (value);
}

float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int numSamples)
{
    // A cleared buffer needs no scan, and a channel the buffer lacks reads as silence, so a mono
    // buffer can be metered as a pair.
    if (buffer.hasBeenCleared() || numSamples < 1 || channel >= buffer.getNumChannels())
        return 0.0f;
    return buffer.getMagnitude (channel, 0, numSamples);
}
} // namespace

ZARVeloxenNode::ZARVeloxenNode (ZARProcessorInterface* processorInterface)
    : ZARProcessorNodeBase (processorInterface, graphNodeId, 0, numParameters,
                            BusesProperties()
                                .withInput ("Inputs", juce::AudioChannelSet::discreteChannels (2), true)
                                .withOutput ("Outputs", juce::AudioChannelSet::discreteChannels (2), true))
{
    attachPropertyListeners();

    for (const auto& name : { ZARMeterNames::inputAmpLeft, ZARMeterNames::inputAmpRight,
                              ZARMeterNames::outputAmpLeft, ZARMeterNames::outputAmpRight })
        addMeterValue (name);

    // The values must exist before they are looked up, or the pointers would be null. A std::map
    // never moves its elements, so the pointers stay good for the node's life. processBlock relies
    // on this order: inputs at 0 and 1, outputs at 2 and 3.
    meters = { getMeterValue (ZARMeterNames::inputAmpLeft), getMeterValue (ZARMeterNames::inputAmpRight),
               getMeterValue (ZARMeterNames::outputAmpLeft), getMeterValue (ZARMeterNames::outputAmpRight) };

    // Index 0 takes the left LFO and index 1 the right; processBlock pushes to both without a null
    // check.
    addDisplayFifo();
    addDisplayFifo();

    lockableParameters.add (ZARVeloxenParameterIDs[rootNoteSlot]);
    lockableProperties.emplace_back (graphNodeId, props::scaleType);

    if (auto* sessionInfo = processor != nullptr ? processor->getSessionInfo() : nullptr)
    {
        for (const auto& entry : lockableProperties)
            sessionInfo->getLockedPropertiesTree (entry.first);

        // An existing lock, on or off, belongs to the session and stays. Every parameter of the node gets
        // its entry now, so a fresh session already holds what a saved and restored one will.
        const auto addMissingLock = [&] (const juce::String& id)
        {
            if (! sessionInfo->hasParameterLock (id))
                sessionInfo->setParameterLocked (id, false);
        };
        for (const auto& id : ZARVeloxenParameterIDs)
            addMissingLock (id);
        for (const auto& id : lockableParameters)
            addMissingLock (id);
    }

    // Registered last, so the defaults written by attachPropertyListeners do not reach
    // valueTreePropertyChanged.
    getState().addListener (this);
}

ZARVeloxenNode::~ZARVeloxenNode()
{
    // timerCallback uses the engine, so the timer has to be stopped before the members are
    // destroyed. The state tree belongs to the base and outlives this part of the object, so the
    // listener must be taken off here.
    stopTimerAndWait();
    getState().removeListener (this);
}

//==============================================================================
void ZARVeloxenNode::attachPropertyListeners()
{
    auto& state = getState();

    const auto bindInt = [&state] (ZARCachedInt& cached, const juce::Identifier& property, int defaultValue)
    {
        // Writing the default puts the property into the tree, so a saved state holds it even if
        // nobody touches it. It also overwrites a value already there: calling this method again
        // would reset all eight properties.
        state.setProperty (property, defaultValue, nullptr);
        cached.referTo (state, property, defaultValue);
    };
    const auto bindBool = [&state] (ZARCachedBool& cached, const juce::Identifier& property, bool defaultValue)
    {
        state.setProperty (property, defaultValue, nullptr);
        cached.referTo (state, property, defaultValue);
    };

    bindInt (cachedFlangerMode, props::flangerMode, 0);
    bindBool (cachedScaleModeBypassed, props::scaleModeBypassed, true);
    // -1 is the value that valueTreePropertyChanged pairs with mapping 1 of the pitch offset;
    // other types use mapping 0.
    bindInt (cachedScaleType, props::scaleType, -1);
    bindInt (cachedVoicingMode, props::voicingMode, 1);
    bindBool (cachedModBypass, props::modBypass, false);
    bindBool (cachedStereoRandomizeActive, props::stereoRandomizeActive, false);
    bindBool (cachedInputSendMode, props::inputSendMode, false);
    bindInt (cachedOutputLimiterMode, props::outputLimiterMode, 0);

    perBlockUpdate();
}

bool ZARVeloxenNode::readSharedFlag()
{
    auto* sessionInfo = processor != nullptr ? processor->getSessionInfo() : nullptr;
    // Without a session or a key the flag reads as false, the same as when the property is absent.
    if (sessionInfo == nullptr || sessionFlagKey.isNull())
        return false;
    return (bool) sessionInfo->getTree().getProperty (sessionFlagKey, false);
}

//==============================================================================
void ZARVeloxenNode::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    ZARProcessorNodeBase::prepareToPlay (sampleRate, maximumBlockSize);
    engine.prepare ((float) sampleRate, (float) maximumBlockSize);
    prepared = true;
}

void ZARVeloxenNode::stagePrepare (double sampleRate)
{
    engine.stagePrepare ((float) sampleRate);
    // Staging may leave replaced lines behind. The timer polls until freeReplacedLines returns
    // false and then stops itself, so each staging has to start it again.
    startTimer (replacedLinesPollMs);
}

void ZARVeloxenNode::timerCallback()
{
    if (! engine.freeReplacedLines())
        stopTimer();
}

void ZARVeloxenNode::refreshParameterMappings (bool)
{
    auto& handler = getParameterHandler();

    // Before the first prepare there is no node rate to size the ramps with; prepareToPlay sizes
    // them then.
    if (prepared.load())
        handler.prepareRamps (getSampleRate());

    for (int slot = 0; slot < handler.getNumSlots(); ++slot)
    {
        auto* parameter = handler.getParameter (slot);
        // A parameter with a single mapping has nothing to choose. For the others a missing
        // property selects mapping 0.
        if (parameter == nullptr || parameter->getNumMappings() < 2)
            continue;

        parameter->setCurrentMappingSkipModel ((int) getState().getProperty (parameter->getInfo().currentMappingProperty, 0));
    }
}

//==============================================================================
void ZARVeloxenNode::readSlot (int slot, int numSamples, bool store)
{
    // Puts one slot's current value into valueSlots, from the handler's ramp if the slot is
    // modulated and otherwise from the parameter's own smoothing. An unbound slot keeps the value
    // it had.
    auto& handler = getParameterHandler();
    auto* parameter = handler.getParameter (slot);
    if (parameter == nullptr)
        return;

    if (parameter->getInfo().modulatable && handler.isModulated (slot))
    {
        valueSlots[(size_t) slot] = handler.getRampedValue (slot, parameter, store, numSamples);
        return;
    }

    // The test of store comes first so that a peek leaves the changed flag set for the next
    // storing read.
    if (store && ZARTakeFlag (parameter->changed))
        handler.takeValue (slot, parameter->normalisedValue.load());

    valueSlots[(size_t) slot] = parameter->advanceSmoothing (numSamples);
}

void ZARVeloxenNode::readParameters()
{
    for (int slot = 0; slot < numParameters; ++slot)
    {
        if (auto* parameter = getParameterHandler().getParameter (slot))
            parameter->alignRamp();
        // Zero samples, because readParametersForBlock follows in the same block and moves the
        // ramps on by its length; advancing here too would count those samples twice.
        readSlot (slot, 0, true);
    }
}

void ZARVeloxenNode::readParametersForBlock (juce::AudioBuffer<float>& buffer)
{
    for (int slot = 0; slot < numParameters; ++slot)
        readSlot (slot, buffer.getNumSamples(), true);
}

void ZARVeloxenNode::peekParameters()
{
    for (int slot = 0; slot < numParameters; ++slot)
        readSlot (slot, 0, false);
}

void ZARVeloxenNode::peekParametersAlt()
{
    peekParameters();
}

//==============================================================================
int ZARVeloxenNode::getSelectedMapping (int slot)
{
    auto* parameter = getParameterHandler().getParameter (slot);
    // An unbound slot answers with its default mapping, so the settings can be built before
    // parameters are bound.
    return parameter != nullptr ? parameter->getCurrentMappingIndex() : getParameterInfo (slot).defaultMapping;
}

// Turns valueSlots and the cached properties into one settings record for the engine. The slots
// must have been read first. With force set and zero samples it serves a resync, outside the
// normal flow of blocks.
void ZARVeloxenNode::updateEngineSettings (int numSamples, bool force)
{
    const auto& slots = valueSlots;
    const auto sampleRate = engine.getReadout().getSampleRate();

    ZARVeloxenSettings s;
    // Clamped before the conversion: a negative count would wrap to a huge unsigned number.
    s.numVoices = (uint64_t) juce::jmax (0, roundToEven (slots[numVoicesSlot]));
    s.rootNote = (juce::int32) slots[rootNoteSlot];
    s.scaleType = cachedScaleType.get();
    s.scaleMode = ! cachedScaleModeBypassed.get();

    // In scale mode the comb sits on the root in the octave of note 72.
    auto frequency = slots[frequencySlot];
    // A root of 3 gives note 75. Outside scale mode a mapping above 0 means the slot holds a note
    // number, which has to be converted; mapping 0 is already a frequency.
    if (s.scaleMode)
        frequency = ZARVeloxenLaws::noteToFrequency ((float) (s.rootNote + 72));
    else if (getSelectedMapping (frequencySlot) > 0)
        frequency = ZARVeloxenLaws::noteToFrequency (frequency);
    // Held to half the sample rate, for example 24000 at 48000.
    s.frequency = juce::jmin (sampleRate * 0.5f, frequency);

    s.pitchOffset = juce::roundToInt (slots[pitchOffsetSlot]);
    s.spread = slots[voiceSpreadSlot];
    s.feedback = slots[feedbackSlot];
    s.width = slots[widthSlot];
    s.damping = slots[dampingSlot];
    s.modDepth = slots[modDepthSlot];
    s.modPhaseOffset = slots[modPhaseOffsetSlot];
    s.modShape = slots[modShapeSlot];
    s.modRandomize = slots[modRandomizeSlot];
    s.dryWet = slots[dryWetSlot];
    s.inputGainDb = slots[inputGainSlot];
    s.outputGainDb = slots[outputGainSlot];

    s.flangerMode = cachedFlangerMode.get();
    s.modBypass = cachedModBypass.get();
    s.stereoRandomize = cachedStereoRandomizeActive.get();
    s.inputSendMode = cachedInputSendMode.get();
    s.outputLimiterMode = cachedOutputLimiterMode.get();
    s.voicingMode = cachedVoicingMode.get();
    s.lfoShapesMode = getSelectedMapping (modShapeSlot) > 0;
    s.numSamples = numSamples;

    const auto syncedRate = getSelectedMapping (modRateSlot) > 0;
    const auto noteRateIndex = roundToEven (slots[noteRateSlot]);
    // The play head is asked only when something is synced to tempo. The 120 is never used in a
    // calculation, since both uses below depend on the same conditions.
    const auto bpm = syncedRate || noteRateIndex != 0 ? (double) getScaledHostBpm() : 120.0;

    s.lfoRate = slots[modRateSlot];
    if (syncedRate)
    {
        const auto period = ZARMusicalTime::getDivisionDuration ((double) sampleRate, roundToEven (slots[modRateSlot]), bpm, true);
        // The period is in samples, so 24000 at a rate of 48000 gives 2 cycles per second. A
        // period of zero or less would make no valid rate, and the slot's own value stays.
        if (period > 0.0)
            s.lfoRate = (float) ((double) sampleRate / period);
    }

    // Index 0 means no note rate and leaves the period at zero. The divisions start one higher, so
    // index 1 asks for division 0.
    s.noteRatePeriod = 0.0;
    if (noteRateIndex != 0)
        s.noteRatePeriod = juce::jmax (0.0, ZARMusicalTime::getDivisionDuration ((double) sampleRate, noteRateIndex - 1, bpm, false));

    engine.setSettings (s, force);

    // The pitch offset's mapping follows the scale type on the message thread (see
    // valueTreePropertyChanged): the audio thread never writes the tree nor switches a mapping.
    const auto voicesChanged = (juce::int64) s.numVoices != keptNumVoices || s.scaleMode != keptScaleMode;
    keptNumVoices = (juce::int64) s.numVoices;
    keptScaleMode = s.scaleMode;

    // A new voice count or scale mode sets the LFO phases from the host position again. This
    // follows setSettings, so the engine already holds the new voices.
    if (voicesChanged)
        engine.syncLfoPhase ((double) getHostSamplePosition());
}

void ZARVeloxenNode::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != props::scaleType || tree != getState())
        return;

    const auto newType = (int) tree.getProperty (props::scaleType, -1);
    // A repeated type stops here, so the pitch offset is not snapped and written again.
    if (newType == mappedScaleType)
        return;

    mappedScaleType = newType;
    switchPitchOffsetMapping (newType == -1 ? 1 : 0);
}

void ZARVeloxenNode::switchPitchOffsetMapping (int mappingIndex)
{
    auto* parameter = getParameterHandler().getParameter (pitchOffsetSlot);
    if (parameter == nullptr)
    {
        // With no parameter bound there is no value to carry over, so only the choice is kept in
        // the state.
        getState().setProperty (props::pitchOffsetCurrentMapping, mappingIndex, nullptr);
        return;
    }

    // The knob keeps its position while its unit changes between semitones and scale degrees.
    const auto normalised = parameter->getValue();

    // The parameter handler hears this property and switches the mapping under the callback lock.
    getState().setProperty (props::pitchOffsetCurrentMapping, mappingIndex, nullptr);

    // processBlock holds the same lock, so no block runs between this switch of mapping and the
    // value that goes with it.
    const juce::ScopedLock lock (getCallbackLock());
    parameter->setCurrentMappingSkipModel (mappingIndex);

    const auto& range = parameter->getCurrentMapping().range;
    // The kept position is read on the new range and snapped to its step: 0.26 on a linear range
    // of 0 to 10 in whole steps gives 2.6, then 3.
    parameter->setPlainValue ((float) range.snapToLegalValue (range.convertFrom0to1 ((double) normalised)));
}

void ZARVeloxenNode::resyncToHostPosition()
{
    // The settings go first, so the phase is worked out with the present rate and voices.
    updateEngineSettings (0, true);
    engine.syncLfoPhase ((double) getHostSamplePosition());
}

void ZARVeloxenNode::handleReset (bool positionJumped)
{
    if (! positionJumped)
        engine.syncLfoPhase ((double) getHostSamplePosition());
}

//==============================================================================
void ZARVeloxenNode::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedLock lock (getCallbackLock());

    // A node released while bypassed comes back here: prepare it before it touches audio.
    if (! prepared.load() && processor != nullptr)
        if (auto* graph = processor->getAudioGraphManager())
            graph->prepareNode ((juce::uint32) getNodeId());

    perBlockUpdate();
    // This has to come before anything asks for tempo or position, or the last block's cached
    // answers would pass for this block's.
    rollOverHostTimeCaches();

    // The single bar takes both flags. With a short-circuiting || the second would stay set and
    // cause another resync in the next block.
    const auto startOrResync = ZARTakeFlag (startResetPending) | ZARTakeFlag (resyncPending);
    if (startOrResync)
    {
        readParameters();
        resyncToHostPosition();
    }

    // Both flags are taken here too, so one reset answers both requests.
    const auto resetOrActive = ZARTakeFlag (resetPending) | ZARTakeFlag (active);
    if (resetOrActive)
        handleReset (processor != nullptr && processor->hasPlayPositionJumped());

    readParametersForBlock (buffer);

    if (ZARTakeFlag (stopResetPending))
        handleStopReset();

    const auto numSamples = buffer.getNumSamples();
    updateEngineSettings (numSamples, false);

    const auto inputGainDb = valueSlots[inputGainSlot];
    if (inputGainDb != meterGainDb)
    {
        meterGainDb = inputGainDb;
        // -20 dB gives 0.1 and 0 dB gives 1. The power is worked out only when the gain changes.
        meterGain = inputGainDb > silenceDb ? std::pow (10.0f, 0.05f * inputGainDb) : 0.0f;
    }
    // Each meter is a value of its own for the editor to poll: relaxed stores, not a fence each.
    constexpr auto relaxed = std::memory_order_relaxed;
    // Taken before the engine overwrites the buffer, so the input gain has to be multiplied in
    // here.
    meters[0]->store (peakOf (buffer, 0, numSamples) * meterGain, relaxed);
    meters[1]->store (peakOf (buffer, 1, numSamples) * meterGain, relaxed);

    // The input peaks use the cleared flag as a shortcut, so it is dropped only after them. The
    // engine may write a tail into a buffer that came in silent, and the output peaks have to scan
    // it.
    buffer.setNotClear();

    // With fewer than two channels the audio passes through untouched, while meters and displays
    // still update.
    if (buffer.getNumChannels() >= 2 && numSamples > 0)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        engine.processBlock (left, right, numSamples);
        engine.applyOutputStage (left, right, numSamples);
    }

    meters[2]->store (peakOf (buffer, 0, numSamples), relaxed);
    meters[3]->store (peakOf (buffer, 1, numSamples), relaxed);

    // One display value per block, scaled by the depth the engine actually uses.
    const auto depth = engine.getReadout().getEffectiveModDepth();
    const auto [leftValue, rightValue] = engine.tickDisplayLfos ((double) numSamples);
    // Scaling is around the centre: 0.9 at depth 0.5 gives 0.7, and depth 0 gives a flat 0.5.
    getDisplayFifo (0)->push ((leftValue - 0.5f) * depth + 0.5f);
    getDisplayFifo (1)->push ((rightValue - 0.5f) * depth + 0.5f);

    publishVoices();
}

void ZARVeloxenNode::publishVoices() noexcept
{
    const auto readout = engine.getReadout();
    ZARVoiceDisplayState state;
    // The limit is applied in 64 bits before narrowing, so a large count cannot wrap to a small
    // one. Only the first count entries are filled.
    state.count = (unsigned) std::min<uint64_t> (ZARVoiceDisplayState::maxVoices, readout.getSoundingVoices());
    state.depth = readout.getEffectiveModDepth();

    const auto numVoices = (int) readout.getSettings().numVoices;

    for (size_t i = 0; i < state.count; ++i)
    {
        const auto& voice = readout.getVoice ((int) i);
        state.leftFrequency[i] = voice.frequencyL;
        state.rightFrequency[i] = voice.frequencyR;
        // The step envelope times the switch fade, so a voice fades in and out of the picture as it sounds.
        state.level[i] = juce::jlimit (0.0f, 1.0f, voice.level * voice.activeGain.getCurrentValue());

        const auto side = ZARVeloxenLaws::voiceSide (numVoices, (int) i);
        state.side[i] = side == ZARVeloxenLaws::Side::left ? -1 : (side == ZARVeloxenLaws::Side::right ? 1 : 0);
    }

    // The snapshot is built locally and handed over in one store once all its voices are filled
    // in.
    voiceDisplayState.store (state);
}

ZARParameterInfo ZARVeloxenNode::getParameterInfo (int index)
{
    return makeVeloxenParameterInfo (index);
}

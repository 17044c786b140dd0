/*
 * A scenario is played through a newly made engine and its output handed on block by block, so the
 * same table can serve a hash, a comparison or a recording. For each block the script fills in a
 * plan from the block's index, the signal generator writes the input, and the engine takes the
 * sync, the settings and the audio in that order. Generator and engine live for one render, and
 * the scripts keep nothing between blocks, so a scenario can be rendered again with another kernel
 * width from the same start. The recorded hashes depend on the whole chain: input, block sizes,
 * script and the shared base settings.
 */
#pragma once

#include "engine/dsp/ZARVeloxen.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The recorded scenarios the engine's sound is held to: a fixed input, and per
// block the settings, forcing, host syncs and hostile samples of a script.
namespace ZARVeloxenScenarios
{
// The same input on every platform: no library distribution in the way.
struct TestSignal
{
    uint32_t state = 0x2545f491u;
    double phase = 0.0;

    // A linear congruential generator that wraps at 32 bits. The low eight bits, which repeat
    // soonest, are dropped, and the 24 left fit a float exactly. A state of 0x80000000 gives
    // 8388608 / 16777216 - 0.5 = 0, and the range is -0.5 up to just below 0.5.
    float noise() noexcept
    {
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / 16777216.0f - 0.5f;
    }

    // The phase and the noise state carry over between calls, so how the input is cut into blocks
    // does not change it. Each frame draws noise for the left first and then for the right;
    // swapping the two would change the recordings. Left stays within 0.5 and right within 0.35.
    void fill (float* left, float* right, int numSamples, float sampleRate) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto tone = (float) std::sin (phase) * 0.3f;
            // Wrapping keeps the phase small, so a long render loses no precision. At 44.1 kHz the
            // step is about 0.047 radians.
            phase = std::fmod (phase + 2.0 * 3.14159265358979323846 * 330.0 / sampleRate, 2.0 * 3.14159265358979323846);
            left[i] = tone + 0.4f * noise();
            right[i] = 0.5f * tone + 0.4f * noise();
        }
    }
};

/** What happens before a block: the settings to apply, whether forced, and an optional host position to sync to. */
struct BlockPlan
{
    ZARVeloxenSettings settings;
    bool force = false;
    std::optional<double> syncTo;
    bool hostile = false; // the block's input carries NaN, infinities and huge values
};

// The block sizes must not be empty, as the block index is taken modulo their count, and must be
// positive for the render to advance. The script may be run many times, so it should depend on the
// block index alone. The hash belongs to all the other fields but the name: change one and it no
// longer applies.
struct Scenario
{
    std::string name;
    float sampleRate;
    std::vector<int> blockSizes; // cycled
    int numSamples;
    std::function<void (int block, BlockPlan&)> script;
    uint64_t expectedHash;
};

// The common ground of the scripts, which override single fields afterwards. A value changed here
// changes the sound of nearly the whole table, the sequenced scenarios included.
inline ZARVeloxenSettings swept (int mode, uint64_t voices)
{
    ZARVeloxenSettings s;
    s.numVoices = voices;
    s.frequency = 300.0f;
    s.spread = 0.5f;
    s.feedback = 0.7f;
    s.damping = 0.3f;
    s.width = 0.5f;
    s.modDepth = 0.6f;
    s.lfoRate = 1.5f;
    s.dryWet = 0.6f;
    s.flangerMode = mode;
    return s;
}

// Starts from the classic sweep and replaces its depth and rate. A script that wants another mode
// sets it after this call.
inline ZARVeloxenSettings sequenced (uint64_t voices, double noteRate)
{
    auto s = swept (ZARVeloxenSettings::classic, voices);
    s.scaleMode = true;
    s.scaleType = 3;
    s.rootNote = 2;
    s.voicingMode = 7;
    s.noteRatePeriod = noteRate;
    s.pitchOffset = 2;
    s.modDepth = 0.8f;
    s.lfoRate = 2.5f;
    return s;
}

/** Renders the scenario block by block; sink sees each block's output. */
inline void renderScenario (const Scenario& scenario, int kernelWidth, const std::function<void (const float* left, const float* right, int numSamples)>& sink)
{
    auto engine = std::make_unique<ZARVeloxen>();
    engine->setKernelWidth (kernelWidth);

    int largest = 1;

    for (auto size : scenario.blockSizes)
        largest = std::max (largest, size);

    engine->prepare (scenario.sampleRate, (float) largest);

    TestSignal signal;
    std::vector<float> left ((size_t) largest), right ((size_t) largest);
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e6f, -1.0e6f };

    for (int done = 0, block = 0; done < scenario.numSamples; ++block)
    {
        // The sizes are cycled and the last block is cut to what is left: 44100 samples in blocks
        // of 64 make 689 full ones and a last one of 4.
        const auto n = std::min (scenario.blockSizes[(size_t) block % scenario.blockSizes.size()], scenario.numSamples - done);
        // A new plan for each block, so a forced block or a sync does not stick to the next one.
        BlockPlan plan;
        scenario.script (block, plan);
        // Set after the script, which replaces the settings as a whole and would overwrite it.
        plan.settings.numSamples = n;

        signal.fill (left.data(), right.data(), n, scenario.sampleRate);

        // Every seventh frame is overwritten, from the front on the left and from the back on the
        // right. In a block of 512, NaN goes to left 0 and right 511, plus infinity to left 7 and
        // right 504, and after five values NaN comes round again at left 35. The ordinary input
        // was drawn before, so the generator moves on as far as in any other block.
        if (plan.hostile)
            for (int i = 0; i < n; i += 7)
                left[(size_t) i] = right[(size_t) (n - 1 - i)] = specials[(size_t) (i / 7) % 5];

        if (plan.syncTo)
            engine->syncLfoPhase (*plan.syncTo);

        engine->setSettings (plan.settings, plan.force);
        engine->processBlock (left.data(), right.data(), n);
        engine->applyOutputStage (left.data(), right.data(), n);

        // The next block reuses these buffers, so a sink has to read or copy them before it
        // returns.
        sink (left.data(), right.data(), n);

        done += n;
    }
}

// The tests address scenarios by position and use the names as test names. The reference sound is
// stored in the same order, so an entry put in the middle or moved no longer meets its own
// recording.
inline std::vector<Scenario> scenarios()
{
    using S = ZARVeloxenSettings;

    return {
        { "ClassicSwept44k", 44100.0f, { 64 }, 44100, [] (int, BlockPlan& p)
          { p.settings = swept (S::classic, 4); },
          13297029735093872963ull },
        { "HollowSwept48k", 48000.0f, { 512 }, 48000, [] (int, BlockPlan& p)
          {
              p.settings = swept (S::hollow, 6);
              p.settings.modDepth = -0.7f;
              p.settings.spread = -0.5f;
              p.settings.width = -0.8f;
          },
          11522229286651903433ull },
        { "VaporSwept96kOddBlocks", 96000.0f, { 333 }, 72000, [] (int, BlockPlan& p)
          {
              p.settings = swept (S::vapor, 8);
              p.settings.feedback = 0.9f;
          },
          2312061862824844632ull },
        { "MixedBlockSizes", 44100.0f, { 64, 512, 97, 1, 256, 1031, 128 }, 44100, [] (int block, BlockPlan& p)
          {
              // Mode, mix and gain change with periods of 2, 3 and 4 blocks, so their pattern
              // repeats after 12. With seven block sizes it takes 84 blocks until a size meets the
              // same settings again.
              p.settings = swept (block % 2 == 0 ? S::classic : S::vapor, 5);
              p.settings.dryWet = block % 3 == 0 ? 0.2f : 0.9f; // the mix ramps across blocks
              p.settings.inputGainDb = (float) (block % 4) * 2.0f;
          },
          13400828002086693959ull },
        { "VoiceCountChanges", 48000.0f, { 128 }, 48000, [] (int block, BlockPlan& p)
          {
              // There are 375 blocks and each count holds for 50, so the last 25 return to eight
              // voices.
              const uint64_t counts[] = { 8, 3, 6, 1, 5, 2, 7 };
              p.settings = swept (S::classic, counts[(block / 50) % 7]);
          },
          739910575910119483ull },
        { "VoiceCountChangesHollow96k", 96000.0f, { 200, 77 }, 96000, [] (int block, BlockPlan& p)
          {
              p.settings = swept (S::hollow, block < 100 ? 2 : (block < 250 ? 8 : 4));
              p.settings.damping = 0.8f;
          },
          13593883295097423300ull },
        { "ScaleSequencer", 44100.0f, { 256 }, 88200, [] (int, BlockPlan& p)
          {
              p.settings = sequenced (4, 2000.0);
              p.settings.stereoRandomize = true;
          },
          17829523148731076373ull },
        { "ScaleSequencerEightVoicesVapor", 48000.0f, { 64, 511 }, 96000, [] (int block, BlockPlan& p)
          {
              // The render has 334 blocks, enough to step the voicing from 1 to 9, the root from 0
              // to 5 and the scale from 0 to 3, at different moments.
              p.settings = sequenced (8, 900.0);
              p.settings.flangerMode = S::vapor;
              p.settings.voicingMode = 1 + (block / 40) % 12;
              p.settings.rootNote = (block / 60) % 12;
              p.settings.scaleType = (block / 90) % 19;
          },
          10414762250916942834ull },
        { "ScaleModeWithoutNoteRate", 96000.0f, { 480 }, 96000, [] (int, BlockPlan& p)
          {
              p.settings = sequenced (3, 0.0);
              p.settings.scaleType = -1;
              p.settings.pitchOffset = 5;
          },
          16878430143631462142ull },
        { "ScaleModeTogglesAndSyncs", 44100.0f, { 192 }, 88200, [] (int block, BlockPlan& p)
          {
              p.settings = sequenced (5, 1500.0);
              p.settings.scaleMode = (block / 60) % 2 == 0;

              // The position is 31 samples past the start of the block, 1951 for block 10. The
              // factor is this scenario's block size and has to follow it. Syncs at blocks 10 and
              // 55 fall in scale mode, the one at 100 outside it.
              if (block % 45 == 10)
                  p.syncTo = block * 192.0 + 31.0;
          },
          2998137838573435831ull },
        { "ForcedSettings", 48000.0f, { 256 }, 48000, [] (int block, BlockPlan& p)
          {
              // The periods 2, 9 and 11 share no factor, so no combination comes back within the
              // 188 blocks. Forced blocks are 5, 18, 31 and so on, which alternate between the two
              // modes.
              p.settings = swept (block % 2 == 0 ? S::classic : S::hollow, 4);
              p.settings.frequency = 200.0f + 40.0f * (float) (block % 9);
              p.settings.feedback = 0.3f + 0.05f * (float) (block % 11);
              p.force = block % 13 == 5;
          },
          18148515613800898003ull },
        { "HighPitches", 44100.0f, { 100 }, 44100, [] (int block, BlockPlan& p)
          {
              p.settings = swept (S::classic, 8);
              p.settings.frequency = block < 200 ? 15000.0f : 30000.0f; // the second is above half the rate
              p.settings.spread = 1.0f;
              p.settings.modDepth = 0.9f;
              p.settings.feedback = 0.95f;
          },
          10918921684503014961ull },
        { "HighNotesInScaleMode", 96000.0f, { 300 }, 96000, [] (int, BlockPlan& p)
          {
              p.settings = sequenced (6, 700.0);
              p.settings.frequency = 9000.0f;
              p.settings.pitchOffset = 20; // beyond note 127
              p.settings.spread = 1.0f;
          },
          12454937499937077187ull },
        { "OutputStageLimiters", 48000.0f, { 64, 256 }, 48000, [] (int block, BlockPlan& p)
          {
              // Over 300 blocks the limiter runs 1, 2, 1 and the gain drops at block 150, so both
              // limiters meet both the loud and the quiet output.
              p.settings = swept (S::classic, 3);
              p.settings.feedback = 0.98f;
              p.settings.inputGainDb = 6.0f;
              p.settings.outputGainDb = block < 150 ? 12.0f : -3.0f;
              p.settings.inputSendMode = true;
              p.settings.outputLimiterMode = 1 + (block / 100) % 2;
          },
          10649800198684223928ull },
        // The LFOs draw their random points from a clock-seeded generator, so
        // only the unrandomised shapes can be recorded; stereo randomisation
        // still switches, which moves the points without them being heard.
        { "LfoShapesAndStereoSwitches", 44100.0f, { 128 }, 44100, [] (int block, BlockPlan& p)
          {
              p.settings = swept (S::classic, 4);
              p.settings.lfoShapesMode = block < 170;
              p.settings.modShape = block < 170 ? 2.0f : 0.8f;
              p.settings.modPhaseOffset = 0.25f;
              p.settings.stereoRandomize = (block / 80) % 2 == 1;
              p.settings.modBypass = block > 300;
          },
          8612557426116907127ull },
        { "HostileInput", 48000.0f, { 512 }, 48000, [] (int block, BlockPlan& p)
          {
              // Three hostile blocks are followed by seven ordinary ones, so the hash also covers
              // how the engine recovers, here at full feedback.
              p.settings = swept (S::hollow, 8);
              p.settings.feedback = 1.0f;
              p.settings.outputLimiterMode = 2;
              p.hostile = block % 10 < 3;
          },
          5162176384371350935ull },
    };
}
} // namespace ZARVeloxenScenarios

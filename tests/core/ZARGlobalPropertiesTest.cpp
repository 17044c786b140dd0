/*
 * Tests how oversampling and internal block size reach the audio side. Both live in a tree that
 * the message thread writes, are copied into mirrored values that another thread can read, and
 * raise flags that ask for a new prepare. The first tests check defaults, limits and mirrors on
 * one thread; the last runs writer and reader together, with the tempo scalar of the session
 * beside them.
 */
#include "core/ZARGlobalProperties.h"
#include "core/ZARSessionInfo.h"
#include "support/ZARStubProcessor.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The processor is declared first because the properties take its address; it is therefore also
// destroyed last.
class ZARGlobalPropertiesTest : public ::testing::Test
{
protected:
    ZARStubProcessor processor;
    ZARGlobalProperties properties { &processor };
};
} // namespace

TEST_F (ZARGlobalPropertiesTest, StartsAtNoOversamplingAndTheLargestInternalBlock)
{
    EXPECT_TRUE (properties.tree.hasType ("Global_Properties"));
    EXPECT_EQ (properties.tree["OversamplingFactor"], juce::var (0));
    EXPECT_EQ (properties.tree["InternalBlockSize"], juce::var (5));
    EXPECT_EQ (properties.getOversamplingFactor(), 0);
    EXPECT_EQ (properties.getInternalBlockSizeIndex(), 5);
    EXPECT_FALSE (properties.needsFullPrepare);
    EXPECT_FALSE (properties.needsGraphPrepare);
    // No real scalar is negative, so the first block always sees a tempo change.
    EXPECT_FLOAT_EQ (properties.lastBpmScalar, -1.0f);
}

// The stored and the mirrored block size are separate fields because the tree may keep a number
// outside the range that the mirror never shows.
struct PresetCase
{
    int oversampling, blockSize;
    int storedOversampling, storedBlockSize;
    bool fullPrepare, graphPrepare;
    int mirroredBlockSize;
};

void PrintTo (const PresetCase& c, std::ostream* os)
{
    *os << "preset oversampling " << c.oversampling << ", block size " << c.blockSize;
}

class ZARGlobalPropertiesPresets : public ZARGlobalPropertiesTest,
                                   public ::testing::WithParamInterface<PresetCase>
{
};

// Starts from the defaults 0 and 5, against which each case counts as a change or not.
TEST_P (ZARGlobalPropertiesPresets, RaisesAFlagOnlyForAValueThatChanges)
{
    const auto& c = GetParam();
    properties.applyPresetValues (c.oversampling, c.blockSize);

    EXPECT_EQ ((int) properties.tree["OversamplingFactor"], c.storedOversampling);
    EXPECT_EQ ((int) properties.tree["InternalBlockSize"], c.storedBlockSize);
    EXPECT_EQ (properties.needsFullPrepare.load(), c.fullPrepare);
    EXPECT_EQ (properties.needsGraphPrepare.load(), c.graphPrepare);
    EXPECT_EQ (properties.getOversamplingFactor(), c.storedOversampling);
    EXPECT_EQ (properties.getInternalBlockSizeIndex(), c.mirroredBlockSize);
}

// Oversampling is limited before it is compared: 7 is stored as 2 and raises the full prepare,
// while -1 becomes 0, which is no change. The block size is stored as given, so 9 and -3 both
// raise the graph prepare, but the mirror reads 5 for either.
INSTANTIATE_TEST_SUITE_P (Presets, ZARGlobalPropertiesPresets,
                          ::testing::Values (PresetCase { 0, 5, 0, 5, false, false, 5 },
                                             PresetCase { 7, 5, 2, 5, true, false, 5 },
                                             PresetCase { -1, 5, 0, 5, false, false, 5 },
                                             PresetCase { 1, 3, 1, 3, true, true, 3 },
                                             PresetCase { 0, 9, 0, 9, false, true, 5 },
                                             PresetCase { 0, -3, 0, -3, false, true, 5 }));

TEST_F (ZARGlobalPropertiesTest, MirrorsFollowTheTreeWhateverWritesIt)
{
    properties.tree.setProperty ("OversamplingFactor", 2, nullptr);
    // Given as text, as a value read from XML would be; the mirror converts it to 1.
    properties.tree.setProperty ("InternalBlockSize", "1", nullptr);
    EXPECT_EQ (properties.getOversamplingFactor(), 2);
    EXPECT_EQ (properties.getInternalBlockSizeIndex(), 1);

    juce::ValueTree fromPreset ("Global_Properties");
    fromPreset.setProperty ("OversamplingFactor", 1, nullptr);
    fromPreset.setProperty ("InternalBlockSize", 4, nullptr);
    // This assignment swaps the whole tree and does not set single properties, so the mirrors have
    // to react to that as well.
    properties.tree = fromPreset;
    EXPECT_EQ (properties.getOversamplingFactor(), 1);
    EXPECT_EQ (properties.getInternalBlockSizeIndex(), 4);
}

// The message thread changes the settings as menus and preset loads do while a render thread runs the
// per-block hand-over on the mirrored values only. Run under ThreadSanitizer to prove it race-free.
TEST (ZARPropertyTreesHandOver, RenderThreadSeesEveryChangeThroughTheMirrors)
{
    ZARStubProcessor processor;
    ZARGlobalProperties properties (&processor);
    ZARSessionInfo session (&processor);
    session.applyDefaults();

    const float legalScalars[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };
    std::atomic<bool> stop { false };
    std::atomic<int> illegalReads { 0 };
    // Plain variables are enough here: the render thread alone uses them while it runs, and the
    // join makes its last values visible to this thread.
    int preparedBlockSize = properties.getInternalBlockSizeIndex();
    int preparedOversampling = properties.getOversamplingFactor();
    float lastScalar = -1.0f;
    int tempoChanges = 0;

    // Each flag is cleared before its mirror is read. A change that arrives in between raises the
    // flag again and is picked up by the next block; clearing it afterwards could lose that
    // change.
    auto runBlock = [&]
    {
        if (properties.needsGraphPrepare.exchange (false))
            preparedBlockSize = properties.getInternalBlockSizeIndex();
        if (properties.needsFullPrepare.exchange (false))
            preparedOversampling = properties.getOversamplingFactor();

        const auto scalar = session.getBpmScalar();
        // A value outside the list would mean a torn or half-updated read.
        if (std::find (std::begin (legalScalars), std::end (legalScalars), scalar) == std::end (legalScalars))
            ++illegalReads;
        if (scalar != properties.lastBpmScalar.load())
        {
            properties.lastBpmScalar = scalar;
            ++tempoChanges;
        }
        lastScalar = scalar;
    };

    std::thread renderThread ([&]
                              {
                                  while (! stop.load())
                                      runBlock(); });

    for (int i = 0; i < 3000; ++i)
    {
        session.getTree().setProperty ("GLOBAL_BPM_SCALAR", (double) legalScalars[i % 5], nullptr);
        // Block size changes with every round and oversampling every seven, so the two flags are
        // raised in varying combinations. All values are within range.
        properties.applyPresetValues ((i / 7) % 3, i % 6);
    }
    const int finalBlockSize = properties.getInternalBlockSizeIndex();
    const int finalOversampling = properties.getOversamplingFactor();

    stop = true;
    renderThread.join();
    // The thread may have stopped before it saw the last flags. After the join it is allowed to
    // run the block here, and this run collects what is left.
    runBlock(); // the block after the last change

    EXPECT_EQ (illegalReads.load(), 0);
    EXPECT_EQ (preparedBlockSize, finalBlockSize);
    EXPECT_EQ (preparedOversampling, finalOversampling);
    // The last round is 2999, and 2999 % 5 is 4, so the scalar has to end at 4.
    EXPECT_FLOAT_EQ (lastScalar, legalScalars[2999 % 5]);
    // How many changes the thread catches depends on scheduling; only the first, away from -1, is
    // certain.
    EXPECT_GE (tempoChanges, 1);
}

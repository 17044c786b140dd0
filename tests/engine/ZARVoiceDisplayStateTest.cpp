/*
 * Renders a tone through the whole processor and checks the snapshot of sounding voices its node
 * offers for display, then checks the atomic holder of that snapshot alone. The first test sets
 * parameters, renders audio and reads the state back from the node. The second stores a
 * hand-filled state and loads it again, including one whose voice count is too large.
 */
#include "engine/ZARAtomicVoiceDisplayState.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameter.h"
#include "support/ZAROfflineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Slot = ZARVeloxenNode::Slot;
constexpr double displaySampleRate = 48000.0;

// Owns the processor and borrows the node from its graph, so the node pointer is good only while
// the rig lives. Graph node 3 must be a ZARVeloxenNode, because the cast gives null for another
// type.
struct VoiceRig
{
    VoiceRig()
    {
        processor = ZAROfflineRender::makeProcessor();
        ZAROfflineRender::setOversamplingStages (*processor, 0);
        ZAROfflineRender::prepare (*processor, displaySampleRate, 512);
        node = dynamic_cast<ZARVeloxenNode*> (processor->getAudioGraphManager()->getProcessorNode (3));
    }

    void setPlain (int slot, float value) { node->getParameterHandler().getParameter (slot)->setPlainValue (value); }

    void run (double seconds)
    {
        // Half a second is 24000 samples, or 165 whole cycles at 330 Hz, so the tones of
        // successive runs join without a phase jump.
        std::vector<float> tone ((size_t) (seconds * displaySampleRate));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 330.0 * (double) i / displaySampleRate);
        ZAROfflineRender::render (*processor, tone, 512);
    }

    std::unique_ptr<VeloxenAudioProcessor> processor;
    ZARVeloxenNode* node = nullptr;
};

TEST (ZARVoiceDisplayStateTest, TheNodePublishesItsSoundingVoicesOncePerBlock)
{
    VoiceRig rig;
    EXPECT_EQ (rig.node->getVoiceDisplayState().count, 0u); // nothing processed yet

    struct Case
    {
        int voices;
        std::vector<int> sides;
    };
    // One rig serves the four cases in turn, so the published picture must follow a voice count
    // that grows from 1 to 8 while running. Odd counts put a centred voice (0) first, even counts
    // alternate -1 and 1.
    for (const auto& c : { Case { 1, { 0 } }, Case { 3, { 0, -1, 1 } }, Case { 4, { -1, 1, -1, 1 } }, Case { 8, { -1, 1, -1, 1, -1, 1, -1, 1 } } })
    {
        SCOPED_TRACE (c.voices);
        rig.setPlain (Slot::numVoicesSlot, (float) c.voices);
        rig.setPlain (Slot::modDepthSlot, 0.4f);
        rig.run (0.5);

        const auto state = rig.node->getVoiceDisplayState();
        ASSERT_EQ (state.count, (unsigned) c.voices);
        EXPECT_NEAR (state.depth, 0.4f, 1.0e-3f);
        for (size_t i = 0; i < state.count; ++i)
        {
            EXPECT_EQ (state.side[i], c.sides[i]) << i;
            EXPECT_GT (state.leftFrequency[i], 0.0f);
            EXPECT_LE (state.leftFrequency[i], (float) displaySampleRate / 2.0f);
            EXPECT_GT (state.rightFrequency[i], 0.0f);
            EXPECT_LE (state.rightFrequency[i], (float) displaySampleRate / 2.0f);
            EXPECT_GT (state.level[i], 0.0f);
            EXPECT_LE (state.level[i], 1.0f);
        }
    }
}

TEST (ZARVoiceDisplayStateTest, AStoredPictureReadsBackAndNeverClaimsMoreThanEightVoices)
{
    ZARAtomicVoiceDisplayState door;
    ZARVoiceDisplayState state;
    state.count = 2;
    state.leftFrequency = { 100.0f, 200.0f };
    state.rightFrequency = { 110.0f, 220.0f };
    state.level = { 0.5f, 1.0f };
    state.side = { -1, 1 };
    state.depth = 0.75f;
    door.store (state);

    const auto read = door.load();
    // The comparisons take whole containers, not just the entries in use.
    EXPECT_EQ (read.count, 2u);
    EXPECT_EQ (read.leftFrequency, state.leftFrequency);
    EXPECT_EQ (read.rightFrequency, state.rightFrequency);
    EXPECT_EQ (read.level, state.level);
    EXPECT_EQ (read.side, state.side);
    EXPECT_EQ (read.depth, 0.75f);

    // A count of 12 must come back as 8, so a reader that loops up to count stays within eight
    // voices.
    state.count = 12;
    door.store (state);
    EXPECT_EQ (door.load().count, 8u);
}
} // namespace

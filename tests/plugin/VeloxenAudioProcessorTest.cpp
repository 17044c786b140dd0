/*
 * Asks VeloxenAudioProcessor directly what a host would ask it, with no plug-in module loaded and
 * no audio processed. makeProcessor builds the processor for a given wrapper type, and that type
 * matters most for the parameter IDs: VST3 and VST get the table's IDs unchanged, while AAX gets
 * them reversed and cut. The expected IDs are taken from ZARVeloxenParameterIDs, so a change to
 * that table carries through to these tests.
 */
#include "constants/ZARConstants.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/BusLayouts.h"
#include "support/ZAROfflineRender.h"
#include "parameters/ZARVeloxenParameterTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Set = juce::AudioChannelSet;

using ZAROfflineRender::makeProcessor;
} // namespace

TEST (VeloxenAudioProcessor, AnswersTheHostWithItsFixedIdentity)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_EQ (processor->getName(), "Veloxen");
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_FALSE (processor->supportsDoublePrecisionProcessing());
    // With no bypass parameter of its own, the processor leaves that switch to the wrapper, which
    // is why the hosted VST3 test tolerates an extra parameter after the table.
    EXPECT_EQ (processor->getBypassParameter(), nullptr);
    EXPECT_EQ (processor->getNumPrograms(), 1);
    // The processor is its own extensions object. The cast gives the address of that base part,
    // which is what the host receives.
    EXPECT_EQ (processor->getVST3ClientExtensions(), static_cast<juce::VST3ClientExtensions*> (processor.get()));
    EXPECT_EQ (VeloxenAudioProcessor::getVersionString(), "1.0.4r1");
    EXPECT_STREQ (JucePlugin_Manufacturer, "Tarnwick");
    // The macros the build compiles in; the hosted VST2 test expects the same version and plug-in
    // code from the finished module.
    EXPECT_EQ (JucePlugin_VersionCode, 0x10004);
    EXPECT_EQ (JucePlugin_PluginCode, 0x564c584e /* 'VLXN' */);
    EXPECT_EQ (JucePlugin_ManufacturerCode, 0x5477726b /* 'Twrk' */);
}

TEST (VeloxenAudioProcessor, HasOneProgramNamedNoneThatCannotBeChanged)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST);
    // -1, 1 and 5 lie outside the single program. Names, selection and renaming must ignore the
    // index, and a rename in one pass would show up as a wrong name in the next.
    for (int index : { -1, 0, 1, 5 })
    {
        EXPECT_EQ (processor->getProgramName (index), "None");
        processor->setCurrentProgram (index);
        processor->changeProgramName (index, "Renamed");
        EXPECT_EQ (processor->getCurrentProgram(), 0);
    }
    EXPECT_EQ (processor->getProgramName (0), "None");
}

TEST (VeloxenAudioProcessor, AcceptsMonoOrStereoIntoStereoOnly)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);

    struct Case
    {
        Set input, output;
        bool accepted;
    };
    // The output must be stereo and the input mono or stereo. A disabled input is refused as well,
    // so the effect cannot be used without one.
    const Case cases[] = {
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::stereo(), Set::quadraphonic(), false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (processor->checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }

    // A layout with no buses at all has no main bus to look at, and has to be refused all the
    // same.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_FALSE (processor->checkBusesLayoutSupported (noBuses));

    EXPECT_EQ (processor->getBusCount (true), 1);
    EXPECT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    // The default layout is stereo in and out; mono input has to be requested by the host.
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
}

TEST (VeloxenAudioProcessor, ParameterIdsFollowTheTableUnderVst3AndVst)
{
    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_VST })
    {
        auto processor = makeProcessor (type);
        ASSERT_EQ (processor->getParameters().size(), 17);
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ (processor->getParameterID (i), ZARVeloxenParameterIDs[i]);
        // An index outside the table gives the index itself as text, not an empty ID or a failure.
        EXPECT_EQ (processor->getParameterID (17), "17");
        EXPECT_EQ (processor->getParameterID (-1), "-1");
    }
}

// Reversing comes before cutting. The IDs share a long beginning and differ at their ends, so
// keeping the first 31 characters of the reversed text keeps the part that tells them apart.
TEST (VeloxenAudioProcessor, AaxParameterIdsAreReversedCutAndDistinct)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    std::set<juce::String> seen;
    for (int i = 0; i < 17; ++i)
    {
        const auto id = processor->getParameterID (i);
        const auto original = ZARVeloxenParameterIDs[i];
        EXPECT_LE (id.length(), 31);
        const auto expectedLength = juce::jmin (31, original.length());
        juce::String expected;
        // Rebuilds the ID independently, from the last character backwards: c = 0 takes the final
        // character, and the loop stops after 31 or at the start of a shorter ID.
        for (int c = 0; c < expectedLength; ++c)
            expected << original.substring (original.length() - 1 - c, original.length() - c);
        EXPECT_EQ (id, expected);
        seen.insert (id);
    }
    // A set drops duplicates, so 17 entries mean that no two IDs became equal through the cut.
    EXPECT_EQ (seen.size(), 17u);
    EXPECT_EQ (processor->getParameterID (11), juce::String ("tesffOesahPdoM_niaM_edoNnexoleV"));
    EXPECT_EQ (processor->getParameterID (99), "99");
}

TEST (VeloxenAudioProcessor, DescribesAnUnknownHostByItsFileName)
{
    // The host here is the test program itself, so its own executable name must appear.
    const auto description = VeloxenAudioProcessor::describeHostApplication();
    EXPECT_TRUE (description.startsWith ("Unknown - ")) << description;
    EXPECT_TRUE (description.contains ("veloxen_tests")) << description;

    // Only the file name is trimmed; the text keeps the space after its dash.
    EXPECT_EQ (VeloxenAudioProcessor::describeUnknownHost (""), "Unknown - ");
    // The last path part is " My Host .bin"; without its extension it is " My Host ", and trimming
    // leaves "My Host".
    EXPECT_EQ (VeloxenAudioProcessor::describeUnknownHost ("/opt/hosts/ My Host .bin"), "Unknown - My Host");
    EXPECT_EQ (VeloxenAudioProcessor::describeUnknownHost ("/usr/bin/host"), "Unknown - host");
    // The dot in the folder name is left alone: the name is taken from run.sh, and the extension
    // is removed from that.
    EXPECT_EQ (VeloxenAudioProcessor::describeUnknownHost ("/opt/daw.v2/run.sh"), "Unknown - run");
}

TEST (VeloxenAudioProcessor, EditorOpensAtItsBaseSize)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    // The caller owns the editor. Declared after the processor, it is destroyed first, as an
    // editor must not outlive its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 746);
    EXPECT_EQ (editor->getHeight(), 431);
}

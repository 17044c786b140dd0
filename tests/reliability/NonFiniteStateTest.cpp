#include "core/ZARXmlReader.h"
#include "engine/ZARVeloxenNode.h"
#include "reliability/ReliabilityHarness.h"
#include "support/HostedInstance.h"
#include "support/LogTail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A project, a preset shared by someone or a state written by hand may hold a value that is not a number:
// the framework reads any text that begins with "nan" as NaN. Through both built plug-ins, such a value is
// refused for the parameter's default, the other values load as saved, the audio stays finite, and what
// is saved afterwards loads again.
namespace
{
using Format = HostedInstance::Format;

constexpr double nonFiniteStateSampleRate = 48000.0;
constexpr int nonFiniteStateBlockSize = 256;
constexpr int numParameters = ZARVeloxenNode::numParameters;
const char* const notANumberTexts[] = { "nan", "NaN", "NaNa" };

std::string formatName (Format format) { return format == Format::vst3 ? "Vst3" : "Vst2"; }

class ReliabilityHostNonFinite : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        instance = HostedInstance::create (GetParam(), nonFiniteStateSampleRate, nonFiniteStateBlockSize);
        ASSERT_NE (instance, nullptr);
        // The graph finishes preparing on the plug-in's message thread.
        ASSERT_TRUE (HostedPlugin::producesSoundWithin (5000, [this]
                                                        { return render (1).peak > 0.0f; }));
    }

    Reliability::OutputReport render (int numBlocks)
    {
        Reliability::OutputReport report;
        juce::AudioBuffer<float> buffer (2, nonFiniteStateBlockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            Reliability::fillNoise (buffer, random, 0.25f);
            instance->process (buffer);
            report.add (buffer, nonFiniteStateBlockSize);
        }
        return report;
    }

    std::vector<float> parameterValues()
    {
        std::vector<float> values;
        for (int i = 0; i < numParameters; ++i)
            values.push_back (instance->getParameter (i));
        return values;
    }

    // Every parameter away from its default, as a real project would have them.
    juce::MemoryBlock makeBaseChunk()
    {
        for (int i = 0; i < numParameters; ++i)
            instance->setParameter (i, 0.15f + 0.7f * juce::Random (67 + i).nextFloat());
        render (1);
        return instance->getChunk();
    }

    juce::Random random { 67 };
    std::unique_ptr<HostedInstance> instance;
};

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

juce::XmlElement* parametersOf (juce::XmlElement& state)
{
    auto* appState = state.getChildByName ("App_State");
    return appState != nullptr ? appState->getChildByName ("Parameters") : nullptr;
}

juce::MemoryBlock withMappedValue (const juce::MemoryBlock& chunk, int parameter, const juce::String& text)
{
    auto xml = xmlOf (chunk);
    if (xml == nullptr || parametersOf (*xml) == nullptr)
        return {};
    if (auto* child = parametersOf (*xml)->getChildByName (ZARVeloxenNode::getParameterInfo (parameter).parameterID))
        child->setAttribute ("mapped_value", text);
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// Every saved value reads as a finite number.
::testing::AssertionResult savesOnlyNumbers (const juce::MemoryBlock& chunk)
{
    auto xml = xmlOf (chunk);
    if (xml == nullptr || parametersOf (*xml) == nullptr)
        return ::testing::AssertionFailure() << "the saved state does not parse";
    for (auto* child : parametersOf (*xml)->getChildIterator())
        for (const auto* name : { "mapped_value", "unmapped_value" })
        {
            const auto text = child->getStringAttribute (name);
            if (text.isEmpty() || ! std::isfinite (text.getDoubleValue()) || text.containsIgnoreCase ("nan"))
                return ::testing::AssertionFailure() << child->getTagName() << " " << name << "=\"" << text << "\"";
        }
    return ::testing::AssertionSuccess();
}
// The saved state as text, less whether the session still counts as new: the analytics funnel clears that
// flag when it starts, which may fall between two saves.
juce::String nonFiniteStateOf (const juce::MemoryBlock& chunk)
{
    auto xml = xmlOf (chunk);
    if (xml == nullptr)
        return {};
    if (auto* session = xml->getChildByName ("SessionInfo"))
        session->removeAttribute ("IS_NEW_SESSION");
    return xml->toString();
}
} // namespace

TEST_P (ReliabilityHostNonFinite, NotANumberInAStateGivesTheParameterItsDefault)
{
    const auto defaults = parameterValues();
    const auto base = makeBaseChunk();
    ASSERT_GT (base.getSize(), 0u);
    instance->setChunk (base);
    const auto saved = parameterValues();
    for (int i = 0; i < numParameters; ++i)
        ASSERT_NE (saved[(size_t) i], defaults[(size_t) i]) << "parameter " << i << " must start away from its default";

    LogTail tail;
    int loads = 0;
    for (int parameter = 0; parameter < numParameters; ++parameter)
    {
        for (const auto* text : notANumberTexts)
        {
            const auto what = formatName (GetParam()) + " " + ZARVeloxenNode::getParameterInfo (parameter).parameterID.toStdString() + "=" + text;
            const auto hostile = withMappedValue (base, parameter, text);
            ASSERT_GT (hostile.getSize(), 0u) << what;
            instance->setChunk (hostile);
            ++loads;

            const auto values = parameterValues();
            for (int i = 0; i < numParameters; ++i)
            {
                ASSERT_TRUE (std::isfinite (values[(size_t) i])) << what << ": parameter " << i;
                EXPECT_GE (values[(size_t) i], 0.0f) << what << ": parameter " << i;
                EXPECT_LE (values[(size_t) i], 1.0f) << what << ": parameter " << i;
                EXPECT_EQ (values[(size_t) i], i == parameter ? defaults[(size_t) i] : saved[(size_t) i]) << what << ": parameter " << i;
            }

            const auto report = render (8);
            EXPECT_EQ (report.nonFinite, 0) << what;
            EXPECT_GT (report.peak, 0.0f) << what;

            // What is saved now loads again, and gives the same state back.
            const auto resaved = instance->getChunk();
            EXPECT_TRUE (savesOnlyNumbers (resaved)) << what;
            instance->setChunk (resaved);
            EXPECT_EQ (parameterValues(), values) << what;
            EXPECT_EQ (nonFiniteStateOf (instance->getChunk()), nonFiniteStateOf (resaved)) << what;
        }
    }

    // Each refusal is one log line, whatever the value's length.
    EXPECT_EQ (tail.count ("Parameter value refused, not a number"), loads);
    // As long as a value a chunk may hold: a longer one refuses the whole chunk before any value is read.
    const auto longValue = "nan" + juce::String::repeatedString ("a", ZARXmlReader::documentLimits.maximumAttributeLength - 3);
    instance->setChunk (withMappedValue (base, 5, longValue));
    EXPECT_EQ (tail.count ("Parameter value refused, not a number"), loads + 1);
    for (const auto& line : tail.lines())
        EXPECT_LT (line.length(), 400) << line.substring (0, 200);
}

// NaN in the gains used to make every sample NaN, and in the input gain for good: through a good state
// load and a re-start of the stream at the same rate.
TEST_P (ReliabilityHostNonFinite, AGoodStateAfterABadOneSoundsAgain)
{
    const auto good = makeBaseChunk();
    const auto goodValues = parameterValues();
    auto bad = withMappedValue (good, 0, "nan");
    bad = withMappedValue (bad, 1, "NaN");

    instance->setChunk (bad);
    auto report = render (20);
    EXPECT_EQ (report.nonFinite, 0);
    EXPECT_GT (report.peak, 0.0f);

    instance->setChunk (good);
    EXPECT_EQ (parameterValues(), goodValues);
    report = render (20);
    EXPECT_EQ (report.nonFinite, 0);
    EXPECT_GT (report.peak, 0.0f);

    instance->setChunk (bad);
    instance->restart();
    instance->setChunk (good);
    instance->restart();
    ASSERT_TRUE (HostedPlugin::producesSoundWithin (5000, [this]
                                                    { return render (1).peak > 0.0f; }));
    report = render (40);
    EXPECT_EQ (report.nonFinite, 0);
    EXPECT_GT (report.peak, 0.0f);
}

// A host that automates NaN: the plug-in keeps each parameter where it was and plays on.
TEST_P (ReliabilityHostNonFinite, AutomatedNotANumberIsIgnored)
{
    makeBaseChunk();
    const auto before = instance->getChunk();
    for (int i = 0; i < numParameters; ++i)
        instance->setParameter (i, std::numeric_limits<float>::quiet_NaN());

    const auto report = render (20);
    EXPECT_EQ (report.nonFinite, 0);
    EXPECT_GT (report.peak, 0.0f);

    // JUCE's VST3 hosting keeps its own copy of what it sent; the plug-in's own values are in its state.
    const auto after = instance->getChunk();
    EXPECT_TRUE (savesOnlyNumbers (after));
    EXPECT_EQ (nonFiniteStateOf (after), nonFiniteStateOf (before));
    if (GetParam() == Format::vst2)
    {
        for (int i = 0; i < numParameters; ++i)
            EXPECT_TRUE (std::isfinite (instance->getParameter (i))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ReliabilityHostNonFinite, ::testing::Values (Format::vst3, Format::vst2),
                          [] (const auto& info)
                          { return formatName (info.param); });

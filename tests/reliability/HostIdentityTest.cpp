#include "plugin/VeloxenAudioProcessor.h"
#include "support/HostedPlugin.h"

#include <juce_audio_processors/format_types/VST3_SDK/pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

namespace
{
// The class id the built module's factory publishes for its audio effect, as 32 hex digits.
juce::String builtVst3ClassId()
{
    HostedPlugin::LoadedVst2 module (VELOXEN_VST3_BINARY); // a plain shared-object loader
    if (module.handle == nullptr)
        return {};

    using EntryFunction = bool (*) (void*);
    using FactoryFunction = Steinberg::IPluginFactory* (*) ();
    auto entry = reinterpret_cast<EntryFunction> (dlsym (module.handle, "ModuleEntry"));
    auto exitModule = reinterpret_cast<bool (*)()> (dlsym (module.handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (module.handle, "GetPluginFactory"));
    if (getFactory == nullptr || (entry != nullptr && ! entry (module.handle)))
        return {};

    juce::String classId;
    if (auto* factory = getFactory())
    {
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};
            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk && juce::String (info.category) == "Audio Module Class")
                classId = juce::String::toHexString (info.cid, (int) sizeof (info.cid), 0).toUpperCase();
        }
        factory->release();
    }
    if (exitModule != nullptr)
        exitModule();
    return classId;
}
} // namespace

// Sessions and automation refer to the plug-in by its class id and to parameters by their ids and order;
// names are what users see in automation lanes. None of them may change by accident.
TEST (ReliabilityIdentity, ClassIdAndParametersMatchTheGoldenFile)
{
    juce::String error;
    auto instance = HostedPlugin::loadBuiltVst3 (44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    juce::StringArray actual;
    actual.add ("vst3-class-id " + builtVst3ClassId());
    auto processor = std::make_unique<VeloxenAudioProcessor>();
    const auto& parameters = instance->getParameters();
    for (int i = 0; i < processor->getParameters().size(); ++i)
    {
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameters[i]);
        actual.add ("parameter " + juce::String (i) + " " + processor->getParameterID (i) + " vst3-id "
                    + (hosted != nullptr ? hosted->getParameterID() : juce::String ("?")) + " name " + parameters[i]->getName (128));
    }

    const auto golden = juce::File (VELOXEN_RELIABILITY_FIXTURES).getChildFile ("host-identity.txt");
    juce::StringArray expected;
    expected.addLines (golden.loadFileAsString());
    for (int i = expected.size(); --i >= 0;)
        if (expected[i].isEmpty() || expected[i].startsWith ("#"))
            expected.remove (i);

    EXPECT_EQ (expected, actual) << "now:\n"
                                 << actual.joinIntoString ("\n");
}

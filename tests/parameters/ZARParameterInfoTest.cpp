/*
 * Checks how the name of a modulation property is formed from a parameter, a property kind and a
 * slot number. These names become properties of a value tree, so two of them must not coincide and
 * they must survive being written as XML. The tests compare a few names literally, then generate
 * names for the whole parameter table and look for clashes, and finally show that a name stored
 * for one slot takes precedence over the general prefix.
 */
#include "constants/ZARConstants.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameterInfo.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// The uniqueness test walks this list and expects five kinds, so a new kind has to be added here
// and in the expected property count.
constexpr ZARModulationPropertyKind allKinds[] {
    ZARModulationPropertyKind::amount, ZARModulationPropertyKind::bypass, ZARModulationPropertyKind::biPolar,
    ZARModulationPropertyKind::remapSkew, ZARModulationPropertyKind::depthRange
};
} // namespace

TEST (ZARParameterInfo, ModulationPropertyNamesAreThePrefixAndTheSlot)
{
    const auto frequency = ZARVeloxenNode::getParameterInfo (5);

    EXPECT_EQ (frequency.getModulationPropertyName (ZARModulationPropertyKind::amount, 2).toString(), "FrequencyModAmount2");
    EXPECT_EQ (frequency.getModulationPropertyName (ZARModulationPropertyKind::bypass, 0).toString(), "FrequencyModBypass0");
    EXPECT_EQ (frequency.getModulationPropertyName (ZARModulationPropertyKind::biPolar, 7).toString(), "FrequencyModBiPolar7");
    EXPECT_EQ (frequency.getModulationPropertyName (ZARModulationPropertyKind::remapSkew, 10).toString(), "FrequencyModRemapSkew10");
    // In this kind "Depth" stands before "Mod", unlike the other four. The slot is appended as a
    // plain decimal number, without an upper limit and with its sign, as the -3 case shows.
    EXPECT_EQ (frequency.getModulationPropertyName (ZARModulationPropertyKind::depthRange, 123).toString(), "FrequencyDepthModRange123");
    EXPECT_EQ (frequency.getModulationPropertyName (ZARModulationPropertyKind::amount, -3).toString(), "FrequencyModAmount-3");

    EXPECT_EQ (ZARVeloxenNode::getParameterInfo (0).getModulationPropertyName (ZARModulationPropertyKind::amount, 1).toString(), "InputGainModAmount1");
    EXPECT_EQ (ZARVeloxenNode::getParameterInfo (15).getModulationPropertyName (ZARModulationPropertyKind::depthRange, 1).toString(), "NoteRateDepthModRange1");
}

// Every modulatable parameter, kind and slot owns a property of its own, and the names survive a
// round trip through XML (a name starting with a digit would not).
TEST (ZARParameterInfo, NoTwoModulationPropertiesShareAName)
{
    // Maps each name to the parameter, kind and slot that claimed it first, so that a clash can
    // report both sides.
    std::map<juce::String, juce::String> owners;
    juce::ValueTree tree ("ZARVeloxenNode_Main");
    int numModulatable = 0;

    for (int p = 0; p < ZARVeloxenNode::numParameters; ++p)
    {
        const auto info = ZARVeloxenNode::getParameterInfo (p);
        if (! info.modulatable)
            continue;

        ++numModulatable;
        for (int slot = 0; slot < 40; ++slot)
        {
            for (const auto kind : allKinds)
            {
                const auto name = info.getModulationPropertyName (kind, slot).toString();
                const auto owner = info.propertyName + "/" + juce::String ((int) kind) + "/" + juce::String (slot);
                // emplace leaves an existing entry alone, so on a clash inserted is false and
                // it->second still names the first owner.
                const auto [it, inserted] = owners.emplace (name, owner);
                EXPECT_TRUE (inserted) << name << " of " << owner << " already belongs to " << it->second;
                EXPECT_FALSE (juce::CharacterFunctions::isDigit (name[0])) << name;
                // The value is the number of names so far. As long as there is no clash, each
                // property holds a different number, and values that changed places in the XML
                // would be noticed.
                tree.setProperty (name, (int) owners.size(), nullptr);
            }
        }
    }

    EXPECT_EQ (numModulatable, 15);
    // This makes 3000 properties. A repeated name would overwrite an earlier property and lower
    // the count.
    EXPECT_EQ (tree.getNumProperties(), 15 * 40 * 5);

    const auto reread = juce::ValueTree::fromXml (tree.toXmlString());
    // An invalid tree would make the comparison below meaningless, so the test stops here.
    ASSERT_TRUE (reread.isValid());
    EXPECT_TRUE (reread.isEquivalentTo (tree));
}

TEST (ZARParameterInfo, TheTwoUnmodulatableParametersHaveNoPrefixes)
{
    // These two indices are skipped by the uniqueness test, which passes over parameters that are
    // not modulatable.
    for (const int index : { 3, 16 })
    {
        const auto info = ZARVeloxenNode::getParameterInfo (index);
        EXPECT_FALSE (info.modulatable);
        for (const auto& prefix : info.modulationPropertyPrefixes)
            EXPECT_TRUE (prefix.isEmpty()) << info.propertyName;
    }
}

TEST (ZARParameterInfo, ASlotsOwnNameWinsOverThePrefix)
{
    // This is a copy, so the name added below does not reach the rows other tests obtain.
    auto info = ZARVeloxenNode::getParameterInfo (5);
    // Two records cover slots 0 and 1, and they start with empty names. After the next line only
    // the bypass of slot 1 has a name of its own, while its amount still uses the prefix.
    info.modulationSlotNames.resize (2);
    info.modulationSlotNames[1][(size_t) ZARModulationPropertyKind::bypass] = "LfoOneBypass";

    EXPECT_EQ (info.getModulationPropertyName (ZARModulationPropertyKind::bypass, 1).toString(), "LfoOneBypass");
    // An empty own name, a slot without a record and a negative slot fall back to the prefix.
    EXPECT_EQ (info.getModulationPropertyName (ZARModulationPropertyKind::amount, 1).toString(), "FrequencyModAmount1");
    EXPECT_EQ (info.getModulationPropertyName (ZARModulationPropertyKind::bypass, 0).toString(), "FrequencyModBypass0");
    // Slot 2 lies just past the two records, so the lookup has to compare the slot with the list
    // size before it indexes.
    EXPECT_EQ (info.getModulationPropertyName (ZARModulationPropertyKind::bypass, 2).toString(), "FrequencyModBypass2");
    EXPECT_EQ (info.getModulationPropertyName (ZARModulationPropertyKind::bypass, -1).toString(), "FrequencyModBypass-1");
}

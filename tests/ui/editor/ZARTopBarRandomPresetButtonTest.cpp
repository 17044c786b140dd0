/*
 * Drives the random preset button with 200 seeds per case and compares the set of names it loaded
 * with the candidates expected. The panel supplies the sub-preset files, the services hold the
 * current name and log the messages posted, and the fixture's loop joins them. Comparing whole
 * sets shows both that excluded presets stay out and that the remaining ones can be reached.
 */
#include "ui/editor/ZARTopBarRandomPresetButton.h"

#include "ui/editor/PresetBarTestServices.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class ZARTopBarRandomPresetButtonTest : public ::testing::Test
{
protected:
    ZARTopBarRandomPresetButtonTest()
    {
        button.setSubPresetMode (true, panel.getNodeId(), panel.getSubPresetFolderName());
        button.setVisible (true);
    }

    // What clicks with many seeds loaded, each load checked for its bracket.
    std::set<juce::String> loadsOverSeeds (const juce::String& current)
    {
        std::set<juce::String> loaded;
        for (std::uint64_t i = 1; i <= 200; ++i)
        {
            // Spread over the generator's 48 bits: neighbouring small seeds start alike.
            const auto seed = (juce::int64) (i * 0x9e3779b97f4a7c15ull);
            // A load changes the current name, so it is put back before each click; otherwise the
            // previous pick would be the one excluded.
            services.effectNodeState().setProperty ("SubPresetName", current, nullptr);
            services.log.events.clear();
            button.seedGenerator (seed);
            button.mouseDown (pressOn (button));

            // An empty log means the click loaded nothing; going on would record the unchanged
            // current name as a load.
            if (services.log.events.empty())
                continue;
            EXPECT_EQ (services.log.events, (std::vector<std::string> { "beginStateChange", "endStateChange", "SUB_PRESET_LOAD_FINISHED" }));
            loaded.insert (services.subPresetName());
        }
        return loaded;
    }

    PresetBarTestServices services;
    TestPresetBarOwner panel;
    ZARTopBarRandomPresetButton button { &services };
};
} // namespace

TEST_F (ZARTopBarRandomPresetButtonTest, NeverTheCurrentOneNorTheUsersDefault)
{
    for (const auto* path : { "User/Default.xml", "Pads/A.xml", "Pads/B.xml" })
        panel.addSubPreset (path);

    EXPECT_EQ (loadsOverSeeds ("A"), (std::set<juce::String> { "B" }));
    EXPECT_EQ (loadsOverSeeds ("b"), (std::set<juce::String> { "A" })) << "the current name compares without case";
    EXPECT_EQ (loadsOverSeeds (""), (std::set<juce::String> { "A", "B" }));
}

TEST_F (ZARTopBarRandomPresetButtonTest, DefaultOutsideTheUserFolderIsACandidate)
{
    panel.addSubPreset ("User/DEFAULT.xml");
    panel.addSubPreset ("Pads/Default.xml");
    // The set compares with case, so a load of the user folder's "DEFAULT" would show up as a
    // second entry.
    EXPECT_EQ (loadsOverSeeds ("A"), (std::set<juce::String> { "Default" }));
}

TEST_F (ZARTopBarRandomPresetButtonTest, NothingHappensWithoutACandidate)
{
    EXPECT_TRUE (loadsOverSeeds ("").empty()) << "no sub-presets";

    panel.addSubPreset ("User/Default.xml");
    panel.addSubPreset ("Pads/A.xml");
    // A file directly in the node folder, outside any category folder, is no candidate either.
    panel.addSubPreset ("loose.xml");
    EXPECT_TRUE (loadsOverSeeds ("a").empty()) << "only the current one and the user's default";

    // Visible but without setSubPresetMode(), so the mode alone decides that the click is ignored.
    ZARTopBarRandomPresetButton idle { &services };
    idle.setVisible (true);
    services.log.events.clear();
    idle.mouseDown (pressOn (idle));
    EXPECT_TRUE (services.log.events.empty()) << "not in sub-preset mode";
}

/*
 * Checks which sub-preset files are listed for a node, in what order, and how one path becomes a
 * popup menu entry. The listing tests create empty files in a folder of their own, which is
 * deleted after each test, and compare paths relative to it. Neither part needs a processor.
 */
#include "core/ZARFolders.h"
#include "state/ZARSubPresetActions.h"

#include <gtest/gtest.h>

namespace
{
class ZARSubPresetListingTest : public ::testing::Test
{
protected:
    void SetUp() override { nodeFolder = ZARFolders::getSubPresetFolder (folderName); }
    void TearDown() override { nodeFolder.deleteRecursively(); }

    // create() also makes missing parent folders, so a category appears with its first file. A
    // failed assertion here leaves only this helper, not the test that called it.
    void touch (const juce::String& relativePath) { ASSERT_TRUE (nodeFolder.getChildFile (relativePath).create()); }

    juce::StringArray listedRelative()
    {
        juce::StringArray relative;
        for (const auto& path : actions.getSubPresetFiles (folderName))
            relative.add (juce::File (path).getRelativePathFrom (nodeFolder));
        return relative;
    }

    const juce::String folderName { "ListingNode" };
    juce::File nodeFolder;
    // Built with a null pointer, because the listing works from the folder name alone.
    ZARSubPresetActions actions { nullptr };
};
} // namespace

TEST_F (ZARSubPresetListingTest, CategoriesInNaturalOrderLooseFilesLeftOut)
{
    touch ("User/b.xml");
    touch ("User/A.xml");
    touch ("Factory/x.xml");
    touch ("loose.xml");
    touch ("User/notes.txt");
    // "A" comes before "b" because case is ignored. The file outside a category and the one that
    // is not XML are left out.
    EXPECT_EQ (listedRelative(), (juce::StringArray { "Factory/x.xml", "User/A.xml", "User/b.xml" }));
}

TEST_F (ZARSubPresetListingTest, NestedCategoriesSortByTheirOwnNames)
{
    touch ("Factory/f.xml");
    touch ("Factory/Bright/z.xml");
    touch ("Factory/Bright/Deep/d.xml");
    touch ("User/preset 10.xml");
    touch ("User/preset 9.xml");
    touch ("User/Preset 2.XML");
    // Categories are ordered by their own folder name, not by path: Bright, Deep, Factory, User.
    // Within User the numbers count as numbers, so 9 comes before 10, and the extension may be in
    // upper case.
    EXPECT_EQ (listedRelative(), (juce::StringArray { "Factory/Bright/z.xml", "Factory/Bright/Deep/d.xml", "Factory/f.xml",
                                                      "User/Preset 2.XML", "User/preset 9.xml", "User/preset 10.xml" }));
}

TEST_F (ZARSubPresetListingTest, MissingNodeFolderIsCreatedEmpty)
{
    nodeFolder.deleteRecursively();
    EXPECT_TRUE (actions.getSubPresetFiles (folderName).isEmpty());
    EXPECT_TRUE (nodeFolder.isDirectory());
}

TEST (ZARSubPresetListEntry, TextIsTheCapitalisedFileNameTickedForTheNodesSubPreset)
{
    struct Case
    {
        const char* path;
        const char* nodeName;
        const char* text;
        bool ticked;
    };
    // The tick compares the displayed text with the node's name, ignoring case. "Warm" is only the
    // start of "Warm kHz" and an empty name matches nothing, so neither is ticked.
    for (const auto& c : { Case { "/p/User/my lfo preset.xml", "My LFO Preset", "My LFO Preset", true },
                           Case { "/p/User/my lfo preset.xml", "my lfo preset", "My LFO Preset", true },
                           Case { "/p/User/my lfo preset.xml", "", "My LFO Preset", false },
                           Case { "/p/User/warm khz.xml", "Warm", "Warm kHz", false } })
    {
        juce::PopupMenu::Item item;
        // Starts with the opposite of the expected values, so an entry that leaves these fields
        // alone fails.
        item.isTicked = ! c.ticked;
        item.isSectionHeader = true;
        ZARSubPresetActions::makePresetListEntry (item, 17, c.path, c.nodeName);
        EXPECT_EQ (item.text, c.text);
        EXPECT_EQ (item.itemID, 17);
        EXPECT_EQ (item.isTicked, c.ticked) << c.path << " / " << c.nodeName;
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isSeparator || item.isSectionHeader);
        EXPECT_EQ (item.subMenu, nullptr);
        EXPECT_FALSE (item.action);
    }
}

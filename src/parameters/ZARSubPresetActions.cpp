/*
 * Lists sub-preset files for a menu and fills the menu's entries. Folders are collected and sorted
 * first, then the files within each, so the result stays grouped by folder instead of being one
 * sorted run.
 */
#include "parameters/ZARSubPresetActions.h"

#include "core/ZARCapitalizeWords.h"
#include "core/ZARFolders.h"

juce::StringArray ZARSubPresetActions::getSubPresetFiles (const juce::String& folderName)
{
    juce::StringArray categories;
    // Searches all levels but yields only folders below the root, so files lying directly in the
    // root are not listed.
    for (const auto& entry : juce::RangedDirectoryIterator (ZARFolders::getSubPresetFolder (folderName), true, "*",
                                                            juce::File::findDirectories))
        categories.add (entry.getFile().getFullPathName());
    ZARFolders::sortStrings (categories);

    juce::StringArray files;
    for (const auto& category : categories)
    {
        juce::StringArray inCategory;
        // Not recursive, because nested folders are already categories of their own; recursing
        // would list their files twice.
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (category), false, "*", juce::File::findFiles))
            if (entry.getFile().getFileName().endsWithIgnoreCase (".xml"))
                inCategory.add (entry.getFile().getFullPathName());
        ZARFolders::sortStrings (inCategory);
        files.addArray (inCategory);
    }
    return files;
}

void ZARSubPresetActions::makePresetListEntry (juce::PopupMenu::Item& item, int itemId, const juce::String& path,
                                               const juce::String& subPresetName)
{
    item = juce::PopupMenu::Item();
    item.text = capitalizeWords (juce::File (path).getFileNameWithoutExtension(), true, true);
    item.itemID = itemId;
    item.isEnabled = true;
    // Compares with the displayed text rather than the raw file name, ignoring case; an empty name
    // ticks nothing.
    item.isTicked = subPresetName.isNotEmpty() && subPresetName.toUpperCase() == item.text.toUpperCase();
}

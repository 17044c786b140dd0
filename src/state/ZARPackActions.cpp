/*
 * Lists the preset packs by scanning the folders directly below the presets folder on each call,
 * with nothing cached. The folder paths are sorted first, and each one then becomes a pack holding
 * the preset paths found in it. The metadata check runs alongside and only writes to the log, so
 * its outcome does not alter the returned list.
 */
#include "state/ZARPackActions.h"

#include "core/ZARRegularFile.h"
#include "core/ZARFolders.h"
#include "core/ZARLogMessage.h"
#include "core/ZARProcessorInterface.h"

#include <nlohmann/json.hpp>

namespace
{
const juce::StringArray packTypeNames { "user", "list", "factory", "artist", "expansion" };
} // namespace

juce::Array<ZARPresetPack> ZARPackActions::getPacks()
{
    // Paths are collected and sorted before any pack is built, because directory iteration
    // promises no order.
    juce::StringArray folders;
    for (const auto& entry : juce::RangedDirectoryIterator (ZARFolders::getPresetsFolder(), false, "*",
                                                            juce::File::findDirectories))
        folders.add (entry.getFile().getFullPathName());
    ZARFolders::sortStrings (folders);

    juce::Array<ZARPresetPack> packs;
    for (const auto& path : folders)
    {
        const juce::File folder (path);
        ZARPresetPack pack;
        pack.name = folder.getFileNameWithoutExtension();
        pack.path = path;
        for (const auto& file : ZARFolders::getXmlFilesInFolder (folder))
            pack.presets.add (file.getFullPathName());

        checkPackMetadata (folder);
        packs.add (pack);
    }
    return packs;
}

void ZARPackActions::checkPackMetadata (const juce::File& folder)
{
    auto message = processor->log();

    const auto metadata = folder.getChildFile ("metadata.json");
    if (! folder.isDirectory())
    {
        message.setLevel (4).appendText ("Pack directory does not exist. path=" + folder.getFullPathName());
    }
    else if (metadata.existsAsFile())
    {
        // The last argument turns parse exceptions off: malformed text yields a discarded value,
        // tested next, instead of throwing and ending the whole scan.
        const auto json = nlohmann::json::parse (ZARRegularFile::readText (metadata, 1024 * 1024).toStdString(), nullptr, false);
        if (json.is_discarded())
            message.setLevel (4).appendText ("Pack metadata json parse failure");
        else if (json.is_object() && json.contains ("type") && json["type"].is_string())
        {
            const auto type = juce::String::fromUTF8 (json["type"].get<std::string>().c_str());
            // An unknown type is only logged: "Factory" is reported while "factory" passes.
            if (! packTypeNames.contains (type)) // case counts
                message.setLevel (3).appendText ("Got unexpected pack type name: " + type);
        }
        else
            message.setLevel (4).appendText ("Pack metadata json structure error");
    }
    else
    {
        message.setLevel (1).appendText ("Did not get metadata.json from pack directory: " + folder.getFullPathName());
    }

    message.flush();
}

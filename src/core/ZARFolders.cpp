#include "core/ZARFolders.h"

#include "core/ZARLogger.h"

namespace
{
juce::File ensureFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}
} // namespace

juce::File ZARFolders::getCommonApplicationDataFolder()
{
    // The framework's all-users folder is not writable for a normal user here: use the XDG data folder.
    const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    if (xdgDataHome.isNotEmpty() && juce::File::isAbsolutePath (xdgDataHome))
        return juce::File (xdgDataHome);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}

juce::File ZARFolders::getMakerFolder()
{
    return ensureFolder (getCommonApplicationDataFolder().getChildFile ("Tarnwick"));
}

juce::File ZARFolders::getProductFolder()
{
    return ensureFolder (getMakerFolder().getChildFile ("Veloxen"));
}

juce::File ZARFolders::getProductFile (const juce::String& fileName)
{
    return getProductFolder().getChildFile (fileName);
}

bool ZARFolders::hasDiskAccess (const juce::File& file)
{
    const auto parent = file.getParentDirectory();
    if (! parent.isDirectory())
    {
        ZARLogger::logUnfiltered ("Parent does not exist or is not a directory: " + parent.getFullPathName(), 4);
        return false;
    }

    if (! parent.hasWriteAccess())
    {
        ZARLogger::logUnfiltered ("Parent missing write access: " + parent.getFullPathName(), 4);
        return false;
    }

    if (file.exists() && ! file.hasWriteAccess())
    {
        ZARLogger::logUnfiltered ("Missing write access: " + file.getFullPathName(), 4);
        return false;
    }

    return true;
}

/*
 * Builds the paths of the application's data tree, checks that files in it can be read and
 * written, and lists presets from it. The folder getters chain from the XDG data folder downwards,
 * each creating its own level through ensureFolder, so asking for a path can change the disk.
 * Access checks run from checkDiskPermissions through hasDiskAccess to checkAccess, which asks the
 * replaceable probe and may clear a read-only flag on the way. The listing functions walk the disk
 * afresh on each call and keep no state between calls.
 */
#include "core/ZARFolders.h"

#include "core/ZARLogger.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/issues/DiskPermissionsFailed.h"

#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool systemCanRead (const juce::File& path)
{
    return path.getFullPathName().isNotEmpty() && access (path.getFullPathName().toRawUTF8(), R_OK) == 0;
}

// A file without its owner's write bit counts as read-only even where access() would let a privileged
// account write anyway.
bool systemCanWrite (const juce::File& path)
{
    const auto name = path.getFullPathName();
    struct stat info
    {
    };
    if (name.isEmpty() || stat (name.toRawUTF8(), &info) != 0 || access (name.toRawUTF8(), W_OK) != 0)
        return false;
    // Directories are judged by access() alone. A file with mode 0444 fails here even for root,
    // because the owner's write bit (0200) is missing, and that sends checkAccess on to
    // clearReadOnly.
    return S_ISDIR (info.st_mode) || (info.st_mode & S_IWUSR) != 0;
}

bool systemClearReadOnly (const juce::File& path)
{
    return path.exists() && path.setReadOnly (false);
}

void sortByNaturalName (juce::Array<juce::File>& files)
{
    // Natural order compares runs of digits as numbers, so "Bass 2" comes before "Bass 10". Only
    // the file name counts, not the folder it sits in.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compareNatural (b.getFileName(), false) < 0; });
}

// What names a folder on disk, whichever link led to it.
juce::String folderIdentity (const juce::File& folder)
{
#if JUCE_WINDOWS
    return folder.getFullPathName().toLowerCase();
#else
    struct stat info
    {
    };
    // An empty identity means the folder could not be examined; getFoldersBelow skips such a
    // child.
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    // Inode numbers are unique only within one file system, so the device number is needed too.
    // The colon keeps pairs such as 1:23 and 12:3 apart.
    return juce::String ((juce::int64) info.st_dev) + ":" + juce::String ((juce::int64) info.st_ino);
#endif
}

void logAccessProblem (const char* text, const juce::File& path, int level)
{
    ZARLogger::logUnfiltered (juce::String (text) + ": " + path.getFullPathName(), level);
}
} // namespace

const ZARFolders::AccessProbe& ZARFolders::systemAccessProbe()
{
    static const AccessProbe probe { systemCanRead, systemCanWrite, systemClearReadOnly };
    return probe;
}

juce::File ZARFolders::getCommonApplicationDataFolder()
{
    // The framework's all-users folder is not writable for a normal user here: use the XDG data folder.
    const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // A relative value is ignored, as the XDG rules ask, and the default under the home folder is
    // used instead.
    if (xdgDataHome.isNotEmpty() && juce::File::isAbsolutePath (xdgDataHome))
        return juce::File (xdgDataHome);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}

// The path comes back whether or not the folder could be created, so a caller that depends on it
// must check that it exists.
juce::File ZARFolders::ensureFolder (juce::File folder, bool create)
{
    if (create && ! folder.exists())
        folder.createDirectory();
    return folder;
}

juce::File ZARFolders::getMakerFolder() { return ensureFolder (getCommonApplicationDataFolder().getChildFile ("Tarnwick"), true); }
juce::File ZARFolders::getProductFolder() { return ensureFolder (getMakerFolder().getChildFile ("Veloxen"), true); }
juce::File ZARFolders::getProductFile (const juce::String& fileName) { return getProductFolder().getChildFile (fileName); }
juce::File ZARFolders::getPresetsFolder() { return ensureFolder (getProductFolder().getChildFile ("Presets"), true); }
juce::File ZARFolders::getUpdatesFolder() { return ensureFolder (getProductFolder().getChildFile ("Updates"), true); }
juce::File ZARFolders::getSubPresetsFolder() { return ensureFolder (getProductFolder().getChildFile ("SubPresets"), true); }

// Only the updates folder is created on the way; the version's folder and the changelog may both
// be absent.
juce::File ZARFolders::getChangelogFile (const juce::String& version)
{
    return getUpdatesFolder().getChildFile (version).getChildFile ("Changelog.txt");
}

juce::File ZARFolders::getSubPresetFolder (const juce::String& name)
{
    return ensureFolder (getSubPresetsFolder().getChildFile (name), true);
}

juce::File ZARFolders::getUserSubPresetFolder (const juce::String& name)
{
    return ensureFolder (getSubPresetFolder (name).getChildFile ("User"), true);
}

// The parent is checked first, because a file that doesn't exist yet can only be judged by the
// folder it would be created in. This can change permissions, since checkAccess tries to clear a
// read-only flag.
bool ZARFolders::hasDiskAccess (const juce::File& file, const AccessProbe& probe)
{
    const auto parent = file.getParentDirectory();
    if (! parent.isDirectory())
    {
        logAccessProblem ("Parent does not exist or is not a directory", parent, 4);
        return false;
    }

    if (! checkAccess (parent, true, probe))
        return false;

    if (file.getFullPathName().isNotEmpty() && file.exists())
        return checkAccess (file, false, probe);

    return true;
}

// isParent only alters the wording of the log. Missing read access is final, while missing write
// access gets one repair attempt, whose result becomes the answer without asking canWrite again.
bool ZARFolders::checkAccess (const juce::File& file, bool isParent, const AccessProbe& probe)
{
    if (! probe.canRead (file))
    {
        logAccessProblem (isParent ? "Parent missing read access" : "Missing read access", file, 4);
        return false;
    }

    if (probe.canWrite (file))
        return true;

    logAccessProblem (isParent ? "Parent missing write access" : "Missing write access", file, 3);
    if (probe.clearReadOnly (file))
        return true;

    logAccessProblem (isParent ? "Parent failed to add write access" : "Failed to add write access", file, 4);
    return false;
}

// Returns false without testing anything when there is no processor. A failed check returns false
// even if there is no issue manager to report it to.
bool ZARFolders::checkDiskPermissions (ZARProcessorInterface* processor, juce::File file, const AccessProbe& probe)
{
    if (processor == nullptr)
        return false;

    if (hasDiskAccess (file, probe))
        return true;

    ZARLogger::logUnfiltered ("Disk permissions issue dispatched: " + file.getFullPathName(), 3);
    if (auto* issues = processor->getActionableIssueManager())
        issues->addIssue (std::make_shared<ZARIssues::DiskPermissionsFailed> (processor, file), true, true);
    return false;
}

juce::Array<juce::File> ZARFolders::getSubPresetSubFolders (const juce::String& name)
{
    juce::Array<juce::File> folders;
    // getSubPresetFolder creates the folder if needed, so an unknown name gives an empty list and
    // leaves a new folder behind. Only direct children are listed.
    for (const auto& entry : juce::RangedDirectoryIterator (getSubPresetFolder (name), false, "*",
                                                            juce::File::findDirectories))
        folders.add (entry.getFile());
    sortByNaturalName (folders);
    return folders;
}

juce::Array<juce::File> ZARFolders::getFoldersBelow (const juce::File& folder)
{
    // Links are followed, but a folder already seen is not entered again: a link back up the tree
    // (or to ".") would otherwise be walked until the path grows too long. The bounds keep a tree
    // built to be huge from stalling the caller.
    constexpr int maximumDepth = 16;
    constexpr int maximumFolders = 4096;

    juce::Array<juce::File> found;
    std::set<juce::String> seen { folderIdentity (folder) };
    std::vector<std::pair<juce::File, int>> pending { { folder, 0 } };
    while (! pending.empty() && found.size() < maximumFolders)
    {
        // Taken by value, because pop_back destroys the element. Working from the back makes the
        // walk depth-first.
        const auto [current, depth] = pending.back();
        pending.pop_back();
        // The starting folder has depth 0, so a folder at depth 16 is still reported but not
        // entered.
        if (depth >= maximumDepth)
            continue;

        for (const auto& entry : juce::RangedDirectoryIterator (current, false, "*", juce::File::findDirectories))
        {
            const auto child = entry.getFile();
            const auto identity = folderIdentity (child);
            if (identity.isEmpty() || ! seen.insert (identity).second)
                continue;
            found.add (child);
            pending.emplace_back (child, depth + 1);
            // This leaves only the inner loop; the size test in the while condition then ends the
            // walk with folders still pending.
            if (found.size() >= maximumFolders)
                break;
        }
    }
    return found;
}

juce::Array<juce::File> ZARFolders::getXmlFilesInFolder (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (! folder.isDirectory())
        return files;

    auto folders = getFoldersBelow (folder);
    // getFoldersBelow leaves out the starting folder, so it is added here for its own files to be
    // found.
    folders.insert (0, folder);

    // File names compare without case here as they do on the systems presets come from.
    for (const auto& each : folders)
        for (const auto& entry : juce::RangedDirectoryIterator (each, false, "*", juce::File::findFiles))
            if (entry.getFile().getFileName().endsWithIgnoreCase (".xml"))
                files.add (entry.getFile());
    sortByNaturalName (files);
    return files;
}

void ZARFolders::sortStrings (juce::StringArray& paths)
{
    const auto lastComponent = [] (const juce::String& path)
    { return path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false); };
    // A path without a separator is compared whole. The stable sort keeps paths with equal last
    // components in their incoming order, so "/a/Pad" and "/b/pad" don't swap.
    std::stable_sort (paths.begin(), paths.end(), [&] (const juce::String& a, const juce::String& b)
                      { return lastComponent (a).compareNatural (lastComponent (b), false) < 0; });
}

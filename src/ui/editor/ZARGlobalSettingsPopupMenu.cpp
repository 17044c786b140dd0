/*
 * Builds the settings menu entry by entry and carries out the longer actions behind it: resetting
 * a node from the user's DEFAULT file, zipping files for support and re-saving sub-presets. An
 * entry pairs an action with an optional tick test, and the test reads the same store that the
 * action writes: the global info, the session tree or the logger. The lambdas hold the processor
 * pointer or this menu, so both must outlive the entries. Settings are stored before any message
 * about them is posted, so that a listener reads the new value.
 */
#include "ui/editor/ZARGlobalSettingsPopupMenu.h"
#include "constants/ZARConstants.h"

#include "core/ZARCapitalizeWords.h"
#include "core/ZARFolders.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARProductIdentity.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARFileReveal.h"
#include "services/issues/Notification.h"
#include "services/issues/YesNo.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "state/ZARPresetActions.h"
#include "state/ZARSubPresetActions.h"
#include "ui/editor/ZARPresetBarServices.h"
#include "ui/kit/ZARFileDialogPresenter.h"

namespace
{
const juce::Identifier crashLogKey { "CRASH_LOG" };
const juce::Identifier testSampleKey { "STANDALONE_TEST_SAMPLE_PATH_ID" };
constexpr const char* menuProductSlug = "veloxen";
constexpr const char* menuProductName = "Veloxen";
// Compared as a whole folder name, case included, with the folders above the running executable.
constexpr const char* developerRepositoryName = "veloxen";

// Drops the issue silently when there is no issue manager; the processor itself must not be null.
void queueIssue (ZARProcessorInterface* processor, std::shared_ptr<ZARIssues::IssueBase> issue)
{
    if (auto* issues = processor->getActionableIssueManager())
        issues->addIssue (std::move (issue), true, true);
}

void warn (ZARProcessorInterface* processor, const juce::String& text)
{
    processor->log().setLevel (3).appendText (text);
}

// Copies a source file into the package folder under its own name; missing sources are skipped silently.
bool copyIntoPackage (const juce::File& source, const juce::File& packageFolder)
{
    if (! source.existsAsFile())
        return true;

    const auto target = packageFolder.getChildFile (source.getFileName());
    // A source that already lies in the package counts as copied; going on would delete it as its
    // own outdated target.
    if (target == source)
        return true;

    // An older copy has to go first, and if it cannot be deleted the copy is reported as failed.
    if (target.exists() && ! target.deleteFile())
        return false;
    return source.copyFileTo (target);
}

// The "Support info collected" question carries the bell instead of the warning sign.
class SupportInfoCollected : public ZARIssues::YesNo
{
public:
    using YesNo::YesNo;
    ZARIssues::IssueIcon getIcon() override { return ZARIssues::getDefaultNotificationIcon(); }
};
} // namespace

// The folder name and node id are copied into the action, so the entry stays tied to the node it
// was built for; another node needs a newly built menu.
void ZARGlobalSettingsPopupMenu::addInitializeSubPresetItem (const juce::String& folderName, int nodeId)
{
    rootMenu.addItem (addItem ("Initialize preset", [this, folderName, nodeId]
                               { initializeFromDefault (folderName, nodeId); },
                               {}));
}

// Reads DEFAULT.xml from the user's folder for this kind of node and hands the tree to the
// standard load function. A missing file is reported before the node is touched, an unreadable one
// after the state change has been closed.
void ZARGlobalSettingsPopupMenu::initializeFromDefault (const juce::String& folderName, int nodeId)
{
    const auto file = ZARFolders::getUserSubPresetFolder (folderName).getChildFile ("DEFAULT.xml");
    if (! file.existsAsFile())
    {
        queueIssue (processor, std::make_shared<ZARIssues::Notification> (processor, "Default preset not found",
                                                                          "Missing \"DEFAULT\" preset in the User folder.",
                                                                          "Please save a \"DEFAULT\" preset and try again.",
                                                                          ZARIssues::getDefaultIssueIcon()));
        return;
    }

    // The matching endStateChange() must be reached whatever happens in between, so a failure is
    // only noted in "applied" and reported further down, instead of returning from here.
    processor->beginStateChange();
    bool applied = false;
    if (auto* actions = ZARPresetBarServices::getSubPresetActions (processor))
    {
        if (auto tree = actions->readSubPresetFile (file); tree.isValid())
        {
            actions->getStandardSubPresetLoadFunction (nodeId) (tree);
            applied = true;
        }
    }
    processor->endStateChange();

    // Also reached when there is no sub-preset service, since nothing was applied then either.
    if (! applied)
    {
        queueIssue (processor, std::make_shared<ZARIssues::Notification> (processor, "Default preset unreadable",
                                                                          "The \"DEFAULT\" preset in the User folder could not be read.",
                                                                          "Please save a \"DEFAULT\" preset again and try again.",
                                                                          ZARIssues::getDefaultIssueIcon()));
        return;
    }

    // Posted only after a successful load and outside the state change, so listeners never hear of
    // a load that did not happen.
    if (auto* bus = processor->getMessageManager())
        bus->postMessage ("SUB_PRESET_LOAD_FINISHED", folderName, {}, {}, {});
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createShowUserPresetsItem (const juce::String& folderName)
{
    return addItem ("Show user presets", [folderName]
                    { ZARFileReveal::reveal (ZARFolders::getUserSubPresetFolder (folderName)); },
                    {});
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createViewManualItem()
{
    // The slug makes this path "/veloxen-manual".
    return addWebPageItem ("View manual", "/" + juce::String (menuProductSlug) + "-manual");
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createContactSupportItem()
{
    return addWebPageItem ("Get help", "/support");
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createPackageSupportFilesItem ([[maybe_unused]] const juce::String& folderName, int nodeId)
{
    return addItem ("Collect support info", [this, nodeId]
                    { packageSupportFiles (nodeId); },
                    {});
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createViewLogsItem()
{
    return addItem ("View logs", []
                    { ZARFileReveal::reveal (ZARLogger::getLogFile()); },
                    {});
}

// The choice lives in two places: the global info keeps it and feeds the tick, the logger acts on
// it. With nothing stored it counts as off, so the first click turns it on.
juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createLogCrashReportsItem()
{
    auto* access = processor;
    return addItem (
        "Log crash reports",
        [access]
        {
            auto* info = access->getGlobalInfo();
            const auto enabled = ! (bool) info->getProperty (crashLogKey, false);
            // Stored even when there is no logger, so the tick still follows the click.
            info->setProperty (crashLogKey, enabled);
            // The logger keeps its flag under its own lock and installs or removes the filter with it.
            if (auto* logger = access->getLogger())
                logger->setCrashReportsEnabled (enabled);
        },
        [access]
        { return (bool) access->getGlobalInfo()->getProperty (crashLogKey, false); });
}

juce::PopupMenu ZARGlobalSettingsPopupMenu::_createLogSettingsSubMenu()
{
    juce::PopupMenu menu;
    menu.addItem (_createLogCrashReportsItem());
    menu.addSeparator();

    auto* access = processor;
    // Five entries, levels 0 to 4, act as a radio group: each holds its own level, and only the
    // one equal to the logger's current level is ticked.
    for (int level = 0; level <= 4; ++level)
    {
        auto label = capitalizeWords (ZARLogger::getLevelName (level), false, false);
        // Only the label changes; the action and the tick work with the number.
        if (label == "Warn")
            label = "Warning";

        menu.addItem (addItem (
            label,
            [access, level]
            {
                if (auto* logger = access->getLogger())
                    logger->setLogLevel (level); // stores "LOG_LEVEL" under the logger's lock
            },
            [access, level]
            {
                auto* logger = access->getLogger();
                return logger != nullptr && logger->getLogLevel() == level;
            }));
    }
    return menu;
}

// Unlike most settings here, the factor goes into the session tree and not the global info. It is
// written without an undo manager, so the change is not undoable.
void ZARGlobalSettingsPopupMenu::addGlobalBPMScalarMenu()
{
    juce::PopupMenu menu;
    auto* access = processor;
    for (const double factor : { 0.25, 0.5, 1.0, 2.0, 4.0 })
    {
        // A factor of 1.0 reads "Off", while 0.25 reads "0.25x". As 1.0 is also the value assumed
        // when nothing is stored, an untouched session ticks "Off".
        const auto label = factor == 1.0 ? juce::String ("Off") : juce::String (factor) + "x";
        menu.addItem (addItem (
            label,
            [access, factor]
            {
                if (auto* session = access->getSessionInfo())
                    session->getTree().setProperty (ZARSettingsKeys::globalBpmScalar, factor, nullptr);
            },
            [access, factor]
            {
                auto* session = access->getSessionInfo();
                const auto stored = session != nullptr ? (double) session->getTree().getProperty (ZARSettingsKeys::globalBpmScalar, 1.0) : 1.0;
                // The five factors are powers of two and exact as float, so plain equality finds
                // the right entry even if the stored value has been through a float.
                return (float) stored == (float) factor;
            }));
    }
    rootMenu.addSubMenu ("Internal BPM", menu, true);
}

void ZARGlobalSettingsPopupMenu::addPlaybackResettingMenu()
{
    juce::PopupMenu menu;
    auto* access = processor;
    // The helper itself may capture by reference because it is used only within this call; the two
    // lambdas inside it run later, so they copy the key and the default.
    const auto addToggle = [&] (const char* text, const juce::Identifier& key, bool defaultValue)
    {
        menu.addItem (addItem (
            text,
            [access, key, defaultValue]
            {
                auto* info = access->getGlobalInfo();
                // The default must be the same here and in the tick. For "Reset on stop" it is
                // true: with nothing stored the entry shows ticked, and the first click stores
                // false.
                info->setProperty (key, ! (bool) info->getProperty (key, defaultValue));
            },
            [access, key, defaultValue]
            { return (bool) access->getGlobalInfo()->getProperty (key, defaultValue); }));
    };
    addToggle ("Reset on start", "NODE_START_RESET", false);
    addToggle ("Reset on stop", "NODE_STOP_RESET", true);
    rootMenu.addSubMenu ("Playback behavior", menu, true);
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createResizeUiItem (int stepIndex)
{
    // An index outside the table is clamped to its first or last step, so a caller's wrong index
    // gives a repeated entry and not a read past the end.
    const auto step = scaleSteps[juce::jlimit (0, numScaleSteps - 1, stepIndex)];
    auto* access = processor;
    // Rounding keeps the label whole: a step of 1.25 reads "125%".
    return addItem (
        juce::String (juce::roundToInt (step * 100.0)) + "%",
        [access, step]
        {
            access->getGlobalInfo()->setProperty (ZARSettingsKeys::editorScaleFactor, step);
            if (auto* bus = access->getMessageManager())
                bus->postMessage ("EDITOR_SCALE_FACTOR_CHANGED", {}, {}, {}, {});
        },
        [access, step]
        { return std::abs ((double) access->getGlobalInfo()->getProperty (ZARSettingsKeys::editorScaleFactor, 0.0) - step) <= 0.01; });
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::_createFrameRateItem (int rateIndex)
{
    static const char* const names[] { "Low", "Medium", "High" };
    // What is stored is this index, not a rate: 0 is "Low", 1 "Medium" and 2 "High", and an index
    // of 5 would be clamped to "High".
    const auto index = juce::jlimit (0, 2, rateIndex);
    auto* access = processor;
    return addItem (
        names[index], [access, index]
        { access->getGlobalInfo()->setProperty (ZARSettingsKeys::frameRateIndex, index); },
        // Absent means the holder's default, 60 frames per second.
        [access, index]
        { return (int) access->getGlobalInfo()->getProperty (ZARSettingsKeys::frameRateIndex, 2) == index; });
}

void ZARGlobalSettingsPopupMenu::addEnableOpenGLItem()
{
    auto* access = processor;
    rootMenu.addItem (addItem (
        "Enable OpenGL",
        [access]
        {
            auto* info = access->getGlobalInfo();
            // An absent value counts as off here and in the tick, so the first click switches it
            // on.
            info->setProperty (ZARSettingsKeys::enableOpenGL, ! (bool) info->getProperty (ZARSettingsKeys::enableOpenGL, false));
            if (auto* bus = access->getMessageManager())
                bus->postMessage ("ENABLE_OPEN_GL_CHANGED", {}, {}, {}, {});
        },
        [access]
        { return (bool) access->getGlobalInfo()->getProperty (ZARSettingsKeys::enableOpenGL, false); }));
}

void ZARGlobalSettingsPopupMenu::addDevStandaloneTestSampleItem()
{
    auto* access = processor;
    rootMenu.addItem (addItem (
        "Dev | Choose standalone test sample",
        [this, access]
        {
            auto start = juce::File();
            // Walks up from the executable until a folder is its own parent, which marks the root.
            // With the program somewhere below ".../veloxen/build", the dialog starts in
            // ".../veloxen/audio".
            for (auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
                 folder.getParentDirectory() != folder; folder = folder.getParentDirectory())
                if (folder.getFileName() == developerRepositoryName)
                {
                    start = folder.getChildFile ("audio");
                    break;
                }
            // Covers both a search that found no such folder, where start is still an empty File,
            // and one whose "audio" folder does not exist.
            if (! start.isDirectory())
                start = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

            ZARFileDialogPresenter::Request request;
            request.title = "Test Sample choice";
            request.initialFileOrDirectory = start;
            request.filePatterns = "*.wav";
            request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
            // Assigning to fileDialog destroys the dialog it held, so a second click while one is
            // open must leave it alone.
            if (fileDialog != nullptr && fileDialog->isOpen())
                return;
            fileDialog = ZARFileDialogPresenter::show (request,
                                                       [access] (const juce::Array<juce::File>& chosen)
                                                       {
                                                           // An empty choice means the dialog was cancelled;
                                                           // the earlier sample then stays.
                                                           if (! chosen.isEmpty())
                                                               access->getGlobalInfo()->setProperty (testSampleKey, chosen.getFirst().getFullPathName());
                                                       });
        },
        [access]
        {
            const auto path = access->getGlobalInfo()->getProperty (testSampleKey, juce::String()).toString();
            // The tick means the sample can be found now, not merely that one was chosen. The path
            // is tested for being absolute first, because juce::File expects an absolute path and
            // asserts on others in debug builds.
            return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
        }));
}

void ZARGlobalSettingsPopupMenu::addDevTakeScreenshotItem()
{
    auto* access = processor;
    rootMenu.addItem (addItem (
        "Dev | Take screenshot",
        [access]
        {
            if (auto* bus = access->getMessageManager())
                bus->postMessage ("TAKE_UI_SCREENSHOT", {}, {}, {}, {});
        },
        {}));
}

void ZARGlobalSettingsPopupMenu::addDevResaveAllSubPresetsItem (const juce::String& folderName, int nodeId)
{
    rootMenu.addItem (addItem (
        "Dev | Resave all subpresets",
        [this, folderName, nodeId]
        {
            // Asks first, because the work loads one preset after another into the live node. The
            // callback holds this menu, which therefore has to exist for as long as the question
            // can be answered.
            queueIssue (processor, std::make_shared<ZARIssues::YesNo> (
                                       processor, "Resave all subpresets", "This will resave all non-User subpresets to the desktop.",
                                       "Are you sure you wish to continue?", [this, folderName, nodeId]
                                       { resaveAllSubPresets (folderName, nodeId); },
                                       nullptr, "Yes", "No"));
        },
        {}));
}

// Sends each preset through the node: loads the file, takes the node's state back out and writes
// that to a folder on the desktop, under the same subfolder and file name. The source files are
// not written to. The node's earlier settings are not restored at the end, so it is left with what
// was loaded last.
void ZARGlobalSettingsPopupMenu::resaveAllSubPresets (const juce::String& folderName, int nodeId)
{
    auto* actions = ZARPresetBarServices::getSubPresetActions (processor);
    if (actions == nullptr)
        return;

    const auto output = juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("Resaved SubPresets - " + folderName);
    output.createDirectory();

    for (const auto& subFolder : ZARFolders::getSubPresetSubFolders (folderName))
    {
        if (subFolder.getFileName() == "User")
            continue;

        for (const auto& file : ZARFolders::getXmlFilesInFolder (subFolder))
        {
            // Every load of a live node is bracketed, this one too: audio keeps running meanwhile.
            actions->loadSubPresetFile (file.getFullPathName(), actions->getStandardSubPresetLoadFunction (nodeId), folderName, true);

            juce::ValueTree state;
            // The preset's name is taken from its file, so "Pad.xml" is saved under the name
            // "Pad".
            actions->createSubPresetState (state, nodeId, file.getFileNameWithoutExtension());

            const auto targetFolder = output.getChildFile (subFolder.getFileName());
            targetFolder.createDirectory();
            const auto target = targetFolder.getChildFile (file.getFileName());
            // juce::FileOutputStream continues at the end of an existing file, so a leftover from
            // an earlier run would end up with two documents in it.
            target.deleteFile();

            // Has to come after the state is created and before it is turned into text, or the
            // stamp would be missing from the file.
            ZARPresetActions::stampProductAndVersion (state);

            juce::FileOutputStream stream (target, 16384);
            // One file that cannot be opened is passed over and the rest are still saved.
            if (! stream.openedOk())
                continue;
            stream.writeText (state.toXmlString(), false, false, "\r\n");
        }
    }

    ZARFileReveal::reveal (output);
}

// Gathers the log, the global settings and the node's current sub-preset in a folder, zips that
// folder, deletes it and shows the archive. A file that cannot be copied costs only a warning; a
// folder or archive that cannot be created ends the job.
void ZARGlobalSettingsPopupMenu::packageSupportFiles (int nodeId)
{
    auto* logger = processor->getLogger();
    // The name joins product, version, day and the logger's instance id with underscores. A second
    // run on the same day from the same instance gives the same name, which is why old folders and
    // archives are cleared below.
    const auto packageName = juce::String (menuProductName) + "_" + ZARProductIdentity::versionString() + "_"
                             + juce::Time::getCurrentTime().formatted ("%Y-%m-%d") + "_" + (logger != nullptr ? logger->getInstanceId() : juce::String());

    const auto supportFolder = ZARFolders::getProductFolder().getChildFile ("Support");
    supportFolder.createDirectory();
    if (! ZARFolders::checkDiskPermissions (processor, supportFolder))
        return;

    const auto packageFolder = supportFolder.getChildFile (packageName);
    // Files left from an earlier, interrupted run would otherwise be zipped along with the new
    // ones.
    if (packageFolder.isDirectory())
        packageFolder.deleteRecursively();
    if (! packageFolder.createDirectory())
    {
        warn (processor, "Failed to create support package directory");
        return;
    }

    for (const auto& source : { ZARLogger::getLogFile(), ZARFolders::getProductFile ("global.settings") })
        if (! copyIntoPackage (source, packageFolder))
            warn (processor, "Failed to copy support file: " + source.getFileName());

    if (auto* actions = ZARPresetBarServices::getSubPresetActions (processor))
    {
        // The name comes from what is stored for the node, while the state is created afresh, so
        // edits that were never saved can be included.
        const auto name = ZARPresetBarServices::getStoredSubPresetName (processor, nodeId);
        juce::ValueTree state;
        actions->createSubPresetState (state, nodeId, name);
        if (state.isValid())
        {
            // A preset name may hold characters that a file name may not: "Lead/Pad" becomes
            // "LeadPad" and then "LeadPad.xml".
            auto fileName = juce::File::createLegalFileName (name);
            if (! fileName.endsWithIgnoreCase (".xml"))
                fileName << ".xml";
            // The text is written to a temporary file beside the target and moved over it once
            // complete. The temporary object ends with this block, before the folder is listed, so
            // no stray temporary file gets into the archive.
            juce::TemporaryFile temporary (packageFolder.getChildFile (fileName));
            if (temporary.getFile().replaceWithText (state.toXmlString(), false, false, "\r\n"))
                temporary.overwriteTargetFileWithTemporary();
        }
    }

    const auto archive = supportFolder.getChildFile (packageName + ".zip");
    // An output stream would append to an existing archive, so the old one is removed first.
    if (archive.existsAsFile())
        archive.deleteFile();
    {
        // The inner block closes the stream before the archive is checked and shown, so its
        // buffered data is on disk by then.
        juce::ZipFile::Builder builder;
        // Takes only files directly in the folder and stores them under their bare names, which
        // keeps the user's folder paths out of the archive. The builder reads them only in
        // writeToStream(), so the folder must stay until then.
        for (const auto& entry : juce::RangedDirectoryIterator (packageFolder, false, "*", juce::File::findFiles))
            builder.addFile (entry.getFile(), 9, entry.getFile().getFileName());

        juce::FileOutputStream stream (archive, 16384);
        if (stream.openedOk())
            builder.writeToStream (stream, nullptr);
    }

    // The archive's existence is the test for success. On failure the package folder is kept, so
    // the collected files are still there.
    if (! archive.existsAsFile())
    {
        warn (processor, "Failed to create support zip file");
        return;
    }

    packageFolder.deleteRecursively();
    ZARFileReveal::reveal (archive);
    // Without a web address "Contact support" could do nothing: the note then has no such button.
    if (! hasMakerSite())
    {
        queueIssue (processor, std::make_shared<ZARIssues::Notification> (processor, "Support info collected",
                                                                          "A .zip file has been saved and opened for you.",
                                                                          "Please share it with support.",
                                                                          ZARIssues::getDefaultNotificationIcon()));
        return;
    }
    // Here the note becomes a question: "Contact support" opens the same page as "Get help", and
    // "Done" has no action of its own.
    queueIssue (processor, std::make_shared<SupportInfoCollected> (
                               processor, "Support info collected", "A .zip file has been saved and opened for you.",
                               "Please share it with support.", []
                               { openMakerPage ("/support"); },
                               nullptr, "Contact support", "Done"));
}

/*
 * Asks the server for the latest version and turns a usable answer into one queued issue, to
 * download or to install. runJob filters out failed and refused answers; _checkAnswer then stores
 * the versions, removes older folders, prepares the new version's folder and checks any installer
 * already there. The order matters: the version text is validated before it names a folder, and
 * stale files are cleared before the changelog is written. Every path finishes the job, so the
 * pool does not run it again.
 */
#include "services/ZARCheckForUpdateJob.h"

#include "core/ZARFolders.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARChangelogWriter.h"
#include "services/ZARCheckForUpdateRequest.h"
#include "services/ZARInstallerCheck.h"
#include "services/ZARUpdateAnswer.h"
#include "services/ZARUpdateSettings.h"
#include "services/ZARVersionCompare.h"
#include "services/issues/DiskPermissionsFailed.h"
#include "services/issues/DownloadNewVersion.h"
#include "services/issues/InstallNewVersion.h"

ZARCheckForUpdateJob::ZARCheckForUpdateJob (ZARProcessorInterface* processorInterface)
    : ZARThreadPoolJobBase ("Update Job", ZARThreadPoolType::primaryAction)
    , ZARProcessorAccess (processorInterface)
{
}

juce::ThreadPoolJob::JobStatus ZARCheckForUpdateJob::runJob()
{
    const auto response = ZARCheckForUpdateRequest::performOnThisThread (getProcessorInterface());

    if (! response.hasCode200())
        return jobHasFinished;

    const auto answer = ZARUpdateAnswer::parse (response.text.value_or (juce::String()));
    if (answer.refusal)
    {
        getProcessorInterface()->log().setLevel (3).appendText ("Update check refused " + *answer.refusal);
        return jobHasFinished;
    }

    if (! answer.version)
    {
        getProcessorInterface()->log().setLevel (3).appendText ("Update check refused an answer without \"version\" as a text");
        return jobHasFinished;
    }

    // _checkAnswer dereferences the version without testing it, so the check above must stay ahead
    // of this call.
    _checkAnswer (answer);

    return jobHasFinished;
}

void ZARCheckForUpdateJob::_checkAnswer (const ZARUpdateAnswer& answer)
{
    auto* processor = getProcessorInterface();
    const auto version = *answer.version;

    setGlobalSetting (processor, ZARUpdateSettings::lastForcedVersionKey, answer.lastForcedVersion);
    // Read before the new value is stored; afterwards the version would be compared with itself
    // and never count as new.
    const auto previouslyKnown = getLastKnownVersion (processor);
    setGlobalSetting (processor, ZARUpdateSettings::lastKnownVersionKey, version);

    const auto isNew = isVersionLower (previouslyKnown, version, false);
    // The forced version was stored above, so this answer's value already decides. With product
    // 1.2.0, forced 1.2.5 and latest 1.3.0, the update is forced.
    const auto forced = isVersionLower (ZARUpdateSettings::productVersion, getLastForcedVersion (processor), false);

    // The version names a folder below; a server's text must not be able to lead anywhere else.
    if (! isPlainVersion (version))
    {
        processor->log().setLevel (3).appendText ("Update check ignored a malformed version: " + ZARLogger::cutValue (version).quoted());
        return;
    }

    // An announced version supersedes every older one whose installer still waits on disk.
    if (! removeVersionFoldersBelow (version))
        processor->log().setLevel (3).appendText ("Update check could not remove every folder of a version older than " + version);

    // An equal or older announced version stops here, after the folders of older versions have
    // been cleared.
    if (! isVersionLower (ZARUpdateSettings::productVersion, version, false))
        return;

    // Refused before anything is made for it on disk.
    if (answer.changelog && ! ZARChangelogWriter::isWithinLimit (*answer.changelog))
    {
        processor->log().setLevel (3).appendText ("Update check refused a changelog of " + juce::String ((juce::int64) ZARChangelogWriter::writtenSize (*answer.changelog)) + " bytes");
        return;
    }

    const auto versionFolder = ZARFolders::getUpdatesFolder().getChildFile (version);
    versionFolder.createDirectory();

    // A stale file that cannot be deleted ends the check; the user gets the disk permissions issue
    // instead of an update.
    if (! _cleanVersionFolder (versionFolder, getInstallerFile (version)))
        return;

    // An answer without a changelog queues no issue.
    if (! answer.changelog)
        return;
    ZARChangelogWriter::write (ZARFolders::getChangelogFile (version), *answer.changelog);

    // Only an installer that matches this answer's checksum may be offered for installing.
    const auto installer = findInstallerFile (version);
    const auto installerCheck = answer.checkInstaller (installer);
    if (installerCheck == ZARInstallerCheck::Result::stopped)
    {
        processor->log().setLevel (2).appendText ("Update check stopped before the installer was verified: " + installer.getFullPathName());
        return;
    }

    std::shared_ptr<ZARIssues::IssueBase> issue;
    // Any result other than verified or stopped leads to a download, so an installer that fails
    // its check is not offered.
    if (installerCheck == ZARInstallerCheck::Result::verified)
        issue = std::make_shared<ZARIssues::InstallNewVersion> (processor, installer, version, forced);
    else
        issue = std::make_shared<ZARIssues::DownloadNewVersion> (processor, version, forced);

    if (auto* issues = processor->getActionableIssueManager())
        issues->addIssue (issue, isNew || forced, true);
}

bool ZARCheckForUpdateJob::_cleanVersionFolder (const juce::File& versionFolder, const juce::File& installer)
{
    // The installer and the record of its check are kept in any letter case; everything else directly
    // inside is stale.
    const auto record = ZARInstallerCheck::getRecordFile (installer);
    // The search is not recursive and finds files only, so subfolders stay untouched.
    for (const auto& file : versionFolder.findChildFiles (juce::File::findFiles, false, "*"))
    {
        if (file.getFullPathName().equalsIgnoreCase (installer.getFullPathName()) || file.getFullPathName().equalsIgnoreCase (record.getFullPathName()))
            continue;

        // A failed delete counts only if the file still exists, so one that has vanished in the
        // meantime is no error. The first file that stays ends the loop, so one run adds at most
        // one such issue.
        if (! deleteFile (file) && file.exists())
        {
            if (auto* issues = getProcessorInterface()->getActionableIssueManager())
                issues->addIssue (std::make_shared<ZARIssues::DiskPermissionsFailed> (getProcessorInterface(), versionFolder), true, true);
            return false;
        }
    }
    return true;
}

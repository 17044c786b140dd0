/*
 * Takes an update from a fresh server answer to an installer offered to the user, within one run
 * of a pool job. runJob filters the answer and leaves early through _onDownloadFailed; an answer
 * that passes goes to _fetchInstaller, which looks at a file already on disk before it downloads
 * one. Both the file found and the file fetched go through _offerIfVerified, so an installer is
 * offered only after its check succeeded.
 */
#include "services/ZARDownloadUpdateJob.h"

#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARCheckForUpdateRequest.h"
#include "services/ZARDownloadRequest.h"
#include "services/ZARInstallerCheck.h"
#include "services/ZARUpdateAnswer.h"
#include "services/ZARUpdateSettings.h"
#include "services/ZARVersionCompare.h"
#include "services/issues/InstallNewVersion.h"
#include "services/issues/UpdateDownloadFailed.h"
#include "services/issues/UpdateIssueParts.h"

ZARDownloadUpdateJob::ZARDownloadUpdateJob (ZARProcessorInterface* processorInterface)
    : ZARThreadPoolJobBase ("Update Job", ZARThreadPoolType::primaryAction)
    , ZARProcessorAccess (processorInterface)
{
}

juce::ThreadPoolJob::JobStatus ZARDownloadUpdateJob::runJob()
{
    const auto response = ZARCheckForUpdateRequest::performOnThisThread (getProcessorInterface());

    if (! response.hasCode200())
    {
        _onDownloadFailed();
        return jobHasFinished;
    }

    const auto answer = ZARUpdateAnswer::parse (response.text.value_or (juce::String()));
    if (answer.refusal)
    {
        getProcessorInterface()->log().setLevel (3).appendText ("Update download refused " + *answer.refusal);
        _onDownloadFailed();
        return jobHasFinished;
    }

    // Both values are dereferenced further down without another test, so this check has to stay
    // ahead of the version tests and of _fetchInstaller.
    if (! answer.version || ! answer.downloadUrl)
    {
        getProcessorInterface()->log().setLevel (3).appendText ("Update download refused an answer without \"version\" and \"download_url_win\" as texts");
        _onDownloadFailed();
        return jobHasFinished;
    }

    // The version names a folder below; a server's text must not be able to lead anywhere else.
    if (! isPlainVersion (*answer.version))
    {
        getProcessorInterface()->log().setLevel (3).appendText ("Update download ignored a malformed version: " + ZARLogger::cutValue (*answer.version).quoted());
        _onDownloadFailed();
        return jobHasFinished;
    }

    // The server may name an older version than the one running: nothing of it is fetched or offered.
    if (! isVersionLower (ZARUpdateSettings::productVersion, *answer.version, false))
    {
        getProcessorInterface()->log().setLevel (3).appendText ("Update download ignored a version that is not newer than " + juce::String (ZARUpdateSettings::productVersion) + ": " + *answer.version);
        _onDownloadFailed();
        return jobHasFinished;
    }

    _fetchInstaller (answer);
    return jobHasFinished;
}

void ZARDownloadUpdateJob::_fetchInstaller (const ZARUpdateAnswer& answer)
{
    auto* processor = getProcessorInterface();
    const auto version = *answer.version;

    // Written ahead of the getLastForcedVersion call below, as the other order could judge by the
    // value of an earlier answer. It is stored even if the installer is rejected afterwards.
    setGlobalSetting (processor, ZARUpdateSettings::lastForcedVersionKey, answer.lastForcedVersion);
    // For example, a running 1.2.0 with a last forced version of 1.3.0 makes the update forced.
    const auto forced = isVersionLower (ZARUpdateSettings::productVersion, getLastForcedVersion (processor), false);

    const auto installer = findInstallerFile (version);

    // Without a checksum nothing on disk or on the wire can be trusted, so nothing is offered.
    if (! answer.installerSha256)
    {
        // A file left by an earlier run goes as well, together with its record, because there is
        // nothing to compare it with.
        ZARInstallerCheck::remove (installer);
        _onDownloadFailed();
        return;
    }

    // Verified or stopped, nothing is fetched: a stop leaves the file for the next check.
    if (_offerIfVerified (answer, installer, version, forced))
        return;

    ZARDownloadRequest download (processor);
    download.initialize (*answer.downloadUrl, "Installer", installer);
    // Assigned after initialize, which would replace the callbacks with empty ones. The answer is
    // captured by reference and the request lives in this stack frame, so the callbacks must have
    // run by the time this method returns; installer, version and forced are copies.
    download.onSuccess = [this, &answer, installer, version, forced] (const ZARRequestResponse&)
    {
        if (_offerIfVerified (answer, installer, version, forced))
            return;
        getProcessorInterface()->log().setLevel (3).appendText ("Downloaded installer does not match its checksum: " + installer.getFullPathName());
        // Removing the bad file and its record keeps the next run from finding them at the same
        // path.
        ZARInstallerCheck::remove (installer);
        _onDownloadFailed();
    };
    download.onFailure = [this] (const ZARRequestResponse&)
    { _onDownloadFailed(); };

    // Posted only when a fetch really begins. An installer that was already verified on disk leads
    // to the finished message without this one before it.
    ZARIssues::UpdateIssueParts::postToBus (processor, "INSTALLER_DOWNLOAD_STARTED");
    download.perform();
}

bool ZARDownloadUpdateJob::_offerIfVerified (const ZARUpdateAnswer& answer, const juce::File& installer, const juce::String& version, bool forced)
{
    // ZARInstallerCheck::check also reports a mismatch for a file that is absent or unreadable.
    // The first call, with nothing on disk yet, therefore returns false and leads to the download.
    switch (answer.checkInstaller (installer))
    {
        case ZARInstallerCheck::Result::verified:
            _onInstallerReady (installer, version, forced);
            return true;
        case ZARInstallerCheck::Result::stopped:
            getProcessorInterface()->log().setLevel (2).appendText ("Update download stopped before the installer was verified: " + installer.getFullPathName());
            return true;
        case ZARInstallerCheck::Result::mismatch:
            break;
    }
    return false;
}

void ZARDownloadUpdateJob::_onInstallerReady (const juce::File& installer, const juce::String& version, bool forced)
{
    auto* processor = getProcessorInterface();
    ZARIssues::UpdateIssueParts::postToBus (processor, "INSTALLER_DOWNLOAD_FINISHED");
    ZARIssues::UpdateIssueParts::queue (processor, std::make_shared<ZARIssues::InstallNewVersion> (processor, installer, version, forced), true, true);
}

void ZARDownloadUpdateJob::_onDownloadFailed()
{
    // A stop at shut-down is no failure the user could act on, and the queue is about to go anyway.
    if (shouldExit())
        return;

    auto* processor = getProcessorInterface();
    // The clean-up comes before the new issue is queued, so it cannot take away the failure notice
    // itself.
    ZARIssues::UpdateIssueParts::removeDownloadNotifications (processor);
    ZARIssues::UpdateIssueParts::queue (processor, std::make_shared<ZARIssues::UpdateDownloadFailed> (processor), true, true);
}

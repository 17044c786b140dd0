/*
 * Checks the helpers that read and write the known, forced and ignored versions, and those that
 * name and find the installer file. Each test builds its own rig, which wipes the data first, so
 * no version or installer is left over from another test.
 */
#include "ZARUpdateRig.h"

#include <gtest/gtest.h>

TEST (ZARUpdateSettings, FreshMachineReadsZeroVersionsEverywhere)
{
    ZARUpdateRig rig;
    EXPECT_EQ (getLastKnownVersion (&rig), "0.0.0");
    EXPECT_EQ (getLastForcedVersion (&rig), "0.0.0");
    EXPECT_EQ (getLastIgnoredVersion (&rig), "0.0.0");

    // With nothing known, ignoring copies 0.0.0, so the ignored version is still not lower than
    // the known one.
    ignoreKnownVersion (&rig);
    EXPECT_EQ (rig.setting ("LAST_IGNORED_VERSION"), "0.0.0");
}

TEST (ZARUpdateSettings, IgnoreTakesTheKnownVersionAndResetForgetsIt)
{
    ZARUpdateRig rig;
    setGlobalSetting (&rig, "LAST_KNOWN_VERSION", "1.0.7");
    setGlobalSetting (&rig, "LAST_FORCED_VERSION", "1.0.5");
    EXPECT_EQ (getLastKnownVersion (&rig), "1.0.7");
    EXPECT_EQ (getLastForcedVersion (&rig), "1.0.5");

    ignoreKnownVersion (&rig);
    EXPECT_EQ (getLastIgnoredVersion (&rig), "1.0.7");
    EXPECT_TRUE (rig.settings.getSettingsFile().loadFileAsString().contains ("1.0.7")); // saved at once

    resetLastIgnoredVersion (&rig);
    EXPECT_EQ (getLastIgnoredVersion (&rig), "0.0.0");
}

TEST (ZARUpdateSettings, InstallerFileIsNamedWithoutCreatingItsFolder)
{
    ZARUpdateRig rig;
    const auto installer = getInstallerFile ("1.0.6");
    EXPECT_EQ (installer, ZARFolders::getUpdatesFolder().getChildFile ("1.0.6").getChildFile ("Veloxen v1.0.6.exe"));
    EXPECT_FALSE (installer.getParentDirectory().exists());
    // With no file on disk the search falls back to the exact name, so the caller gets a usable
    // path.
    EXPECT_EQ (findInstallerFile ("1.0.6"), installer);
}

TEST (ZARUpdateSettings, FindsTheInstallerInAnyLetterCasePreferringTheExactName)
{
    ZARUpdateRig rig;
    const auto folder = ZARFolders::getUpdatesFolder().getChildFile ("1.0.6");
    const auto shouted = folder.getChildFile ("VELOXEN V1.0.6.EXE");
    shouted.create();
    // A longer name that merely begins with the installer's name must not be taken for it.
    folder.getChildFile ("Veloxen v1.0.6.exe.part").create();
    EXPECT_EQ (findInstallerFile ("1.0.6"), shouted);

    // Where the file system ignores case, this adds no second file and the comparison accepts
    // either spelling. Where case counts, both files exist and the exact name has to win.
    getInstallerFile ("1.0.6").create();
    EXPECT_EQ (findInstallerFile ("1.0.6"), getInstallerFile ("1.0.6"));
}

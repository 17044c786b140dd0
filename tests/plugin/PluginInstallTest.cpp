#include "support/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A new user's home: nothing installed, nothing scanned before.
class PluginInstall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veloxen-install-home-", "", false);
        ASSERT_TRUE (home.createDirectory());
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    // The install step of the set-up command, on this build's plug-ins.
    static juce::String runInstallScript (const juce::File& artefacts, int& exitCode)
    {
        juce::ChildProcess script;
        const juce::StringArray command { "bash", juce::File (VELOXEN_SCRIPTS_DIR).getChildFile ("install-plugins.sh").getFullPathName(),
                                          artefacts.getFullPathName() };
        if (! script.start (command))
        {
            exitCode = -1;
            return "could not start bash";
        }
        const auto output = script.readAllProcessOutput();

        // The pipe closes before the process is reaped, and until then getExitCode answers 0.
        if (! script.waitForProcessToFinish (120000))
        {
            script.kill();
            exitCode = -1;
            return output + "\n(did not finish within two minutes)";
        }
        exitCode = (int) script.getExitCode();
        return output;
    }

    // The module sits in <artefacts>/VST/Veloxen.so.
    static juce::File builtArtefacts() { return juce::File (VELOXEN_VST2_MODULE).getParentDirectory().getParentDirectory(); }

    juce::File home;
    juce::String previousHome;
};
} // namespace

// What the README tells a new user: the set-up command installs both plug-ins, and a host's default
// search finds them there without any path set up.
TEST_F (PluginInstall, TheInstalledPluginsAreWhereHostsLookByDefault)
{
    int exitCode = 0;
    const auto output = runInstallScript (builtArtefacts(), exitCode);
    ASSERT_EQ (exitCode, 0) << output;

    // VST3: the framework's own scanner over its default Linux folders, as a JUCE-based host scans.
    juce::VST3PluginFormat format;
    juce::KnownPluginList list;
    const auto deadMansPedal = home.getChildFile ("scan-in-progress");
    juce::PluginDirectoryScanner scanner (list, format, format.getDefaultLocationsToSearch(), true, deadMansPedal);
    juce::String scanned;
    while (scanner.scanNextFile (true, scanned))
    {
    }
    EXPECT_TRUE (scanner.getFailedFiles().isEmpty()) << scanner.getFailedFiles().joinIntoString (", ");

    const auto types = list.getTypes();
    const auto found = std::find_if (types.begin(), types.end(), [] (const juce::PluginDescription& type)
                                     { return type.name == "Veloxen" && type.manufacturerName == "Tarnwick"; });
    ASSERT_NE (found, types.end()) << "not found in " << format.getDefaultLocationsToSearch().toString();
    EXPECT_TRUE (juce::File (found->fileOrIdentifier).isAChildOf (home.getChildFile (".vst3")));
    EXPECT_FALSE (found->isInstrument);
    EXPECT_TRUE (found->category.contains ("Modulation")) << found->category;

    // VST 2.4: ~/.vst, the folder the framework's hosts search on Linux when VST_PATH is not set; the copy
    // there loads and names itself.
    const auto installedVst2 = home.getChildFile (".vst/Veloxen.so");
    ASSERT_TRUE (installedVst2.existsAsFile());
    HostedPlugin::LoadedVst2 module (installedVst2.getFullPathName().toRawUTF8());
    ASSERT_NE (module.handle, nullptr) << dlerror();
    AEffect* effect = module.createEffect();
    ASSERT_NE (effect, nullptr);
    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    char vendor[256] = {};
    effect->dispatcher (effect, effGetVendorString, 0, 0, vendor, 0.0f);
    EXPECT_STREQ (vendor, "Tarnwick");
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
}

// Installing again replaces the earlier copy; without a build there is nothing to install, and it says so.
TEST_F (PluginInstall, ReinstallingReplacesAndAMissingBuildIsAnError)
{
    int exitCode = 0;
    ASSERT_EQ ((runInstallScript (builtArtefacts(), exitCode), exitCode), 0);
    const auto stale = home.getChildFile (".vst3/Veloxen.vst3/stale-file");
    ASSERT_TRUE (stale.create());
    ASSERT_EQ ((runInstallScript (builtArtefacts(), exitCode), exitCode), 0);
    EXPECT_FALSE (stale.exists());

    const auto output = runInstallScript (home.getChildFile ("no-build"), exitCode);
    EXPECT_NE (exitCode, 0);
    EXPECT_TRUE (output.contains ("build the plug-ins first")) << output;
}

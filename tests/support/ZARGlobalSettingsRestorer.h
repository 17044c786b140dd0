#pragma once

#include "core/ZARFolders.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <optional>

// The machine-wide settings file is shared by every test of a process: a test that changes a setting
// (the frame rate, the log level, the window size) would change the next test's start. This puts the file
// back as each test found it, or removes it when there was none.
class ZARGlobalSettingsRestorer : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override
    {
        file = ZARFolders::getProductFile ("global.settings");
        // Naming the file makes its folders; tests of a first start need them absent. An empty folder holds
        // nothing to put back, and the plug-in makes it again when it needs it.
        const auto root = ZARFolders::getCommonApplicationDataFolder();
        for (auto folder = file.getParentDirectory(); folder.isAChildOf (root) && isEmptyFolder (folder); folder = folder.getParentDirectory())
            folder.deleteFile();
        saved.reset();
        if (file.existsAsFile())
        {
            juce::MemoryBlock bytes;
            if (file.loadFileAsData (bytes))
                saved = std::move (bytes);
        }
    }

    void OnTestEnd (const ::testing::TestInfo&) override
    {
        if (saved.has_value())
        {
            if (file.getParentDirectory().createDirectory())
                file.replaceWithData (saved->getData(), saved->getSize());
        }
        else if (file.existsAsFile())
        {
            file.deleteFile();
        }
    }

private:
    static bool isEmptyFolder (const juce::File& folder)
    {
        return folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0;
    }

    juce::File file;
    std::optional<juce::MemoryBlock> saved;
};

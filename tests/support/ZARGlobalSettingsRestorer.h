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
        // Found without creating the folders: tests of a first start need them absent.
        file = ZARFolders::getCommonApplicationDataFolder().getChildFile ("Tarnwick/Veloxen/global.settings");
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
    juce::File file;
    std::optional<juce::MemoryBlock> saved;
};

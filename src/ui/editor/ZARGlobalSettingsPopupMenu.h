#pragma once

#include "ui/editor/ZARGlobalSettingsPopupMenuBase.h"

// The menu behind the preset bar's settings button: what has no control of its own on the panel.
// Builders named add... place their items in the root menu; those named _create... return an item or
// a submenu for the caller to place. Message thread only.
class ZARGlobalSettingsPopupMenu : public ZARGlobalSettingsPopupMenuBase
{
public:
    using ZARGlobalSettingsPopupMenuBase::ZARGlobalSettingsPopupMenuBase;

    static constexpr double scaleSteps[] { 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0 };
    static constexpr int numScaleSteps = (int) std::size (scaleSteps);

    void addInitializeSubPresetItem (const juce::String& folderName, int nodeId);
    juce::PopupMenu::Item _createShowUserPresetsItem (const juce::String& folderName);
    juce::PopupMenu::Item _createViewManualItem();
    juce::PopupMenu::Item _createContactSupportItem();
    juce::PopupMenu::Item _createPackageSupportFilesItem (const juce::String& folderName, int nodeId);
    juce::PopupMenu::Item _createViewLogsItem();
    juce::PopupMenu::Item _createLogCrashReportsItem();
    juce::PopupMenu _createLogSettingsSubMenu();
    void addGlobalBPMScalarMenu();
    void addPlaybackResettingMenu();
    juce::PopupMenu::Item _createResizeUiItem (int stepIndex);
    juce::PopupMenu::Item _createFrameRateItem (int rateIndex);
    void addEnableOpenGLItem();
    void addDevStandaloneTestSampleItem();
    void addDevTakeScreenshotItem();
    void addDevResaveAllSubPresetsItem (const juce::String& folderName, int nodeId);

    // The actions with more than one step; public so the preset bar's layout and tests reach them alike.
    void initializeFromDefault (const juce::String& folderName, int nodeId);
    void packageSupportFiles (int nodeId);
    void resaveAllSubPresets (const juce::String& folderName, int nodeId);
};

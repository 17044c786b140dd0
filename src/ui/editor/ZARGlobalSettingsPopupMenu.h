#pragma once

#include "ui/editor/ZAREditorBase.h"
#include "ui/editor/ZARGlobalSettingsPopupMenuBase.h"
#include "ui/kit/ZARFileDialogPresenter.h"

#include <memory>

// The menu behind the preset bar's settings button: what has no control of its own on the panel.
// Builders named add... place their items in the root menu; those named _create... return an item or
// a submenu for the caller to place. Message thread only.
class ZARGlobalSettingsPopupMenu : public ZARGlobalSettingsPopupMenuBase
{
public:
    using ZARGlobalSettingsPopupMenuBase::ZARGlobalSettingsPopupMenuBase;

    // The editor's own steps: the ticks compare against them.
    static constexpr const auto& scaleSteps = ZAREditorBase::scaleSteps;
    static constexpr int numScaleSteps = (int) ZAREditorBase::scaleSteps.size();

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

private:
    // The menu's own dialog: it closes with the menu, which goes with the editor.
    std::unique_ptr<ZARFileDialogPresenter::Dialog> fileDialog;
};

#pragma once

#include "ui/editor/ZARFXGlobalOptionsConfig.h"
#include "ui/kit/ZARComponent.h"

#include <memory>

class ZARButton;
class ZARCPUMeter;
class ZARGlobalSettingsPopupMenu;
class ZARPresetBarOwnerInterface;
class ZARTopBarNotificationButton;
class ZARTopBarRandomPresetButton;
class ZARTopBarSaveButton;
class ZARTopBarSettingsButton;
class ZARTopBarTooltipButton;

// The strip across the top of an effect panel: the loaded sub-preset's name (click for the menu of the
// node's sub-presets), previous and next, save, random, notifications, tooltips and settings, and the developer CPU meter. Sub-preset
// folders are read afresh at every click. Message thread only.
class ZAREffectPanelPresetBar : public ZARComponent
{
public:
    ZAREffectPanelPresetBar (ZARProcessorInterface* processorInterface, ZARPresetBarOwnerInterface* ownerPanel,
                             ZARFXGlobalOptionsConfig optionsConfig);
    ~ZAREffectPanelPresetBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void messageReceived (const ZARMessage* message) override;

    // The capitalised "SubPresetName" of the owner's node; empty when it has none.
    juce::String _getCurrentSubPresetName();
    // Loads the neighbour of the current sub-preset in file order, wrapping at both ends; -1 or +1.
    void _stepSubPreset (int direction);
    void _showSubPresetMenu();

    ZARButton& getPreviousButton() const noexcept { return *previousButton; }
    ZARButton& getNextButton() const noexcept { return *nextButton; }
    ZARButton& getNameButton() const noexcept { return *nameButton; }
    ZARTopBarSaveButton& getSaveButton() const noexcept { return *saveButton; }
    ZARTopBarRandomPresetButton& getRandomButton() const noexcept { return *randomButton; }
    ZARTopBarSettingsButton& getSettingsButton() const noexcept { return *settingsButton; }
    ZARTopBarTooltipButton& getTooltipButton() const noexcept { return *tooltipButton; }
    ZARGlobalSettingsPopupMenu& getSettingsMenu() const noexcept { return *settingsMenu; }
    ZARTopBarNotificationButton& getNotificationButton() const noexcept { return *notificationButton; }
    ZARCPUMeter& getCpuMeter() const noexcept { return *cpuMeter; }

private:
    void _refreshName();
    void _showSettingsMenu();
    void _buildSettingsMenu (const juce::String& folderName, int nodeId, ZARFXGlobalOptionsConfig options);

    ZARPresetBarOwnerInterface* owner;
    std::unique_ptr<ZARButton> previousButton;
    std::unique_ptr<ZARButton> nextButton;
    std::unique_ptr<ZARButton> nameButton;
    std::unique_ptr<ZARTopBarSaveButton> saveButton;
    std::unique_ptr<ZARTopBarRandomPresetButton> randomButton;
    std::unique_ptr<ZARTopBarSettingsButton> settingsButton;
    std::unique_ptr<ZARTopBarTooltipButton> tooltipButton;
    std::unique_ptr<ZARGlobalSettingsPopupMenu> settingsMenu;
    std::unique_ptr<ZARTopBarNotificationButton> notificationButton;
    std::unique_ptr<ZARCPUMeter> cpuMeter;

    JUCE_DECLARE_NON_COPYABLE (ZAREffectPanelPresetBar)
};

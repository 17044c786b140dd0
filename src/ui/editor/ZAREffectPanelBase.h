#pragma once

#include "ui/editor/ZARFXGlobalOptionsConfig.h"
#include "ui/editor/ZAREffectPanelType.h"
#include "ui/editor/ZARPresetBarOwnerInterface.h"
#include "ui/kit/ZARComponent.h"

#include <memory>

class ZARButton;
class ZARKnobContainer;
class ZARThreeStateButton;
class ZAREffectPanelBackplate;
class ZAREffectPanelMiniMeter;
class ZAREffectPanelPresetBar;

// What every effect panel has: the background plate, the preset bar along the top (made when the panel
// is given its node) and the bottom row of input gain, dry/wet, output gain, two mini meters and the
// input and output switches. A subclass adds its own controls and binds everything in attachToNode.
// Message thread only.
class ZAREffectPanelBase : public ZARComponent,
                           public ZARPresetBarOwnerInterface
{
public:
    ZAREffectPanelBase (ZARProcessorInterface* processorInterface, ZAREffectPanelType type);
    ~ZAREffectPanelBase() override;

    // Called once by the owner, before the panel is first laid out: makes the preset bar, points the
    // meters at the node, then binds the controls.
    void setNodeId (int newNodeId);
    int getNodeId() const override { return nodeId; }
    // The preset bar builds its full buttons and settings menu only for kind 0.
    int getPanelKind() const noexcept { return panelKind; }
    ZARFXGlobalOptionsConfig getOptionsConfig() const noexcept { return optionsConfig; }

    // Binds every control, the bottom row included, to the node named by the node id.
    virtual void attachToNode() = 0;
    // The folder of the node's sub-presets, for the preset bar.
    juce::String getSubPresetFolderName() override = 0;
    // Which controls are enabled or shown; by default every child is enabled.
    virtual void updateControlStates();

    void resized() override;

    ZARButton& getInputSendModeButton() noexcept { return *inputSendModeButton; }
    ZARThreeStateButton& getOutputLimiterButton() noexcept { return *outputLimiterButton; }
    ZAREffectPanelPresetBar* getPresetBar() noexcept { return presetBar.get(); }
    ZAREffectPanelBackplate& getBackplate() noexcept { return *backplate; }
    ZAREffectPanelMiniMeter& getInputMeter() noexcept { return *inputMeter; }
    ZAREffectPanelMiniMeter& getOutputMeter() noexcept { return *outputMeter; }
    ZARKnobContainer& getInputGain() noexcept { return *inputGain; }
    ZARKnobContainer& getOutputGain() noexcept { return *outputGain; }
    ZARKnobContainer& getDryWet() noexcept { return *dryWet; }

    static constexpr int presetBarHeight = 26;
    static juce::Rectangle<int> getInputSendModeBounds() noexcept { return { 148, 405, 20, 20 }; }
    static juce::Rectangle<int> getOutputLimiterBounds() noexcept { return { 708, 405, 20, 20 }; }

protected:
    std::unique_ptr<ZARButton> inputSendModeButton;
    std::unique_ptr<ZARThreeStateButton> outputLimiterButton;
    std::unique_ptr<ZAREffectPanelPresetBar> presetBar;
    std::unique_ptr<ZAREffectPanelBackplate> backplate;
    std::unique_ptr<ZAREffectPanelMiniMeter> inputMeter;
    std::unique_ptr<ZAREffectPanelMiniMeter> outputMeter;
    std::unique_ptr<ZARKnobContainer> inputGain;
    std::unique_ptr<ZARKnobContainer> outputGain;
    std::unique_ptr<ZARKnobContainer> dryWet;

private:
    int panelKind = 0;
    int nodeId = -1;
    ZARFXGlobalOptionsConfig optionsConfig;

    JUCE_DECLARE_NON_COPYABLE (ZAREffectPanelBase)
};

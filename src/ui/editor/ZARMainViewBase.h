#pragma once

#include "ui/kit/ZARComponent.h"

#include <memory>
#include <vector>

class ZARActionableIssueView;

// Root of the editor's content, laid out at the base size: owns the floating panels and keeps them in
// front of whatever the product puts behind them. Paints nothing of its own. Message thread only.
class ZARMainViewBase : public ZARComponent
{
public:
    explicit ZARMainViewBase (ZARProcessorInterface* processorInterface);
    ~ZARMainViewBase() override;

    void resized() override;

    // Asks every floating panel of the instance's editor to hide.
    static void hideAllFloatingPanels (ZARProcessorInterface* processorInterface);

    ZARActionableIssueView& getIssueView() noexcept { return *issueView; }
    const std::vector<juce::Component*>& getFloatingPanels() const noexcept { return floatingPanels; }

protected:
    void _bringFloatingPanelsToFront();

private:
    std::unique_ptr<ZARActionableIssueView> issueView;
    std::vector<juce::Component*> floatingPanels;

    JUCE_DECLARE_NON_COPYABLE (ZARMainViewBase)
};

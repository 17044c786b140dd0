/*
 * Draws a small down arrow and, on a press, opens a menu that answers later through a callback.
 * The arrow path is built only in resized(), and paint() picks its colour from the live enabled
 * and hover state, so no hover flag is kept. The menu result goes to handleMenuResult, which tells
 * the owner first and then posts a message on the processor's bus. A missing processor, manager or
 * bus is tolerated at each step.
 */
#include "ui/controls/modulation/ZARModulationAssignmentDropdown.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "state/ZARModulationManager.h"
#include "ui/kit/ZARMenuPresenter.h"

namespace
{
constexpr juce::uint32 hoverColour = 0xff4e5765;
constexpr juce::uint32 restColour = 0xffa6aec0;
// 191 of 255, about 75 percent opaque.
constexpr juce::uint8 disabledAlpha = 0xbf;
} // namespace

ZARModulationAssignmentDropdown::ZARModulationAssignmentDropdown (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
}

void ZARModulationAssignmentDropdown::mouseEnter (const juce::MouseEvent&)
{
    // paint() reads the hover state itself, so a repaint is all that is needed; a disabled arrow
    // looks the same hovered or not.
    if (isEnabled())
        repaint();
}

void ZARModulationAssignmentDropdown::mouseExit (const juce::MouseEvent&)
{
    if (isEnabled())
        repaint();
}

void ZARModulationAssignmentDropdown::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The margin is a sixth of the width on all sides, even for the height. At 12 by 12 it is 2,
    // the triangle has its corners at (2, 2), (10, 2) and (6, 8), and the corner radius is 8 / 5 =
    // 1.6.
    const auto b = w / 6.0f;
    const auto dx = juce::jmax (0.0f, w - 2.0f * b);
    const auto dy = juce::jmax (0.0f, h - 2.0f * b);

    // A flat component gets an apex two pixels above the base line, drawn inverted but harmless.
    juce::Path triangle;
    triangle.addTriangle (b, b, b + dx, b, b + dx / 2.0f, b + dy - 2.0f);
    arrow = triangle.createPathWithRoundedCorners (dx / 5.0f);
}

void ZARModulationAssignmentDropdown::paint (juce::Graphics& g)
{
    const auto enabled = isEnabled();
    auto colour = juce::Colour (enabled && isMouseOver (false) ? hoverColour : restColour);
    if (! enabled)
        colour = colour.withAlpha (disabledAlpha);

    if (g.getClipBounds().isEmpty() || arrow.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (arrow);
}

void ZARModulationAssignmentDropdown::mouseDown (const juce::MouseEvent&)
{
    auto* manager = processor != nullptr ? processor->getModulationManager() : nullptr;

    juce::PopupMenu menu;
    if (manager != nullptr && manager->isModMatrixAvailable())
        menu.addItem (viewInModMatrixItem, "View in Mod Matrix", true, false);

    // The menu outlives this call, and the dropdown may be deleted before the answer arrives; the
    // safe pointer then reads null and the callback does nothing.
    juce::Component::SafePointer<ZARModulationAssignmentDropdown> self (this);
    ZARMenuPresenter::show (menu, juce::PopupMenu::Options().withTargetComponent (this).withDeletionCheck (*this),
                            [self] (int itemId)
                            {
                                if (auto* dropdown = self.getComponent())
                                {
                                    dropdown->handleMenuResult (itemId);
                                    // The pointer may have moved away while the menu was open, so
                                    // the hover colour is worked out afresh.
                                    dropdown->repaint();
                                } });
}

void ZARModulationAssignmentDropdown::handleMenuResult (int itemId)
{
    // The matrix item has a negative id, which leaves the positive ones for modulators, where id 1
    // means modulator 0. A menu closed without a choice gives 0 and matches neither branch.
    if (itemId == viewInModMatrixItem)
    {
        if (onOpenModMatrix)
            onOpenModMatrix();
        if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
            bus->postMessage ("OPEN_MOD_MATRIX");
    }
    else if (itemId > 0)
    {
        // Read as a modulator picked from the list; nothing lists modulators yet.
        if (auto* manager = processor != nullptr ? processor->getModulationManager() : nullptr)
        {
            manager->getHighlightState().setSelectedModulator (itemId - 1);
            manager->getQuickViewState().requestQuickView (parameterIndex, itemId - 1);
        }
    }
}

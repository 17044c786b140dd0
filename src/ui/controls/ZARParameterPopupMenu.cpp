/*
 * Builds a control's right-click menu and carries out the chosen item. The constructor words the
 * lock item from the session's present state; showAndHandle opens the menu without blocking and
 * passes the result to handleResult on a copy of the menu. Lock changes go to the session, a reset
 * goes to the parameter.
 */
#include "ui/controls/ZARParameterPopupMenu.h"

#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "ui/controls/ZARParameterControlBase.h"
#include "ui/kit/ZARMenuPresenter.h"

#include <memory>

namespace
{
ZARSessionInfo* sessionOf (const ZARParameterControlBase& control)
{
    auto* processor = control.getParameterProcessor();
    return processor != nullptr ? processor->getSessionInfo() : nullptr;
}
} // namespace

// The control base is not itself a Component, so the dynamic_cast looks for the widget's Component
// side. controlIsComponent keeps the outcome, because a null SafePointer alone cannot tell a
// control that never was a Component from one deleted since.
ZARParameterPopupMenu::ZARParameterPopupMenu (ZARParameterControlBase& boundControl)
    : parameterIndex (boundControl.getParameterIndex())
    , control (&boundControl)
    , controlComponent (dynamic_cast<juce::Component*> (&boundControl))
    , controlIsComponent (controlComponent != nullptr)
{
    addItem (resetItemId, "Reset");

    if (control->offersLockItem)
    {
        auto* session = sessionOf (*control);
        const auto locked = session != nullptr && session->isParameterLocked (getParameterId());
        addItem (lockItemId, locked ? "Unlock" : "Lock");
    }
}

juce::String ZARParameterPopupMenu::getParameterId() const
{
    // Out of range gives the empty ID.
    return ZARVeloxenParameterIDs[parameterIndex];
}

void ZARParameterPopupMenu::showAndHandle (juce::Component& component, const juce::MouseEvent& event)
{
    // Shared with the callback below, since the anchor must live on as the menu's target after
    // this call has returned.
    auto anchor = std::make_shared<juce::Component>();
    anchor->setBounds (juce::Rectangle<int> (event.getPosition(), event.getPosition()));
    component.addAndMakeVisible (*anchor);

    const auto options = juce::PopupMenu::Options().withTargetComponent (anchor.get()).withDeletionCheck (component);
    auto self = std::make_shared<ZARParameterPopupMenu> (*this);

    ZARMenuPresenter::show (*this, options, [self, anchor] (int chosenItemId)
                            {
                                self->handleResult (chosenItemId);

                                // If `component` was deleted in the meantime, the anchor has no
                                // parent any more and there is nothing to remove.
                                if (auto* parent = anchor->getParentComponent())
                                    parent->removeChildComponent (anchor.get()); });
}

// A dismissed menu gives 0, which matches neither item. A control that is no Component cannot be
// watched, so it has to outlive its menu.
void ZARParameterPopupMenu::handleResult (int chosenItemId) const
{
    // A control that died while its menu was open takes nothing with it.
    if (controlIsComponent && controlComponent == nullptr)
        return;

    if (chosenItemId == lockItemId)
    {
        if (auto* session = sessionOf (*control))
        {
            const auto id = getParameterId();
            // Flips the state as it is now, not as the caption showed it when the menu was built.
            session->setParameterLocked (id, ! session->isParameterLocked (id));
        }

        if (auto* owner = controlComponent.getComponent())
        {
            // JUCE redraws a child that is buffered to an image from its cache when just the
            // parent repaints, so each direct child gets its own call.
            for (auto* child : owner->getChildren())
                child->repaint();
            owner->repaint();
        }
        return;
    }

    // No gesture: a reset is one jump, and a lock does not hold it back.
    if (chosenItemId == resetItemId && control->isAttached())
        if (auto* parameter = control->getParameter())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

#include "ui/kit/ZARPopupMenuPresenter.h"

void ZARPopupMenuPresenter::present (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultHandler onClosed)
{
    // The framework copies the items into its menu window, so the menu object need not outlive this call.
    auto shown = menu;
    shown.showMenuAsync (options, [handler = std::move (onClosed)] (int chosenItemId)
                         {
                             if (handler)
                                 handler (chosenItemId); });
}

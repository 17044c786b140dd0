#pragma once

#include "ui/kit/ZARMenuPresenter.h"

// Shows menus with the framework's asynchronous popup menu.
class ZARPopupMenuPresenter : public ZARMenuPresenter
{
public:
    void present (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultHandler onClosed) override;
};

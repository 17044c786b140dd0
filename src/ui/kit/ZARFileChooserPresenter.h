#pragma once

#include "ui/kit/ZARFileDialogPresenter.h"

// Shows the framework's asynchronous file chooser.
class ZARFileChooserPresenter : public ZARFileDialogPresenter
{
public:
    std::unique_ptr<Dialog> present (const Request& request, ResultHandler onClosed) override;
};

#include "ui/kit/ZARMenuPresenter.h"

#include "support/ZARScriptedMenus.h"

#include <gtest/gtest.h>

namespace
{
juce::PopupMenu::Item itemWithAction (int id, const juce::String& text, std::function<void()> action)
{
    return juce::PopupMenu::Item (text).setID (id).setAction (std::move (action));
}

TEST (MenuPresenterTest, ShowReturnsAtOnceAndTheChosenActionRunsBeforeTheFollowUp)
{
    ZARScriptedMenus menus;
    juce::StringArray order;

    juce::PopupMenu sub;
    // Id 7 sits inside a submenu, so the chosen action has to be found below the top level of the
    // menu.
    sub.addItem (itemWithAction (7, "Deep", [&]
                                 { order.add ("action 7"); }));
    juce::PopupMenu menu;
    menu.addItem (itemWithAction (1, "First", [&]
                                  { order.add ("action 1"); }));
    menu.addSubMenu ("More", sub);

    ZARMenuPresenter::show (menu, {}, [&] (int id)
                            { order.add ("closed " + juce::String (id)); });
    ASSERT_TRUE (menus.hasPending());
    EXPECT_TRUE (order.isEmpty());

    // The presented menu carries no actions, so a framework menu could not run them out of order.
    for (juce::PopupMenu::MenuItemIterator it (menus.pending().menu, true); it.next();)
        EXPECT_EQ (it.getItem().action, nullptr);

    menus.choose (7);
    // Comparing the whole list also proves that "action 1" stayed silent and that nothing ran
    // twice.
    EXPECT_EQ (order, (juce::StringArray { "action 7", "closed 7" }));
}

TEST (MenuPresenterTest, DismissRunsNoActionButTheFollowUp)
{
    ZARScriptedMenus menus;
    int actions = 0;
    juce::Array<int> results;

    juce::PopupMenu menu;
    menu.addItem (itemWithAction (1, "First", [&]
                                  { ++actions; }));
    ZARMenuPresenter::show (menu, {}, [&] (int id)
                            { results.add (id); });
    menus.dismiss();

    EXPECT_EQ (actions, 0);
    // A dismissed menu reports id 0, the value JUCE keeps for "nothing chosen", so a real item
    // must not use it.
    EXPECT_EQ (results, juce::Array<int> { 0 });
}

TEST (MenuPresenterTest, OverridesNestAndRestore)
{
    ZARScriptedMenus outer;
    {
        ZARScriptedMenus inner;
        ZARMenuPresenter::show ({}, {}, {});
        EXPECT_TRUE (inner.hasPending());
        EXPECT_FALSE (outer.hasPending());
        inner.dismiss();
    }
    ZARMenuPresenter::show ({}, {}, {});
    EXPECT_TRUE (outer.hasPending());
    outer.dismiss();
}

TEST (FileDialogPresenterTest, ChosenFilesReachTheHandlerLater)
{
    ZARScriptedFileDialogs dialogs;
    juce::Array<juce::File> received;
    int calls = 0;

    const ZARFileDialogPresenter::Request request { "Save Preset", juce::File::getSpecialLocation (juce::File::tempDirectory), "*.xml",
                                                    juce::FileBrowserComponent::saveMode, true };
    // The returned object owns the open dialog. It has to be kept in a variable, as dropping it
    // closes the dialog before any answer arrives.
    auto dialog = ZARFileDialogPresenter::show (request, [&] (const juce::Array<juce::File>& files)
                                                { received = files; ++calls; });
    ASSERT_TRUE (dialogs.hasPending());
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (dialogs.pending().request.title, "Save Preset");
    EXPECT_EQ (dialogs.pending().request.filePatterns, "*.xml");

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("a.xml");
    dialogs.choose ({ file });
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (received, juce::Array<juce::File> { file });

    dialog = ZARFileDialogPresenter::show (request, [&] (const juce::Array<juce::File>& files)
                                           { received = files; ++calls; });
    // received still holds a.xml from the first dialog, so finding it empty afterwards proves that
    // cancelling calls the handler with an empty array instead of skipping it.
    dialogs.cancel();
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (received.isEmpty());

    // Its owner gone, a dialog is closed and answers no more.
    dialog = ZARFileDialogPresenter::show (request, [&] (const juce::Array<juce::File>&)
                                           { ++calls; });
    EXPECT_TRUE (dialog->isOpen());
    dialog.reset();
    EXPECT_FALSE (dialogs.hasPending());
    EXPECT_EQ (calls, 2);
}
} // namespace

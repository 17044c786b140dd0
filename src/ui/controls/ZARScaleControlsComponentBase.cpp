/*
 * Builds a scale picker from a root note dropdown, a button that opens a scale type menu, and a
 * padlock. Root and type meet in _updateScaleState, which derives the enabled notes and the button
 * text. Choices made in the controls then go to a virtual hook and out as a message, whereas a
 * change of the bound property just refreshes the display. The padlock mirrors locks held in the
 * session; a click on it is passed on through the hook and message, not stored here.
 */
#include "ui/controls/ZARScaleControlsComponentBase.h"

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "constants/ZARHelpText.h"
#include "constants/ZARNameTables.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "ui/kit/ZARMenuPresenter.h"
#include "ui/kit/dropdown_styles/ZARDD_FlatText.h"

namespace
{
constexpr int textOneStyleId = 15;
constexpr int flatDualSvgStyleId = 10;

void addScaleItem (juce::PopupMenu& menu, int type, int tickedType)
{
    menu.addItem (ZARScaleControlsComponentBase::menuIdForType (type), ZARScaleNames[type], true, type == tickedType);
}

// A submenu of scale types, ticked when the present type is one of them.
void addScaleSubMenu (juce::PopupMenu& menu, const juce::String& name, std::initializer_list<int> types, int tickedType)
{
    juce::PopupMenu sub;
    auto containsTicked = false;

    for (auto type : types)
    {
        addScaleItem (sub, type, tickedType);
        containsTicked = containsTicked || type == tickedType;
    }

    // The tick on the submenu's own entry shows where the present type sits while the submenu is
    // still closed.
    menu.addSubMenu (name, sub, true, nullptr, containsTicked);
}
} // namespace

ZARScaleControlsComponentBase::ZARScaleControlsComponentBase (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , ZARValueTreeControlBase (processorInterface)
    , rootNoteDropdown (processorInterface)
    , scaleTypeButton (processorInterface)
    , scaleLockButton (processorInterface)
{
    // Gives scaleNotes a defined root and type before _updateScaleState reads the type at the end
    // of this constructor.
    scaleNotes.setRootAndScale (0, 0);

    addAndMakeVisible (rootNoteDropdown);
    auto flat = std::make_unique<ZARDD_FlatText>();
    flat->justification = juce::Justification::centred;
    flat->showSideButtons = false;
    flat->shadowEnabled = false;
    // No divider beside a hidden step button, and no caret across the centred letter.
    flat->drawDividers = false;
    flat->drawDownArrow = false;
    flat->font = ZARFonts::uiFont40();
    flat->textColour = 0xffe4e4eb;
    flat->buttonOffColour = 0xffa6aec0;
    rootNoteDropdown.setStyle (std::move (flat));

    auto& rootBox = rootNoteDropdown.getComboBox();
    rootBox.dimsTextOnHover = true;
    rootBox.opensMenuOnRightClick = false;
    rootNoteDropdown.applyStyle();
    rootBox.setJustificationType (juce::Justification::centred);

    // Empty names are left out, so a shorter name table cannot give an item without text.
    for (int m = 0; m < 12; ++m)
        if (const auto name = ZARNoteNames::sharps[m]; name.isNotEmpty())
            rootBox.addItem (name, m + 1);

    rootBox.onChange = [this]
    {
        // Runs first, so that the hook and the receivers of the message find scaleNotes already on
        // the new root.
        _updateScaleState();
        rootNoteChanged();
        post ("SCALE_CHANGED");
    };

    scaleTypeButton.setStyle (textOneStyleId);
    scaleTypeButton.getStyle().font = ZARFonts::uiFont12();
    scaleTypeButton.getStyle().offColour = 0xffe4e4eb;
    scaleTypeButton.getStyle().offOverColour = 0xffa6aec0;
    // The button just opens a menu, so a click must not leave it switched on.
    scaleTypeButton.setClickingTogglesState (false);
    scaleTypeButton.onClick = [this]
    { _showScaleTypeMenu(); };
    addAndMakeVisible (scaleTypeButton);

    // Off shows the open padlock, on (locked) the closed one.
    scaleLockButton.setStyle (flatDualSvgStyleId);
    auto& lockStyle = scaleLockButton.getStyle();
    lockStyle.offColour = 0xffa6aec0;
    lockStyle.offOverColour = 0xffe4e4eb;
    lockStyle.onColour = 0xffa6aec0;
    lockStyle.onOverColour = 0xffe4e4eb;
    setIconAsset (lockStyle.firstIcon, ZARBinaryAssets::padlockOpen());
    setIconAsset (lockStyle.secondIcon, ZARBinaryAssets::padlockClosed());
    scaleLockButton.onClick = [this]
    {
        // The toggle state after the click is taken as the wanted lock state.
        const auto locked = scaleLockButton.getToggleState();
        scaleLockChanged (locked);
        post ("SCALE_LOCK_CHANGED", locked);
    };
    addAndMakeVisible (scaleLockButton);

    rootBox.setTooltip (ZARHelpText::scalePickerRootNote);
    scaleTypeButton.setTooltip (ZARHelpText::scalePickerScaleType);
    scaleLockButton.setTooltip (ZARHelpText::scalePickerScaleLock);

    _updateScaleState();
}

ZARScaleControlsComponentBase::~ZARScaleControlsComponentBase() = default;

// Empty hooks for derived classes, each called just before the matching message is posted.
// scaleTypeChanged runs for a menu choice but not for a change of the bound property, so an
// override that writes the property does not trigger itself.
void ZARScaleControlsComponentBase::scaleTypeChanged (int) {}
void ZARScaleControlsComponentBase::rootNoteChanged() {}
void ZARScaleControlsComponentBase::scaleLockChanged (bool) {}

// An override that returns true drops Chromatic, Pentatonic and Blues from the menu. Those types
// stay valid when they arrive through the bound property.
bool ZARScaleControlsComponentBase::hidesExtendedScales()
{
    return false;
}

// The first matching rule wins and the rest are not tried, so at most one of the words is
// shortened: "Harmonic Minor" becomes "Harm. Minor", and "Hungarian Dominant" would become
// "Hungarian Dom." because Dominant is tested before Hungarian. The match is case-sensitive.
juce::String ZARScaleControlsComponentBase::abbreviateScaleName (const juce::String& name)
{
    static const std::pair<const char*, const char*> rules[] = {
        { "Harmonic", "Harm." },
        { "Pentatonic", "Penta." },
        { "Dominant", "Dom." },
        { "Hungarian", "Hung." },
    };

    for (const auto& [word, abbreviation] : rules)
        if (name.contains (word))
            return name.replace (word, abbreviation);

    return name;
}

ZARScaleControlsComponentBase::Pattern ZARScaleControlsComponentBase::getScalePattern (int scaleType)
{
    // Chromatic enables all twelve, an unknown type none.
    return ZARScaleNotes::getScalePattern (scaleType);
}

void ZARScaleControlsComponentBase::attachRootNoteToParameter (int parameterIndex)
{
    rootNoteDropdown.getComboBox().attachToParameter (parameterIndex);
    // The root parameter is one of the places a lock is looked up, so the padlock is read again
    // once it is known.
    _updateLockState();
}

void ZARScaleControlsComponentBase::handlePropertyChanged (const juce::Identifier&)
{
    // A void value converts to 0 and so selects type 0; a number outside the known types moves to
    // the nearest end. The type is set here without hook or message, since the change came from
    // the property.
    scaleNotes.scaleType = juce::jlimit (chromaticType, lastScaleType, (int) getPropertyValue());
    _updateScaleState();
}

void ZARScaleControlsComponentBase::_updateScaleState()
{
    const auto selectedId = rootNoteDropdown.getComboBox().getSelectedId();
    // Item IDs are the note number plus 1, because JUCE keeps 0 for "nothing selected". No
    // selection (0) and the first note (1) both give root 0; ID 8 gives root 7.
    const auto root = selectedId < 2 ? 0 : selectedId - 1;
    const auto pattern = getScalePattern (scaleNotes.scaleType);

    // setRoot turns the stored pattern to the new root; the pattern below is then laid on it.
    scaleNotes.setRoot (root);
    scaleNotes.setEnabledNotes (pattern);

    const auto text = abbreviateScaleName (scaleText());
    if (text != scaleTypeButton.getButtonText())
    {
        scaleTypeButton.setButtonText (text);
        scaleTypeButton.repaint();
    }
}

// Gives the full name, before abbreviation. A trailing "*" marks enabled notes that differ from
// the type's own pattern. Chromatic has its own branch after the name table, and a type found in
// neither place reads "Custom".
juce::String ZARScaleControlsComponentBase::scaleText() const
{
    const auto type = (int) scaleNotes.scaleType;

    if (juce::isPositiveAndBelow (type, ZARScaleNames.size()))
        return ZARScaleNames[type] + (scaleNotes.enabledNotes != ZARScaleNotes::getScalePattern (type) ? "*" : "");

    if (type == chromaticType)
        return juce::String ("Chromatic") + (scaleNotes.enabledNotes != ZARScaleNotes::getScalePattern (chromaticType) ? "*" : "");

    return "Custom";
}

// The padlock closes if one of three things is locked: the picker's own property under its first
// tree ID, the property the root dropdown is bound to, or the parameter it is attached to. Later
// places are asked just while no lock has been found. Without a session it shows open.
void ZARScaleControlsComponentBase::_updateLockState()
{
    auto* services = ZARComponent::getProcessorInterface();
    auto* session = services != nullptr ? services->getSessionInfo() : nullptr;
    auto locked = false;

    if (session != nullptr)
    {
        const auto& ownIds = getTreeIds();
        if (getBoundProperty().isValid() && ! ownIds.isEmpty())
            locked = session->isPropertyLocked (ownIds.getFirst(), getBoundProperty());

        auto& rootBox = rootNoteDropdown.getComboBox();
        if (! locked && rootBox.isPropertyBound())
            locked = session->isPropertyLocked (rootBox.getBoundTreeId(), rootBox.getBoundProperty());

        // An index outside the table names no parameter: the empty ID is never locked.
        if (! locked && rootBox.isAttached())
            locked = session->isParameterLocked (ZARVeloxenParameterIDs[rootBox.getParameterIndex()]);
    }

    // Without notification, so that showing a lock is not mistaken for a click that changes one.
    scaleLockButton.setToggleState (locked, juce::dontSendNotification);
}

// The menu is grouped by hand: with nothing hidden, types 0 to 18 appear once each, besides
// Chromatic. A type added to the name table must be placed in a group here as well, or the menu
// cannot reach it.
void ZARScaleControlsComponentBase::_showScaleTypeMenu()
{
    const auto t = (int) scaleNotes.scaleType;
    const auto hidesExtended = hidesExtendedScales();

    juce::PopupMenu menu;
    if (! hidesExtended)
        menu.addItem (menuIdForType (chromaticType), "Chromatic", true, t == chromaticType);

    addScaleItem (menu, 0, t);
    addScaleItem (menu, 1, t);
    addScaleSubMenu (menu, "Modes", { 4, 5, 6, 7, 8 }, t);
    addScaleSubMenu (menu, "Harmonic", { 2, 3, 17, 13 }, t);

    if (! hidesExtended)
    {
        addScaleSubMenu (menu, "Pentatonic", { 9, 10, 16 }, t);
        addScaleSubMenu (menu, "Blues", { 15, 14 }, t);
    }

    addScaleSubMenu (menu, "Dominant", { 11, 12, 18 }, t);

    // The menu answers after this method has returned, and the picker may be gone by then, so the
    // callback holds a SafePointer instead of `this`.
    juce::Component::SafePointer<ZARScaleControlsComponentBase> self (this);
    const auto options = juce::PopupMenu::Options().withTargetComponent (&scaleTypeButton).withDeletionCheck (*this);

    ZARMenuPresenter::show (menu, options, [self] (int result)
                            {
                                if (self == nullptr)
                                    return;

                                // 0 means the menu was dismissed, and the scale stays as it was.
                                if (result > 0)
                                {
                                    // Turns the menu ID back into a type by taking off 2: ID 2 is
                                    // type 0 and ID 6 is type 4. The upper limit keeps a larger ID
                                    // at the last type.
                                    const auto type = juce::jmin (result - 2, lastScaleType);
                                    self->scaleNotes.scaleType = type;
                                    self->_updateScaleState();
                                    self->scaleTypeChanged (type);
                                    self->post ("SCALE_CHANGED");
                                }

                                // Whatever the result: the button was left pressed while the menu was open.
                                if (self != nullptr)
                                    self->scaleTypeButton.setState (juce::Button::buttonNormal); });
}

// Without processor services or a message manager the message is silently dropped. SCALE_CHANGED
// is posted without a value of its own, so a receiver learns that the scale changed but not to
// what; SCALE_LOCK_CHANGED carries the new lock state.
void ZARScaleControlsComponentBase::post (const juce::String& messageId, const juce::var& firstValue)
{
    auto* services = ZARComponent::getProcessorInterface();
    if (auto* bus = services != nullptr ? services->getMessageManager() : nullptr)
        bus->postMessage (messageId, firstValue);
}

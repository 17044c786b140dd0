#pragma once

#include "engine/ZARScaleNotesForDisplay.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARDropdown.h"
#include "ui/controls/ZARValueTreeControlBase.h"
#include "ui/kit/ZARComponent.h"

#include <array>
#include <memory>

// The scale picker: a root-note dropdown, a scale-type button with the menu of scales and a lock
// button. It derives the enabled pitch classes and the shown scale name from the root-note binding and
// its own scale-type binding, posts "SCALE_CHANGED" and "SCALE_LOCK_CHANGED", and leaves what a change
// does to the subclass, which also lays the three widgets out. Message thread only.
class ZARScaleControlsComponentBase : public ZARComponent,
                                      public ZARValueTreeControlBase
{
public:
    using Pattern = std::array<bool, 12>;

    static constexpr int chromaticType = -1;
    static constexpr int lastScaleType = 18;

    explicit ZARScaleControlsComponentBase (ZARProcessorInterface* processorInterface);
    ~ZARScaleControlsComponentBase() override;

    void resized() override = 0;

    // A chosen scale type: the subclass writes it to its binding, which comes back here.
    virtual void scaleTypeChanged (int scaleType);
    virtual void rootNoteChanged();
    virtual void scaleLockChanged (bool locked);
    // Leaves Chromatic, the pentatonic and the blues scales out of the menu.
    virtual bool hidesExtendedScales();
    virtual juce::String abbreviateScaleName (const juce::String& name);
    // Semitones above the root that the scale type enables.
    virtual Pattern getScalePattern (int scaleType);

    void attachRootNoteToParameter (int parameterIndex);

    // The lock button shows whether either binding is locked in the session; call after binding.
    void _updateLockState();
    // Derives the scale record and the type button's text from the bindings.
    void _updateScaleState();
    void _showScaleTypeMenu();

    void handlePropertyChanged (const juce::Identifier& changedProperty) override;

    // The type's menu item id; Chromatic is 1, the table's types follow.
    static int menuIdForType (int scaleType) { return scaleType + 2; }

    ZARDropdown rootNoteDropdown;
    ZARButton scaleTypeButton;
    ZARButton scaleLockButton;
    ZARScaleNotes scaleNotes;

private:
    juce::String scaleText() const;
    void post (const juce::String& messageId, const juce::var& firstValue = {});

    JUCE_DECLARE_NON_COPYABLE (ZARScaleControlsComponentBase)
};

/*
 * Drives the flanger view from outside and reads back what it shows, does and writes. One fixture
 * binds a view to node 3 of a set of test services; the other opens the whole editor on its own
 * processor. Tests change one side (a control, a node property, a parameter or a posted message)
 * and check the others, with an event log for gestures and state-change brackets and pixel probes
 * for what is painted. Mouse input is built by hand and passed straight to a component's handlers.
 * Tree writes and synchronous notifications are checked at once, while parameter changes from the
 * host side need the message loop or an explicit update before the enable rules follow.
 */
#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "constants/ZARNameTables.h"
#include "constants/ZARHelpText.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "state/ZARModulationManager.h"
#include "state/ZARSubPresetActions.h"
#include "support/MessageLoop.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARDropdown.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARThreeStateButton.h"
#include "ui/controls/ZARValueReadoutSlider.h"
#include "ui/controls/modulation/ZARModulationContainer.h"
#include "ui/controls/modulation/ZARModulationSlider.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZARCoreEffectLfoPanel.h"
#include "ui/editor/ZAREffectMorphingLFODisplay.h"
#include "ui/editor/ZAREffectPanelBackplate.h"
#include "ui/editor/ZAREffectPanelMiniMeter.h"
#include "ui/editor/ZAREffectPanelPresetBar.h"
#include "ui/kit/ZARLabel.h"
#include "ui/editor/ZARMainView.h"
#include "ui/editor/ZARVeloxenDisplay.h"
#include "ui/editor/ZARVeloxenKeyboard.h"
#include "ui/editor/ZARVeloxenView.h"
#include "ui/kit/ZARDrawingHelpers.h"
#include "ui/kit/ZARGlyphText.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
namespace props = ZARVeloxenNodeProperties;
using Slot = ZARVeloxenParameterSlot;

// The button held during presses and drags. Releases pass empty modifiers instead, since by then
// no button is down.
const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };

// Builds a mouse event in the coordinates of c, which is both the event component and the
// originator, so positions need no conversion. The last argument, whether the mouse was dragged,
// is derived from the two points: equal points make a plain click, different ones a drag.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt, juce::ModifierKeys mods)
{
    // One time serves as both the event time and the press time, so a simulated press has no
    // duration, and the click count is fixed at 1.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now, 1, at != downAt };
}

// Calls the two handlers directly, without hit testing, so a hidden or covered component receives
// the click as well. Whether a disabled control ignores it is left to that control, which the
// scale lock test relies on.
void click (juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (mouseAt (c, centre, centre, left));
    c.mouseUp (mouseAt (c, centre, centre, {}));
}

// Up and to the right: a vertical drag and a horizontal one both move the value up, far enough for a
// stepped mapping to reach its next step.
void drag (juce::Component& c)
{
    // The press point stays the reference for the whole gesture: the moves and the release pass it
    // as their down position, and the offsets are measured from it.
    const auto down = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (mouseAt (c, down, down, left));
    // Four moves at offsets 15, 30, 45 and 60 pixels. The vertical offset is negative because y
    // grows downwards on screen. The release comes at the same point as the last move, so it adds
    // no further travel.
    for (int i = 1; i <= 4; ++i)
        c.mouseDrag (mouseAt (c, down + juce::Point<float> (15.0f * (float) i, -15.0f * (float) i), down, left));
    c.mouseUp (mouseAt (c, down + juce::Point<float> (60.0f, -60.0f), down, {}));
}

// Where a control of its own size lands when given these bounds: a fixed-size knob keeps the centre.
juce::Rectangle<int> placed (juce::Rectangle<int> given, const juce::Component& control)
{
    // For example, bounds { 9, 405, 130, 22 } have their centre at (74, 416). A control of 130 by
    // 22 lands back at (9, 405), while one of 100 by 20 would land at (24, 406).
    return juce::Rectangle<int> (control.getWidth(), control.getHeight()).withCentre (given.getCentre());
}

// Takes the size from the control itself, so a comparison with this rectangle checks the position
// alone. Sizes have to be pinned separately with literal numbers.
juce::Rectangle<int> at (int x, int y, const juce::Component& control)
{
    return { x, y, control.getWidth(), control.getHeight() };
}

// The view bound to the real plug-in's effect node, its state-change brackets and host gestures logged.
class ZARVeloxenViewTest : public ::testing::Test
{
protected:
    // Binding and layout come first and the log is cleared last, so whatever those two steps
    // record is gone before a test starts. Several tests compare the whole log with an exact list
    // and depend on that.
    void SetUp() override
    {
        view.setNodeId (3);
        view.setBounds (0, 0, 746, 431);
        services.log.events.clear();
    }

    // The tree of the node that the view is bound to. Value tree listeners run inside setProperty,
    // so a test can write here and check the controls on the next line.
    juce::ValueTree& state() { return services.effectNodeState(); }
    ZARParameter& parameter (int index) { return services.parameter (index); }
    ZARCoreEffectLfoPanel& lfo() { return view.getLfoPanel(); }

    // The overlay alone, on a clear image.
    juce::Image overlay()
    {
        // The last argument clears the image to transparent, so any pixel with alpha afterwards
        // was put there by the overlay.
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        // Calling the method directly leaves the children out, so neither the selector's own text
        // nor a knob can be mistaken for overlay text.
        view.paintOverChildren (g);
        return image;
    }

    // Light text, told apart from the dark veil.
    static bool anyText (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Both conditions are needed. The alpha limit (0x40 of 255) drops the faint edges of
        // smoothed glyphs, and the brightness limit drops the veil, which is opaque enough to pass
        // the first test but dark.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0x40 && image.getPixelAt (x, y).getBrightness() > 0.5f)
                    return true;
        return false;
    }

    // The most opaque pixel of an area: the colour a glyph's inside is drawn in.
    static juce::Colour solidest (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Starts from fully transparent, which is also the result for an area with nothing drawn
        // in it. The comparison is strict, so among equally opaque pixels the first one found, row
        // by row from the top, is kept.
        juce::Colour best (0u);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    }

    // The selector's place below the label's descenders.
    static juce::Rectangle<int> voicingArea() { return ZARVeloxenView::getVoicingSelectorBounds().withTrimmedTop (3); }
    // Renders a new overlay on each call, so the answer reflects the rules as they stand at that
    // moment and not an earlier picture.
    bool voicingOffShown() { return anyText (overlay(), voicingArea()); }

    // Declared before the view because the view is constructed with a pointer to it: members are
    // built in this order and destroyed in reverse, so the services outlive the view.
    ControlTestServices services;
    ZARVeloxenView view { &services };
};
} // namespace

TEST_F (ZARVeloxenViewTest, BindsTheEffectNodeAndNamesItsSubPresetFolder)
{
    EXPECT_EQ (view.getNode(), services.getAudioGraphManager()->getProcessorNode (3));
    EXPECT_EQ (view.getSubPresetFolderName(), "Veloxen");
    EXPECT_EQ (view.getLfoPanel().getLfoDisplay().getNodeId(), 3);
    // With this flag set, a change of mapping converts the plain value instead of keeping the
    // knob's position. The conversion test further down shows the effect: 440 Hz becomes note 69.
    EXPECT_TRUE (parameter (Slot::frequencySlot).convertOnMappingChange.load());
    EXPECT_TRUE (parameter (Slot::modRateSlot).convertOnMappingChange.load());
    EXPECT_FALSE (parameter (Slot::modShapeSlot).convertOnMappingChange.load()) << "only Tune and Sync convert";
}

TEST_F (ZARVeloxenViewTest, ChildrenHaveTheirKindsStylesAndTooltips)
{
    struct KnobRow
    {
        ZARKnobContainer& knob;
        int type;
        juce::String tooltip;
    };
    // The second column is the knob type, which also decides the knob's size. The frequency and
    // pitch knobs share type 0, and that lets them occupy the same rectangle in the layout.
    const KnobRow knobs[] = {
        { view.getFrequencyKnob(), 0, ZARHelpText::flangerFrequency },
        { view.getPitchKnob(), 0, ZARHelpText::flangerPitch },
        { view.getSpanKnob(), 3, ZARHelpText::flangerSpan },
        { view.getFeedbackKnob(), 3, ZARHelpText::flangerFeedback },
        { view.getStereoKnob(), 5, ZARHelpText::flangerStereo },
        { view.getDampingKnob(), 5, ZARHelpText::flangerDamping },
        { view.getNoteRateKnob(), 4, ZARHelpText::flangerNoteRate },
        { lfo().getDepthKnob(), 3, buildModulationDepthTooltip ("Frequency and Pitch controls") },
    };
    for (const auto& row : knobs)
    {
        // The first line of the tooltip names the failing row, which saves a separate name column
        // in the table.
        SCOPED_TRACE (row.tooltip.upToFirstOccurrenceOf ("\n", false, false));
        EXPECT_EQ (row.knob.getKnobType(), row.type);
        EXPECT_EQ (row.knob.getKnob().getTooltip(), row.tooltip);
    }

    // The sizes the knob types give, which the layout below is computed from.
    EXPECT_EQ (view.getFrequencyKnob().getBounds().getWidth(), 144);
    EXPECT_EQ (view.getFrequencyKnob().getBounds().getHeight(), 108);
    EXPECT_EQ (view.getSpanKnob().getBounds().getWidth(), 110);
    EXPECT_EQ (view.getSpanKnob().getBounds().getHeight(), 89);
    EXPECT_EQ (view.getNoteRateKnob().getBounds().getWidth(), 88);
    EXPECT_EQ (view.getStereoKnob().getBounds().getHeight(), 66);

    auto& voices = view.getVoicesReadout();
    EXPECT_EQ (voices.getSlider().getTooltip(), ZARHelpText::flangerVoices);
    // The readout's range is whole numbers from 1 to 8. The enable rules tested later turn on its
    // lower end: at 1 the stereo and span knobs are disabled, from 2 on they are enabled.
    EXPECT_EQ (voices.getSlider().getMinimum(), 1.0);
    EXPECT_EQ (voices.getSlider().getMaximum(), 8.0);
    EXPECT_EQ (voices.getSlider().getInterval(), 1.0);
    EXPECT_EQ (voices.getReadoutLookAndFeel().font.getHeight(), ZARFonts::uiFont40().getHeight());
    EXPECT_EQ (voices.getEditLabel().getFont().getHeight(), ZARFonts::uiFont40().getHeight());

    auto& voicing = view.getVoicingSelector().getComboBox();
    EXPECT_EQ (voicing.getTooltip(), ZARHelpText::flangerVoicing);
    // This selector stores item ids in its property, whereas the style selector below stores the
    // index. Mixing them up would shift choices: id 2 is the last entry of the voicing menu, not
    // the second or third.
    EXPECT_TRUE (voicing.usesItemIds);
    EXPECT_TRUE (voicing.dimsTextOnHover);
    EXPECT_EQ (voicing.getNumItems(), 12);
    // A sample of eight of the twelve entries, looked up by id through indexOfItemId, because the
    // ids do not follow the order of the menu. These ids are what the node's voicing property
    // holds, so changing one would change the meaning of a stored value.
    const std::pair<int, const char*> voicings[] = { { 1, "Off" }, { 3, "Roots" }, { 6, "Power" }, { 7, "Triad" }, { 9, "Sus4" }, { 10, "6th" }, { 12, "Add9" }, { 2, "Penta." } };
    for (const auto& [id, text] : voicings)
        EXPECT_EQ (voicing.getItemText (voicing.indexOfItemId (id)), text) << id;

    auto& style = view.getStyleSelector().getComboBox();
    EXPECT_EQ (style.getTooltip(), ZARHelpText::flangerStyle);
    EXPECT_FALSE (style.usesItemIds);
    EXPECT_TRUE (style.wrapsChoiceInStateChange);
    EXPECT_TRUE (style.dimsTextOnHover);
    EXPECT_EQ (view.getStyleSelector().getStyle().font.getHeight(), ZARFonts::uiFont10().getHeight());
    EXPECT_EQ (style.getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (style.getItemText (i), ZARFlangerStyleNames[i]);

    auto& scale = view.getScaleControls();
    // The scale controls keep a pointer back to the view that holds them.
    EXPECT_EQ (scale.owner, &view);
    EXPECT_EQ (scale.rootNoteDropdown.getComboBox().getTooltip(), ZARHelpText::flangerRootNote);
    EXPECT_EQ (scale.scaleTypeButton.getTooltip(), ZARHelpText::flangerScaleType);
    EXPECT_EQ (scale.scaleLockButton.getTooltip(), ZARHelpText::flangerScaleLock);

    auto& tune = view.getTuneButton();
    EXPECT_EQ (tune.getStyleId(), 0);
    EXPECT_EQ (tune.getButtonText(), "Tune");
    EXPECT_EQ (tune.getTooltip(), ZARHelpText::flangerFrequencyTune);
    EXPECT_EQ (tune.getStyle().shadow->getShadowType(), 19);

    auto& scaleMode = view.getScaleModeButton();
    EXPECT_EQ (scaleMode.getStyleId(), 5);
    EXPECT_EQ (scaleMode.getStyle().firstIcon.svgData, ZARBinaryAssets::scaleMode().data);
    // Half of pi is a quarter turn, applied to the icon while the button is on. On means that
    // scale mode is bypassed, since the button is bound to the bypass property.
    EXPECT_FLOAT_EQ (scaleMode.iconRotationOn, juce::MathConstants<float>::halfPi);
    EXPECT_EQ (scaleMode.getStyle().offColour, 0xff8d7affu);
    EXPECT_EQ (scaleMode.getStyle().onOverColour, 0xffa6aec0u);
    // This flag, and the matching one on the style selector, puts a begin and an end of a state
    // change around the write. The tests that compare the event log check the resulting order.
    EXPECT_TRUE (scaleMode.wrapsClickInStateChange);
    EXPECT_EQ (scaleMode.getTooltip(), ZARHelpText::flangerScaleMode);
}

// The view's two selectors and the root note show only their centred text: no step buttons, no dividers
// beside them, no caret across the text, no shadow around a pill that is never painted.
TEST_F (ZARVeloxenViewTest, TheSelectorsAndTheRootNoteShowOnlyTheirCentredText)
{
    auto& scale = view.getScaleControls();
    // Pointers let the loop cover three dropdowns with different owners: two belong to the view
    // and the root note belongs to the scale controls.
    for (auto* dropdown : { &view.getVoicingSelector(), &view.getStyleSelector(), &scale.rootNoteDropdown })
    {
        SCOPED_TRACE (dropdown->getComboBox().getTooltip().upToFirstOccurrenceOf ("\n", false, false));
        const auto& style = dropdown->getStyle();
        EXPECT_EQ (style.justification, juce::Justification::centred);
        EXPECT_FALSE (style.showSideButtons);
        EXPECT_FALSE (style.drawDividers);
        EXPECT_FALSE (style.drawDownArrow);
        EXPECT_FALSE (style.shadowEnabled);
        EXPECT_TRUE (dropdown->getComboBox().dimsTextOnHover);
        EXPECT_EQ (dropdown->getComboBox().getBounds(), dropdown->getLocalBounds()) << "the text gets the whole width";

        // The style itself draws nothing: what shows is the label's text.
        juce::Image image (juce::Image::ARGB, dropdown->getWidth(), dropdown->getHeight(), true);
        // Only the dropdown's own paint method runs here, not its children, so the image must stay
        // wholly transparent even though the label has text to show. The first pixel with any
        // alpha ends the test.
        juce::Graphics g (image);
        dropdown->paint (g);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    }
}

// Every choice of the three, as its label sets it at its font, fits the label's box whole.
TEST_F (ZARVeloxenViewTest, EveryItemTextOfTheSelectorsAndTheRootNoteFitsItsTextBox)
{
    auto& scale = view.getScaleControls();
    for (auto* dropdown : { &view.getVoicingSelector(), &view.getStyleSelector(), &scale.rootNoteDropdown })
    {
        auto& box = dropdown->getComboBox();
        SCOPED_TRACE (box.getTooltip().upToFirstOccurrenceOf ("\n", false, false));
        // The label is found by its type among the combo box's children. Its bounds must equal the
        // box's local bounds, so that the label width used below is the full room the text has.
        ZARLabel* label = nullptr;
        for (auto* child : box.getChildren())
            if (auto* found = dynamic_cast<ZARLabel*> (child))
                label = found;
        ASSERT_NE (label, nullptr);
        ASSERT_EQ (label->getBounds(), box.getLocalBounds());

        int items = 0;
        // Passing true makes the iterator descend into submenus, so entries grouped under a
        // heading are measured too.
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
        {
            const auto& item = it.getItem();
            // Separators and headings carry id 0, and an entry that opens a submenu is not a
            // choice itself. Neither kind ever appears as the selected text, so their widths do
            // not matter.
            if (item.itemID == 0 || item.subMenu != nullptr)
                continue;
            ++items;
            juce::TextLayout layout;
            // As the label sets it: the note signs in their own typeface.
            layout.createLayout (layoutGlyphText (item.text, label->getFont(), juce::Colours::white), 10000.0f);
            // The layout above gets a width of 10000 so that no text wraps. One line is therefore
            // expected, and its extent is the true width to compare with the label.
            ASSERT_EQ (layout.getNumLines(), 1) << item.text;
            const auto width = layout.getLine (0).getLineBoundsX().getLength();
            EXPECT_LE (width, (float) label->getWidth()) << item.text << " in " << label->getWidth() << " pixels";
        }
        // Guards against a loop that measured nothing and so passed. Three is the number of
        // entries in the smallest menu, the style selector's.
        EXPECT_GE (items, 3);
    }
}

TEST_F (ZARVeloxenViewTest, ChildrenSitWhereTheLayoutRulesPutThem)
{
    // The expected positions derive from the view's width. At 746 the frequency knob, 144 wide,
    // starts at 373 - 72 = 301.
    const auto w = view.getWidth();
    auto& frequency = view.getFrequencyKnob();
    auto& stereo = view.getStereoKnob();
    auto& damping = view.getDampingKnob();
    auto& span = view.getSpanKnob();
    auto& feedback = view.getFeedbackKnob();

    const auto frequencyBounds = at (w / 2 - frequency.getWidth() / 2, 242, frequency);
    // The side knobs overlap the frequency knob's box by 6 pixels. Stereo, 88 wide, starts at 301
    // - 88 + 6 = 219, and damping starts at 301 + 144 - 6 = 439.
    const auto stereoBounds = at (frequencyBounds.getX() - stereo.getWidth() + 6, 217, stereo);
    const auto dampingBounds = at (frequencyBounds.getRight() - 6, 217, damping);

    struct Row
    {
        const char* name;
        juce::Component& child;
        juce::Rectangle<int> bounds;
    };
    // Bounds are relative to the parent. The root note, scale type and scale lock therefore have
    // small coordinates inside the scale controls, while the others are in view coordinates. Span
    // and feedback are centred under the knobs above them: span starts at 219 + 44 - 55 = 208.
    // Frequency and pitch have equal bounds because one of them is shown at a time.
    const Row rows[] = {
        { "LFO panel", lfo(), { 10, 35, 177, 356 } },
        { "voice display", view.getVoiceDisplay(), { 196, 36, 457, 140 } },
        { "keyboard", view.getKeyboard(), { 196, 175, 457, 19 } },
        { "frequency", frequency, frequencyBounds },
        { "pitch", view.getPitchKnob(), frequencyBounds },
        { "tune", view.getTuneButton(), { frequencyBounds.getX() + frequencyBounds.getWidth() / 2 - 36, 361, 72, 18 } },
        { "stereo", stereo, stereoBounds },
        { "span", span, at (stereoBounds.getX() + stereoBounds.getWidth() / 2 - span.getWidth() / 2, 291, span) },
        { "damping", damping, dampingBounds },
        { "feedback", feedback, at (dampingBounds.getX() + dampingBounds.getWidth() / 2 - feedback.getWidth() / 2, 291, feedback) },
        { "voices", view.getVoicesReadout(), { 654, 48, 81, 42 } },
        { "style", view.getStyleSelector(), { 654, 153, 81, 23 } },
        { "scale controls", view.getScaleControls(), { 560, 227, 112, 88 } },
        { "voicing", view.getVoicingSelector(), { 673, 269, 62, 20 } },
        { "root note", view.getScaleControls().rootNoteDropdown, { 27, 16, 58, 36 } },
        { "scale type", view.getScaleControls().scaleTypeButton, { 0, 58, 112, 16 } },
        { "scale lock", view.getScaleControls().scaleLockButton, { 86, 3, 24, 24 } },
        { "output limiter", view.getOutputLimiterButton(), { 708, 405, 20, 20 } },
        { "scale mode", view.getScaleModeButton(), { 560, 203, 24, 24 } },
        { "note rate", view.getNoteRateKnob(), at (604, 314, view.getNoteRateKnob()) },
        { "input gain", view.getInputGain(), placed ({ 9, 405, 130, 22 }, view.getInputGain()) },
        { "output gain", view.getOutputGain(), placed ({ 569, 405, 130, 22 }, view.getOutputGain()) },
        { "input send mode", view.getInputSendModeButton(), { 148, 405, 20, 20 } },
        { "input meter", view.getInputMeter(), { 174, 406, 29, 20 } },
        { "output meter", view.getOutputMeter(), { 543, 406, 29, 20 } },
        { "backplate", view.getBackplate(), { 0, 0, 746, 431 } },
        { "preset bar", *view.getPresetBar(), { 0, 1, 746, 26 } },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.child.getBounds(), row.bounds) << row.name;

    // With the knob types' sizes: the results the layout table gives for a 746-wide panel.
    EXPECT_EQ (frequency.getBounds(), juce::Rectangle<int> (301, 242, 144, 108));
    // The rows above take the size from each knob, so a changed knob size would move both sides of
    // the comparison together. These literal rectangles catch that case.
    EXPECT_EQ (view.getTuneButton().getBounds(), juce::Rectangle<int> (337, 361, 72, 18));
    EXPECT_EQ (stereo.getBounds(), juce::Rectangle<int> (219, 217, 88, 66));
    EXPECT_EQ (span.getBounds(), juce::Rectangle<int> (208, 291, 110, 89));
    EXPECT_EQ (damping.getBounds(), juce::Rectangle<int> (439, 217, 88, 66));
    EXPECT_EQ (feedback.getBounds(), juce::Rectangle<int> (428, 291, 110, 89));
    EXPECT_EQ (view.getNoteRateKnob().getBounds(), juce::Rectangle<int> (604, 314, 88, 66));
    EXPECT_EQ (view.getDryWet().getBounds(), juce::Rectangle<int> (215, 406, 317, 20));
    EXPECT_EQ (view.getInputGain().getBounds(), juce::Rectangle<int> (9, 405, 130, 22));
}

TEST_F (ZARVeloxenViewTest, EveryParameterRowFollowsItsParameterAndWritesItAsOneGesture)
{
    // Scale mode on, so that the scale-area controls are enabled too.
    state().setProperty (props::scaleModeBypassed, false, nullptr);

    struct Row
    {
        const char* name;
        ZARKnobContainer& control;
        int index;
    };
    // The frequency knob is hidden in this state because scale mode is on, yet its row still
    // works: the drag calls the handlers directly and needs no visible component. The number of
    // voices is missing here because it is not a knob container and has its own test.
    const Row rows[] = {
        { "mod depth", lfo().getDepthKnob(), Slot::modDepthSlot },
        { "rate", lfo().getRateKnob(), Slot::modRateSlot },
        { "shape", lfo().getShapeKnob(), Slot::modShapeSlot },
        { "randomize", lfo().getRandomizeKnob(), Slot::modRandomizeSlot },
        { "offset", lfo().getOffsetKnob(), Slot::modPhaseOffsetSlot },
        { "frequency", view.getFrequencyKnob(), Slot::frequencySlot },
        { "pitch", view.getPitchKnob(), Slot::pitchOffsetSlot },
        { "feedback", view.getFeedbackKnob(), Slot::feedbackSlot },
        { "stereo", view.getStereoKnob(), Slot::widthSlot },
        { "damping", view.getDampingKnob(), Slot::dampingSlot },
        { "note rate", view.getNoteRateKnob(), Slot::noteRateSlot },
        { "span", view.getSpanKnob(), Slot::voiceSpreadSlot },
        { "input gain", view.getInputGain(), Slot::inputGainSlot },
        { "output gain", view.getOutputGain(), Slot::outputGainSlot },
        { "dry/wet", view.getDryWet(), Slot::dryWetSlot },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& p = parameter (row.index);
        auto& knob = row.control.getKnob();
        EXPECT_EQ (row.control.getParameterIndex(), row.index);

        // A quarter of the normalised range leaves room for the upward drag to raise the value. A
        // start at the top would make the later comparison fail.
        p.setValue (0.25f);
        EXPECT_NEAR (knob.getValue(), (double) p.getPlainValue(), 1e-6) << "the parameter shows in the control";

        // Cleared after the direct write, so the counts below cover the drag alone.
        services.log.events.clear();
        drag (knob);
        const auto index = std::to_string (row.index);
        EXPECT_GT (p.getValue(), 0.25f) << "the control writes the parameter";
        // Four moves have to stay within one gesture: a begin for each move would give a count of
        // 4 here, and a host would record that as four separate edits.
        EXPECT_EQ (services.log.count ("begin " + index), 1);
        EXPECT_EQ (services.log.count ("end " + index), 1);
        // Fatal, because front() and back() on an empty list are undefined.
        ASSERT_FALSE (services.log.events.empty());
        EXPECT_EQ (services.log.events.front(), "begin " + index);
        EXPECT_EQ (services.log.events.back(), "end " + index);
    }
}

TEST_F (ZARVeloxenViewTest, TheVoicesReadoutFollowsItsParameterWritesItAndRefreshesTheRules)
{
    auto& readout = view.getVoicesReadout();
    auto& voices = parameter (Slot::numVoicesSlot);
    // The number in the log strings below is this parameter index, 3. It happens to equal the node
    // id used throughout these tests, but the two are unrelated.
    EXPECT_EQ (readout.getParameterIndex(), (int) Slot::numVoicesSlot);

    voices.setPlainValueNotifyingHost (5.0f);
    EXPECT_EQ (readout.getSlider().getValue(), 5.0) << "the parameter shows in the readout";

    services.log.events.clear();
    // A synchronous notification runs the slider's listeners before setValue returns, so the
    // parameter, the log and the enable rules can be checked without running the message loop.
    readout.getSlider().setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (voices.getPlainValue(), 1.0f) << "the readout writes the parameter";
    EXPECT_EQ (services.log.count ("begin 3"), 1);
    EXPECT_EQ (services.log.count ("end 3"), 1);
    EXPECT_FALSE (view.getStereoKnob().isEnabled()) << "one voice has nothing to spread";
    EXPECT_FALSE (view.getSpanKnob().isEnabled());

    readout.getSlider().setValue (3.0, juce::sendNotificationSync);
    EXPECT_TRUE (view.getStereoKnob().isEnabled());
    EXPECT_TRUE (view.getSpanKnob().isEnabled());

    // Host automation and loads reach the readout without a notification; the rules follow all the same.
    voices.setPlainValueNotifyingHost (1.0f);
    // The message loop has to run before the rules are checked, unlike after the direct edits
    // above: a change from the host side reaches them with a delay.
    MessageLoop::runFor (30);
    EXPECT_FALSE (view.getStereoKnob().isEnabled());
    voices.setPlainValueNotifyingHost (4.0f);
    MessageLoop::runFor (30);
    EXPECT_TRUE (view.getSpanKnob().isEnabled());
}

TEST_F (ZARVeloxenViewTest, TheSelectorsFollowTheirBindingsAndWriteIdsOrIndexes)
{
    auto& voicing = view.getVoicingSelector().getComboBox();
    EXPECT_EQ (voicing.getBoundProperty(), props::voicingMode);
    state().setProperty (props::voicingMode, 7, nullptr);
    EXPECT_EQ (voicing.getSelectedId(), 7) << "the property holds the item id";
    voicing.setSelectedId (10, juce::sendNotificationSync);
    // Id 10 is the entry "6th". Its position in the menu is not what gets written, which the next
    // check with id 2 makes plain.
    EXPECT_EQ ((int) state().getProperty (props::voicingMode), 10);
    voicing.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ ((int) state().getProperty (props::voicingMode), 2) << "Penta., last in the menu, is id 2";
    EXPECT_TRUE (services.log.events.empty()) << "no state change for a voicing";

    auto& style = view.getStyleSelector().getComboBox();
    EXPECT_EQ (style.getBoundProperty(), props::flangerMode);
    state().setProperty (props::flangerMode, 2, nullptr);
    EXPECT_EQ (style.getSelectedItemIndex(), 2) << "the property holds the index";
    // The property is 2 before the loop, so selecting 0 and then 1 is a real change both times.
    // Selecting the current index again would write nothing, and the log would lack its middle
    // entry.
    for (const int index : { 0, 1 })
    {
        services.log.events.clear();
        juce::ValueTree::Listener* spy = nullptr;
        struct WriteSpy : juce::ValueTree::Listener
        {
            explicit WriteSpy (ControlEventLog& l)
                : log (l) {}
            void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override
            {
                // Filters by property, so other writes to the same tree during the selection leave
                // no entry in the log.
                if (p == props::flangerMode)
                    log.add ("write");
            }
            ControlEventLog& log;
        } writeSpy (services.log);
        spy = &writeSpy;
        // Attached just before the selection and removed right after it, since the spy is a local
        // of the loop body and must not stay registered once it is destroyed.
        state().addListener (spy);
        style.setSelectedItemIndex (index, juce::sendNotificationSync);
        state().removeListener (spy);
        EXPECT_EQ ((int) state().getProperty (props::flangerMode), index);
        // Comparing the whole list proves the order as well as the counts: a write before the
        // begin or after the end would fail, and so would a second pair of brackets.
        EXPECT_EQ (services.log.events, (std::vector<std::string> { "beginStateChange", "write", "endStateChange" })) << "one state change around the write";
        EXPECT_EQ (view.getKeyboard().colourMode, index) << "the keyboard takes the style's colour";
    }

    auto& root = view.getScaleControls().rootNoteDropdown.getComboBox();
    EXPECT_EQ (root.getParameterIndex(), (int) Slot::rootNoteSlot);
    parameter (Slot::rootNoteSlot).setPlainValueNotifyingHost (4.0f);
    // Item ids start at 1 and note values at 0, so the two differ by one: value 4 shows as id 5,
    // and choosing id 8 below writes value 7.
    EXPECT_EQ (root.getSelectedId(), 5) << "E";
    services.log.events.clear();
    root.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (parameter (Slot::rootNoteSlot).getPlainValue(), 7.0f);
    EXPECT_EQ (services.log.count ("begin 16"), 1);
    EXPECT_EQ (services.log.count ("end 16"), 1);

    auto& scale = view.getScaleControls();
    EXPECT_EQ (scale.getBoundProperty(), props::scaleType);
    EXPECT_EQ (scale.getTreeIds(), juce::Array<int> (3));
    state().setProperty (props::scaleType, 5, nullptr);
    EXPECT_EQ (scale.scaleNotes.scaleType, 5);
    EXPECT_EQ (scale.scaleTypeButton.getButtonText(), "Phrygian");
    // Called directly in place of a choice from the scale menu, so the test covers the path from
    // the chosen type to the node's property and the button's text without opening a menu.
    scale.scaleTypeChanged (9);
    EXPECT_EQ ((int) state().getProperty (props::scaleType), 9) << "a chosen scale is written to the node";
    EXPECT_EQ (scale.scaleTypeButton.getButtonText(), "Penta. Major");
}

TEST_F (ZARVeloxenViewTest, TheScaleLockLocksTheNodesScaleSettingsForLoads)
{
    auto& lock = view.getScaleControls().scaleLockButton;
    auto& session = services.session();
    // The lock covers two kinds of state: the scale type is a property locked by node id and name,
    // while the root note is a parameter locked by its id string. Both have to change together.
    const auto rootId = ZARVeloxenNode::getParameterInfo (Slot::rootNoteSlot).parameterID;
    ASSERT_FALSE (lock.getToggleState());
    click (lock);
    // The click reaches the lock's handlers although the scale area is disabled, so this checks
    // that the button itself ignores it.
    EXPECT_FALSE (session.isPropertyLocked (3, props::scaleType)) << "the scale area is disabled while scale mode is off";

    click (view.getScaleModeButton());
    click (lock);
    EXPECT_TRUE (session.isPropertyLocked (3, props::scaleType));
    EXPECT_TRUE (session.isParameterLocked (rootId));

    // A sub-preset saved with another scale and root leaves the locked ones in place.
    auto& actions = *services.plugin->getPresetManager()->getSubPresetActions();
    state().setProperty (props::scaleType, 4, nullptr);
    parameter (Slot::rootNoteSlot).setPlainValueNotifyingHost (7.0f);
    juce::ValueTree saved;
    // Turns the lock off again. Until the next click on it, the scale settings are changed to type
    // 2 and root 3, saved as a sub-preset, and then put back to type 4 and root 7.
    click (lock);
    state().setProperty (props::scaleType, 2, nullptr);
    parameter (Slot::rootNoteSlot).setPlainValueNotifyingHost (3.0f);
    actions.createSubPresetState (saved, 3, "Other scale");
    state().setProperty (props::scaleType, 4, nullptr);
    parameter (Slot::rootNoteSlot).setPlainValueNotifyingHost (7.0f);
    click (lock);
    // Without a lock in place at this point, the two checks after the load would say nothing about
    // locking, so the test stops here if it is missing.
    ASSERT_TRUE (session.isPropertyLocked (3, props::scaleType));
    // The first call returns the load function for node 3, and the second applies the saved state.
    // That state holds type 2 and root 3, so reading back 4 and 7 shows that the locked values
    // were kept.
    actions.getStandardSubPresetLoadFunction (3) (saved);
    EXPECT_EQ ((int) state().getProperty (props::scaleType), 4);
    EXPECT_EQ (parameter (Slot::rootNoteSlot).getPlainValue(), 7.0f);

    // Shown again from the session when the view binds anew.
    ZARVeloxenView second (&services);
    second.setNodeId (3);
    EXPECT_TRUE (second.getScaleControls().scaleLockButton.getToggleState());

    // One click releases both locks, the property's and the parameter's, and leaves the session as
    // the test found it.
    click (lock);
    EXPECT_FALSE (session.isPropertyLocked (3, props::scaleType));
    EXPECT_FALSE (session.isParameterLocked (rootId));
}

TEST_F (ZARVeloxenViewTest, TheOutputLimiterFollowsItsPropertyAndCyclesIt)
{
    auto& limiter = view.getOutputLimiterButton();
    EXPECT_EQ (limiter.getBoundProperty(), props::outputLimiterMode);
    // The order ends at 0 on purpose: the clicks in the next loop start from there and step
    // through 1 and 2 before wrapping back to 0.
    for (const int mode : { 2, 1, 0 })
    {
        state().setProperty (props::outputLimiterMode, mode, nullptr);
        EXPECT_EQ (limiter.getState(), mode);
    }
    for (const int expected : { 1, 2, 0 })
    {
        click (limiter);
        EXPECT_EQ ((int) state().getProperty (props::outputLimiterMode), expected);
    }
}

TEST_F (ZARVeloxenViewTest, NoModulationWidgetIsShownAndTheReadoutHasNoModulationContainer)
{
    auto& container = view.getVoicesReadout().getModulationContainer();
    EXPECT_EQ (container.getParentComponent(), nullptr) << "the number of voices is not modulatable";

    // The lambda calls itself through the std::function it is stored in, captured by reference, so
    // that variable has to exist for the whole walk. The walk goes depth first, starting with the
    // view itself.
    std::function<void (juce::Component&)> visit = [&visit] (juce::Component& c)
    {
        const auto isModulationWidget = dynamic_cast<ZARModulationSlider*> (&c) != nullptr || dynamic_cast<ZARModulationContainer*> (&c) != nullptr;
        // Looks at the component's own visibility flag. A modulation widget may exist in the tree
        // as long as it is hidden, but one marked visible under a hidden parent would still fail.
        EXPECT_FALSE (isModulationWidget && c.isVisible()) << c.getName();
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (view);
}

// The voices are not modulatable, so the product never binds the readout's container; bound, a modulator
// dropped on the readout opens the matrix on it.
TEST_F (ZARVeloxenViewTest, AModulatorDroppedOnTheVoicesReadoutOpensTheMatrixOnIt)
{
    // Counts the deliveries of one message. The listener is registered for it with the message
    // manager and also lists it as one it listens to.
    struct MatrixOpenings : ZARMessageListener
    {
        explicit MatrixOpenings (ZARProcessorInterface* processorInterface)
            : ZARMessageListener (processorInterface)
        {
            processorInterface->getMessageManager()->addListener ("OPEN_MOD_MATRIX", this);
            addListenedMessage ("OPEN_MOD_MATRIX");
        }
        void messageReceived (const ZARMessage*) override { ++count; }
        int count = 0;
    } openings (&services);

    auto& container = view.getVoicesReadout().getModulationContainer();
    container.setParameter (Slot::frequencySlot);
    juce::var description;
    // Appending turns the empty value into an array, here with two entries: a text and the number
    // 0. This stands in for what a real drag from a modulation source would carry.
    description.append ("modulation source");
    description.append (0);
    container.itemDropped ({ description, nullptr, {} });
    // Unbinds the container before the checks. The matrix must still point to the frequency
    // parameter, so the drop has to have passed the parameter on while the container was bound.
    container.setParameter (-1);

    EXPECT_EQ (openings.count, 1);
    EXPECT_EQ (services.getModulationManager()->getMatrixState().getSelectedParameter(), (int) Slot::frequencySlot);
}

// The typed number takes the readout's place on the plate: no pill and no shadow around it.
TEST_F (ZARVeloxenViewTest, TheVoicesAreTypedOverThePlateWithoutAPill)
{
    auto& readout = view.getVoicesReadout();
    click (readout);
    // An open text editor is the precondition of the pixel check: without one, the snapshot would
    // show the plain readout, and empty margins would prove nothing about the typed state.
    ASSERT_NE (readout.getEditLabel().getCurrentTextEditor(), nullptr);

    // The snapshot includes the children, so the open editor is part of it. At a width of 81 the
    // two strips of 16 pixels leave 49 columns in the middle for the digit.
    const auto image = readout.createComponentSnapshot (readout.getLocalBounds(), true, 1.0f);
    // Beside the centred digit: where the pill and its shadow would be, nothing is drawn.
    for (const auto& side : { juce::Rectangle<int> (0, 0, 16, readout.getHeight()), juce::Rectangle<int> (readout.getWidth() - 16, 0, 16, readout.getHeight()) })
        for (int y = side.getY(); y < side.getBottom(); ++y)
            for (int x = side.getX(); x < side.getRight(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    // Passing true discards the editor's contents, so closing it does not write a value.
    readout.getEditLabel().hideEditor (true);
}

TEST_F (ZARVeloxenViewTest, EveryPropertyRowFollowsItsPropertyAndWritesIt)
{
    struct Row
    {
        const char* name;
        ZARButton& control;
        juce::Identifier property;
    };
    const Row rows[] = {
        { "mod bypass", lfo().getBypassButton(), props::modBypass },
        { "sync", lfo().getSyncButton(), props::modRateCurrentMapping },
        { "snap", lfo().getSnapButton(), props::modShapeCurrentMapping },
        { "stereo randomize", lfo().getStereoRandomizeButton(), props::stereoRandomizeActive },
        { "tune", view.getTuneButton(), props::frequencyCurrentMapping },
        { "input send mode", view.getInputSendModeButton(), props::inputSendMode },
        { "scale mode", view.getScaleModeButton(), props::scaleModeBypassed },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.control.getTreeIds(), juce::Array<int> (3));
        EXPECT_EQ (row.control.getBoundProperty(), row.property);

        // Sets true and then false, so at least one of the writes is a change whatever the
        // starting value was. The property is left at false for the clicks that follow.
        for (const bool value : { true, false })
        {
            state().setProperty (row.property, value, nullptr);
            EXPECT_EQ (row.control.getToggleState(), value) << "the property shows in the control";
        }

        // Two clicks are checked against the starting value: the first must invert it and the
        // second restore it. A control that merely set a fixed value would fail one of them.
        const auto before = (bool) state().getProperty (row.property);
        click (row.control);
        EXPECT_EQ ((bool) state().getProperty (row.property), ! before) << "the control writes the property";
        click (row.control);
        EXPECT_EQ ((bool) state().getProperty (row.property), before);
    }
}

TEST_F (ZARVeloxenViewTest, TheScaleModeSwitchWritesInsideOneStateChangeAndSwapsTheKnobs)
{
    // The button's sense is inverted: it is bound to the bypass property, so toggled on means that
    // scale mode is off.
    ASSERT_TRUE (view.getScaleModeButton().getToggleState()) << "a fresh instance has scale mode off";
    EXPECT_TRUE (view.getFrequencyKnob().isVisible());
    EXPECT_FALSE (view.getPitchKnob().isVisible());

    click (view.getScaleModeButton());
    // An exact comparison with the log, so the click must produce one pair of brackets and no
    // parameter gesture.
    EXPECT_EQ (services.log.events, (std::vector<std::string> { "beginStateChange", "endStateChange" }));
    EXPECT_FALSE ((bool) state().getProperty (props::scaleModeBypassed));
    EXPECT_FALSE (view.getFrequencyKnob().isVisible());
    EXPECT_FALSE (view.getTuneButton().isVisible());
    EXPECT_TRUE (view.getPitchKnob().isVisible());
    EXPECT_TRUE (view.getNoteRateKnob().isEnabled());
    EXPECT_TRUE (view.getKeyboard().showScaleHighlights);
}

TEST_F (ZARVeloxenViewTest, EnableAndVisibilityRulesFollowScaleModeScaleTypeAndVoices)
{
    // Runs through all 24 combinations of two switch positions, four scale types and three voice
    // counts. This shows that the rules are independent: the voice count, for instance, never
    // affects the voicing selector.
    for (const bool bypassed : { true, false })
        for (const int scaleType : { -1, 0, 9, 25 })
            for (const int voices : { 1, 2, 8 })
            {
                SCOPED_TRACE (juce::String ("bypassed ") + (bypassed ? "yes" : "no") + ", scale " + juce::String (scaleType) + ", voices " + juce::String (voices));
                state().setProperty (props::scaleModeBypassed, bypassed, nullptr);
                state().setProperty (props::scaleType, scaleType, nullptr);
                parameter (Slot::numVoicesSlot).setPlainValueNotifyingHost ((float) voices);
                // The voice count was set from the host side, which would otherwise reach the
                // rules only after the message loop has run. Calling the update directly keeps the
                // 24 rounds free of waiting.
                view.updateControlStates();

                EXPECT_EQ (view.getFrequencyKnob().isVisible(), bypassed);
                EXPECT_EQ (view.getTuneButton().isVisible(), bypassed);
                EXPECT_EQ (view.getPitchKnob().isVisible(), ! bypassed);
                EXPECT_EQ (view.getNoteRateKnob().isEnabled(), ! bypassed);
                EXPECT_EQ (view.getScaleControls().isEnabled(), ! bypassed);
                // A component counts as disabled when its parent is, so disabling the scale
                // controls as a whole is enough to disable the dropdown and the button inside
                // them.
                EXPECT_EQ (view.getScaleControls().rootNoteDropdown.isEnabled(), ! bypassed);
                EXPECT_EQ (view.getScaleControls().scaleTypeButton.isEnabled(), ! bypassed);
                EXPECT_EQ (view.getVoicingSelector().isVisible(), scaleType >= 0) << "the chromatic scale hides the voicing choice";
                EXPECT_EQ (voicingOffShown(), scaleType < 0) << "and names it off";
                EXPECT_EQ (view.getStereoKnob().isEnabled(), voices >= 2);
                EXPECT_EQ (view.getSpanKnob().isEnabled(), voices >= 2);
            }
}

TEST_F (ZARVeloxenViewTest, ALoadThatSwitchesScaleModeOrTheScaleTypeIsFollowedWithoutAClick)
{
    // A fresh instance is chromatic with the selector hidden, so the test first moves to a real
    // scale. Otherwise the hidden state checked after the next write could be the starting state.
    state().setProperty (props::scaleType, 3, nullptr);
    EXPECT_TRUE (view.getVoicingSelector().isVisible());
    state().setProperty (props::scaleType, -1, nullptr);
    EXPECT_FALSE (view.getVoicingSelector().isVisible());

    state().setProperty (props::scaleModeBypassed, false, nullptr);
    EXPECT_TRUE (view.getPitchKnob().isVisible());
    EXPECT_FALSE (view.getFrequencyKnob().isVisible());
    state().setProperty (props::scaleModeBypassed, true, nullptr);
    EXPECT_FALSE (view.getPitchKnob().isVisible());
    EXPECT_TRUE (view.getFrequencyKnob().isVisible());
}

TEST_F (ZARVeloxenViewTest, TheOverlayNamesTheVoicingChoiceAndDimsTheScaleAreaWhileScaleModeIsOff)
{
    const auto voicing = ZARVeloxenView::getVoicingSelectorBounds();
    // The label occupies the 12 pixels directly above the selector. With the selector at (673,
    // 269) and 62 wide, that is the strip from y 257 to 269.
    const juce::Rectangle<int> label (voicing.getX(), voicing.getY() - 12, voicing.getWidth(), 12);
    // Three points spread over the veil, near its lower left, its upper right and its middle,
    // placed where no overlay text is drawn over it.
    const juce::Point<int> inVeil[] = { { 565, 385 }, { 730, 232 }, { 700, 300 } };
    const juce::Colour labelColour (ZARVeloxenView::voicingLabelColour);

    // Chromatic, scale mode off (a fresh instance): "Off" in the selector's place and the scale area veiled.
    auto image = overlay();
    EXPECT_TRUE (anyText (image, voicingArea()));
    EXPECT_TRUE (anyText (image, label));
    for (auto p : inVeil)
        EXPECT_TRUE (coloursClose (image.getPixelAt (p.x, p.y), juce::Colour (ZARVeloxenView::scaleVeilColour))) << p.toString();
    EXPECT_EQ (image.getPixelAt (735, 389).getAlpha(), 0) << "the bottom corners are rounded";
    EXPECT_EQ (image.getPixelAt (565, 225).getAlpha(), 0) << "nothing above the scale area";

    // Scale mode on: no veil; "Off" and the label dimmed.
    click (view.getScaleModeButton());
    // An overlay image is a picture of one moment, so it has to be rendered again after each
    // change.
    image = overlay();
    for (auto p : inVeil)
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0);
    // On a clear image, the most opaque pixel of a glyph keeps the text colour with its alpha
    // unmixed, so dimming can be read directly from the alpha. The tolerance of 3 allows for
    // rounding.
    EXPECT_TRUE (coloursClose (solidest (image, voicingArea()), juce::Colour (ZARVeloxenView::voicingOffColour).withAlpha (ZARVeloxenView::dimmedTextAlpha), 3));
    EXPECT_TRUE (coloursClose (solidest (image, label), labelColour.withAlpha (ZARVeloxenView::dimmedTextAlpha), 3));

    // A scale: no "Off", the label at full strength.
    state().setProperty (props::scaleType, 3, nullptr);
    view.updateControlStates();
    image = overlay();
    EXPECT_FALSE (anyText (image, voicingArea()));
    EXPECT_TRUE (coloursClose (solidest (image, label), labelColour, 3));
}

TEST_F (ZARVeloxenViewTest, TheKeyboardFollowsTheScaleAndTintsEveryNoteOfShortScales)
{
    auto& keyboard = view.getKeyboard();
    EXPECT_FALSE (keyboard.showScaleHighlights) << "scale mode is off in a fresh instance";

    struct Case
    {
        int root, type;
        std::set<int> pitchClasses;
    };
    // Expected pitch classes are the root plus the scale's steps, modulo 12. D pentatonic major is
    // 2 + { 0, 2, 4, 7, 9 } = { 2, 4, 6, 9, 11 }. In D major the seventh wraps: 2 + 11 = 13
    // becomes 1.
    const Case cases[] = {
        { 2, 0, { 2, 4, 6, 7, 9, 11, 1 } },                   // D major
        { 2, 9, { 2, 4, 6, 9, 11 } },                         // D pentatonic major: five notes
        { 0, 14, { 0, 3, 5, 6, 7, 10 } },                     // C minor blues: six notes
        { 11, -1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } }, // chromatic: every key
    };
    click (view.getScaleModeButton());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.root) + " " + juce::String (c.type));
        state().setProperty (props::scaleType, c.type, nullptr);
        parameter (Slot::rootNoteSlot).setPlainValueNotifyingHost ((float) c.root);
        // The keyboard is checked right after this message, which refreshes it from the node, so
        // its handlers must have run by the time postMessage returns.
        services.getMessageManager()->postMessage ("SCALE_CHANGED");

        EXPECT_TRUE (keyboard.showScaleHighlights);
        EXPECT_EQ (keyboard.scale.rootNote, c.root);
        EXPECT_EQ (keyboard.scale.scaleType, c.type);
        for (int pc = 0; pc < 12; ++pc)
            EXPECT_EQ (keyboard.isNoteHighlighted (pc), c.pitchClasses.count (pc) == 1) << pc;
    }

    state().setProperty (props::flangerMode, 2, nullptr);
    services.getMessageManager()->postMessage ("SUB_PRESET_LOAD_FINISHED");
    EXPECT_EQ (keyboard.colourMode, 2) << "tinted in the style's colour";

    // Each of the three messages refreshes, whatever it carries.
    for (const auto* id : { "SCALE_CHANGED", "PRESET_LOAD_FINISHED", "SUB_PRESET_LOAD_FINISHED" })
    {
        // Every round needs the keyboard at 2 and the property at 0. The write alone must leave
        // the keyboard's colour as it was, which shows that the change to 0 comes from the
        // message. The end of the round restores 2 for the next message.
        state().setProperty (props::flangerMode, 0, nullptr);
        EXPECT_EQ (keyboard.colourMode, 2) << id;
        services.getMessageManager()->postMessage (id, 7, "anything");
        EXPECT_EQ (keyboard.colourMode, 0) << id;
        state().setProperty (props::flangerMode, 2, nullptr);
        services.getMessageManager()->postMessage (id);
    }

    // Switching scale mode off clears the highlights at once, with no message posted.
    click (view.getScaleModeButton());
    EXPECT_FALSE (keyboard.showScaleHighlights);
}

TEST_F (ZARVeloxenViewTest, TuneAndSyncConvertTheValueIntoTheOtherMapping)
{
    auto& frequency = parameter (Slot::frequencySlot);
    ASSERT_FALSE (view.getTuneButton().getToggleState());
    frequency.setPlainValueNotifyingHost (440.0f);

    click (view.getTuneButton());
    // Mapping 0 counts in Hz and mapping 1 in notes. The knob is checked along with the parameter,
    // since its range has to switch together with the value.
    EXPECT_EQ (frequency.getCurrentMappingIndex(), 1);
    EXPECT_NEAR (frequency.getPlainValue(), 69.0f, 1e-3f) << "440 Hz is note 69";
    EXPECT_NEAR (view.getFrequencyKnob().getKnob().getValue(), 69.0, 1e-3);

    click (view.getTuneButton());
    EXPECT_EQ (frequency.getCurrentMappingIndex(), 0);
    // Going there and back passes through the normalised value twice, so a difference of up to
    // half a hertz is accepted.
    EXPECT_NEAR (frequency.getPlainValue(), 440.0f, 0.5f);

    auto& rate = parameter (Slot::modRateSlot);
    // Puts the rate into the Hz mapping explicitly, so the test does not depend on which mapping a
    // fresh instance starts with.
    state().setProperty (props::modRateCurrentMapping, false, nullptr);
    ASSERT_EQ (rate.getCurrentMappingIndex(), 0);
    rate.setPlainValueNotifyingHost (1.0f);
    const auto hzPosition = rate.getValue();

    click (lfo().getSyncButton());
    EXPECT_EQ (rate.getCurrentMappingIndex(), 1);
    EXPECT_NE (rate.getValue(), hzPosition) << "converted, not kept at the knob's position";
    click (lfo().getSyncButton());
    EXPECT_EQ (rate.getCurrentMappingIndex(), 0);
    EXPECT_NEAR (rate.getPlainValue(), 1.0f, 0.05f) << "a division of one second at 120 BPM goes back to 1 Hz";
}

TEST_F (ZARVeloxenViewTest, CallbacksWhileBindingFindNoNodeAndTheFinalCallsDoTheWork)
{
    ControlTestServices fresh;
    // All three properties differ from a fresh instance and are set before the view exists, so no
    // later change notification can carry them to it.
    fresh.effectNodeState().setProperty (props::scaleModeBypassed, false, nullptr);
    fresh.effectNodeState().setProperty (props::scaleType, 9, nullptr);
    fresh.effectNodeState().setProperty (props::flangerMode, 1, nullptr);
    ZARVeloxenView unbound (&fresh);
    EXPECT_EQ (unbound.getNode(), nullptr);
    EXPECT_FALSE (unbound.getKeyboard().showScaleHighlights) << "nothing reaches the keyboard before the node";

    // Binding alone must bring the highlights, scale, colour and knob swap up to date: no message
    // is posted and no property changes after this call.
    unbound.setNodeId (3);
    EXPECT_TRUE (unbound.getKeyboard().showScaleHighlights);
    EXPECT_EQ (unbound.getKeyboard().scale.scaleType, 9);
    EXPECT_EQ (unbound.getKeyboard().colourMode, 1);
    EXPECT_TRUE (unbound.getPitchKnob().isVisible());
}

TEST_F (ZARVeloxenViewTest, ModulationBypassFromAPresetDisablesAndVeilsTheLfoColumn)
{
    state().setProperty (props::modBypass, true, nullptr);
    EXPECT_TRUE (lfo().getDepthKnob().isEnabled()) << "until the load is finished";
    // The LFO controls react to this message and not to the property write, so a preset load
    // disables them once, after its values are in place.
    services.getMessageManager()->postMessage ("PRESET_LOAD_FINISHED");
    EXPECT_FALSE (lfo().getDepthKnob().isEnabled());
    EXPECT_FALSE (lfo().getSyncButton().isEnabled());
    // The bypass button has to stay enabled, or the user could not switch the modulation on again.
    EXPECT_TRUE (lfo().getBypassButton().isEnabled());
}

//==============================================================================
// The editor a host opens on a fresh instance, at scale 1.
class ZARVeloxenViewEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = EditorTestSupport::makeProcessor();
        // Done before the editor opens, because a remembered scale factor would change its size,
        // and the pixel positions and the width of 746 hold at scale 1.
        EditorTestSupport::forgetStoredFactor (*processor);
        editor = EditorTestSupport::openEditor (*processor);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // editor without checking it again.
        ASSERT_NE (editor, nullptr);
    }

    ZARVeloxenView& view() { return editor->getMainView().getFlangerView(); }
    juce::Image snapshot() { return view().createComponentSnapshot (view().getLocalBounds(), true, 1.0f); }

    // Declared before the editor so that it is destroyed after it: a plug-in editor refers to its
    // processor until it is gone.
    std::unique_ptr<VeloxenAudioProcessor> processor;
    std::unique_ptr<VeloxenAudioProcessorEditor> editor;
};

TEST_F (ZARVeloxenViewEditorTest, AFreshInstanceShowsEveryControlInItsStartingState)
{
    auto& v = view();
    EXPECT_EQ (editor->getWidth(), 746);
    EXPECT_EQ (v.getBounds(), juce::Rectangle<int> (0, 0, 746, 431));
    ASSERT_NE (v.getNode(), nullptr);
    // Fatal because the preset bar is held by pointer and is dereferenced in the list of visible
    // components below.
    ASSERT_NE (v.getPresetBar(), nullptr);

    // Scale mode off, the chromatic scale, two voices, modulation running.
    EXPECT_TRUE (v.getFrequencyKnob().isVisible());
    EXPECT_TRUE (v.getTuneButton().isVisible());
    EXPECT_FALSE (v.getPitchKnob().isVisible());
    EXPECT_FALSE (v.getNoteRateKnob().isEnabled());
    EXPECT_TRUE (v.getStereoKnob().isEnabled());
    EXPECT_TRUE (v.getSpanKnob().isEnabled());
    for (auto* c : v.getLfoPanel().getChildren())
        EXPECT_TRUE (c->isEnabled());

    // The list spells out the base pointer type because the controls have different classes, from
    // which a common type could not be deduced.
    for (auto* c : std::initializer_list<juce::Component*> { &v.getVoiceDisplay(), &v.getKeyboard(), &v.getLfoPanel(), &v.getSpanKnob(), &v.getFeedbackKnob(),
                                                             &v.getStereoKnob(), &v.getDampingKnob(), &v.getNoteRateKnob(), &v.getScaleModeButton(),
                                                             &v.getInputGain(), &v.getOutputGain(), &v.getDryWet(), &v.getInputSendModeButton(),
                                                             &v.getInputMeter(), &v.getOutputMeter(), &v.getBackplate(), v.getPresetBar() })
        EXPECT_TRUE (c->isVisible());
}

TEST_F (ZARVeloxenViewEditorTest, TheRenderingDimsTheScaleAreaAndTheBypassedLfoColumn)
{
    // The same pixel is compared in two snapshots, so both points have to lie on bare plate, where
    // nothing but the veil differs between them.
    const juce::Point<int> scaleArea { 565, 385 };
    const juce::Point<int> lfoColumn { 13, 135 };

    // Computes the expected colour by laying the translucent veil over the pixel taken from the
    // unveiled snapshot, so the test does not depend on the artwork of the plate.
    const auto blend = [] (juce::Colour under, juce::uint32 veil)
    { return under.overlaidWith (juce::Colour (veil)); };

    // Scale mode on and modulation running: the plate shows as it is.
    auto& state = view().getNode()->getState();
    state.setProperty (props::scaleModeBypassed, false, nullptr);
    const auto clear = snapshot();

    state.setProperty (props::scaleModeBypassed, true, nullptr);
    state.setProperty (props::modBypass, true, nullptr);
    // Needed for the LFO column: its veil waits for the end of a load, whereas the scale area
    // follows the property itself.
    EditorTestSupport::post (*processor, "PRESET_LOAD_FINISHED");
    const auto veiled = snapshot();

    EXPECT_TRUE (coloursClose (veiled.getPixelAt (scaleArea.x, scaleArea.y), blend (clear.getPixelAt (scaleArea.x, scaleArea.y), ZARVeloxenView::scaleVeilColour), 3));
    EXPECT_TRUE (coloursClose (veiled.getPixelAt (lfoColumn.x, lfoColumn.y), blend (clear.getPixelAt (lfoColumn.x, lfoColumn.y), ZARCoreEffectLfoPanel::veilColour), 3));
    EXPECT_TRUE (view().getLfoPanel().getLfoDisplay().isVBlankCallbackEnabled()) << "the scope keeps scrolling under the veil";
    EXPECT_TRUE (view().getVoiceDisplay().isVBlankCallbackEnabled()) << "the voices follow the LFO frame by frame";
}

TEST_F (ZARVeloxenViewEditorTest, TheBoundValuesShowAsTexts)
{
    auto& v = view();
    auto& state = v.getNode()->getState();
    state.setProperty ("SubPresetName", "warm chorus", nullptr);
    EditorTestSupport::post (*processor, "SUB_PRESET_LOAD_FINISHED");
    EXPECT_EQ (v.getPresetBar()->getNameButton().getButtonText(), v.getPresetBar()->_getCurrentSubPresetName());
    // The stored name is in lower case and the button capitalises each word. The literal pins
    // that, since the previous line compares two results of the preset bar's own code.
    EXPECT_EQ (v.getPresetBar()->getNameButton().getButtonText(), "Warm Chorus");

    // A fresh instance: two voices, the Classic style, root C, the chromatic scale, voicing off.
    auto& readout = v.getVoicesReadout().getReadoutLookAndFeel();
    // Calling an empty std::function would throw, so the test stops here if the readout has no
    // text conversion.
    ASSERT_TRUE (readout.valueToText != nullptr);
    EXPECT_EQ (readout.valueToText ((float) v.getVoicesReadout().getSlider().getValue(), true), "2");
    EXPECT_EQ (v.getStyleSelector().getComboBox().getText(), "Classic");
    EXPECT_EQ (v.getScaleControls().rootNoteDropdown.getComboBox().getText(), "C");
    EXPECT_EQ (v.getScaleControls().scaleTypeButton.getButtonText(), "Chromatic");
    // The selector is hidden with the chromatic scale but still holds its own choice, whose text
    // is read here.
    EXPECT_EQ (v.getVoicingSelector().getComboBox().getText(), "Off");

    // Properties are named by literal strings here instead of the shared constants, and the root
    // note by its number, 16. Renaming a property or moving the parameter would therefore fail
    // this test, even if the constants were changed along with it.
    state.setProperty ("FlangerMode", 2, nullptr);
    state.setProperty ("VoicingMode", 11, nullptr);
    state.setProperty ("ScaleType", 13, nullptr);
    processor->getParameterManager()->getParameter (16)->setPlainValueNotifyingHost (9.0f);
    EXPECT_EQ (v.getStyleSelector().getComboBox().getText(), "Vapor");
    EXPECT_EQ (v.getVoicingSelector().getComboBox().getText(), "7th");
    EXPECT_EQ (v.getScaleControls().scaleTypeButton.getButtonText(), "Hung. Minor");
    EXPECT_EQ (v.getScaleControls().rootNoteDropdown.getComboBox().getText(), ZARNoteNames::sharps[9]);
}

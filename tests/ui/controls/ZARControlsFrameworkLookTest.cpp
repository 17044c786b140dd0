/*
 * Draws controls off screen and counts pixels whose colour is in JUCE's dark scheme but not in the
 * product palette. One helper builds that colour set, the next compares a flattened snapshot with
 * it, and the last expects a count of zero at two scales. The first test proves that the check
 * fires on a plain juce::Slider, which gives the zero counts of the later tests their meaning.
 */
#include "constants/ZARPalette.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARDropdown.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARThreeStateButton.h"
#include "ui/controls/ZARValueReadoutSlider.h"
#include "ui/editor/ZARCoreEffectLfoPanel.h"
#include "ui/editor/ZARVeloxenView.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeinfo>
#include <vector>

// Every control draws itself: none may fall back on the framework's own look, whose colours are not the
// product's (the framework slider's thumb once showed as a blue quarter-disc at each knob's corner).
namespace
{
// Must not be one of the colours searched for, or each pixel left bare by a control would count.
constexpr juce::uint32 plainBackground = 0xff1c1f24;

// The framework look's scheme colours that the product's palette does not share.
std::set<juce::uint32> frameworkColours()
{
    // Alpha is forced to opaque here and in each later comparison, so only RGB decides: 0x00e4e4eb
    // and 0xffe4e4eb count as one colour.
    std::set<juce::uint32> palette;
    for (const auto colour : ZARPalette)
        palette.insert (colour | 0xff000000u);

    std::set<juce::uint32> colours;
    const auto scheme = juce::LookAndFeel_V4::getDarkColourScheme();
    for (int i = 0; i < juce::LookAndFeel_V4::ColourScheme::numColours; ++i)
    {
        const auto colour = scheme.getUIColour ((juce::LookAndFeel_V4::ColourScheme::UIColour) i).getARGB() | 0xff000000u;
        if (palette.count (colour) == 0)
            colours.insert (colour);
    }
    return colours;
}

// The control alone, on a plain background, at a scale; the pixels in a framework colour.
int frameworkPixels (juce::Component& control, float scale)
{
    // A control without a size counts as 0 and so passes; give it its size before calling.
    if (control.getWidth() <= 0 || control.getHeight() <= 0)
        return 0;

    static const auto framework = frameworkColours();
    const auto snapshot = control.createComponentSnapshot (control.getLocalBounds(), true, scale);
    // The snapshot can be transparent where nothing is drawn, so it is flattened on to an opaque
    // image. Soft edges then blend with the background and rarely match a colour exactly; solid
    // areas do.
    juce::Image image (juce::Image::RGB, snapshot.getWidth(), snapshot.getHeight(), false);
    {
        // The inner scope ends the Graphics object before the pixels are read.
        juce::Graphics g (image);
        g.fillAll (juce::Colour (plainBackground));
        g.drawImageAt (snapshot, 0, 0);
    }

    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += framework.count (image.getPixelAt (x, y).getARGB() | 0xff000000u) > 0 ? 1 : 0;
    return count;
}

void expectNoFrameworkPixels (juce::Component& control, const juce::String& name)
{
    // A thin line that is blended at scale 1 can fill whole pixels at scale 2 and only then match
    // exactly.
    for (const auto scale : { 1.0f, 2.0f })
        EXPECT_EQ (frameworkPixels (control, scale), 0) << name << " at " << scale;
}

class ZARControlsFrameworkLookTest : public ::testing::Test
{
protected:
    ControlTestServices services;
};
} // namespace

TEST_F (ZARControlsFrameworkLookTest, TheSchemeColoursAreKnownAndTheFrameworkSliderShowsThem)
{
    const auto colours = frameworkColours();
    // If the palette ever took in this colour, it would drop out of the set and the checks would
    // no longer notice a framework thumb.
    EXPECT_EQ (colours.count (0xff42a2c8u), 1u) << "the slider thumb's";
    EXPECT_GE (colours.size(), 4u);

    // The check sees the framework's own slider.
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setSize (30, 80);
    EXPECT_GT (frameworkPixels (slider, 1.0f), 0);
}

TEST_F (ZARControlsFrameworkLookTest, NoKnobTypeShowsAFrameworkColourAttachedOrNot)
{
    for (int type = 0; type <= 13; ++type)
        for (const auto attached : { false, true })
        {
            // A new container for each case, so nothing carries over from the previous type or
            // attachment.
            ZARKnobContainer container (&services);
            container.setKnobType (type);
            if (attached)
                container.attachToParameter (2);
            expectNoFrameworkPixels (container, "knob type " + juce::String (type) + (attached ? ", attached" : ""));
        }
}

TEST_F (ZARControlsFrameworkLookTest, NoButtonStyleDropdownOrSwitchShowsAFrameworkColour)
{
    // The ids stop at 40 because 41 is already an unknown id, as the button tests show.
    for (int id = 0; id <= 40; ++id)
    {
        ZARButton button (&services);
        button.setStyle (id);
        button.setButtonText ("Sync");
        button.setSize (72, 18);
        expectNoFrameworkPixels (button, "button style " + juce::String (id));
        // Drawn again when on, as a style may use other colours for that state.
        button.setToggleState (true, juce::dontSendNotification);
        expectNoFrameworkPixels (button, "button style " + juce::String (id) + ", on");
    }

    ZARDropdown dropdown (&services);
    dropdown.getComboBox().addItem ("Classic", 1);
    dropdown.getComboBox().setSelectedId (1, juce::dontSendNotification);
    dropdown.setSize (81, 23);
    expectNoFrameworkPixels (dropdown, "dropdown");

    ZARThreeStateButton limiter (&services);
    expectNoFrameworkPixels (limiter, "three-state button");

    ZARValueReadoutSlider readout (&services);
    readout.setSize (81, 42);
    expectNoFrameworkPixels (readout, "value readout");
}

// Each control of the product's own view, bound to the effect node, drawn on its own.
TEST_F (ZARControlsFrameworkLookTest, NoControlOfTheViewShowsAFrameworkColour)
{
    ZARVeloxenView view (&services);
    view.setNodeId (3);
    view.setBounds (0, 0, 746, 431);

    // Holds plain pointers to components in the view, so it is only good while the view lives.
    std::vector<std::pair<juce::String, juce::Component*>> controls;
    // A std::function, because the lambda has to call itself by name.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            // A match is not searched further: its snapshot includes its children, so parts inside
            // it are covered already.
            if (dynamic_cast<ZARKnobContainer*> (child) != nullptr || dynamic_cast<ZARButton*> (child) != nullptr
                || dynamic_cast<ZARDropdown*> (child) != nullptr || dynamic_cast<ZARThreeStateButton*> (child) != nullptr
                || dynamic_cast<ZARValueReadoutSlider*> (child) != nullptr)
                controls.emplace_back (child->getName().isNotEmpty() ? child->getName() : juce::String (typeid (*child).name()), child);
            else
                collect (*child);
        }
    };
    collect (view);
    // Keeps the loop below from passing merely because few or no controls were found.
    ASSERT_GE (controls.size(), 25u);

    for (const auto& [name, control] : controls)
        expectNoFrameworkPixels (*control, name + " at " + control->getBounds().toString());
}

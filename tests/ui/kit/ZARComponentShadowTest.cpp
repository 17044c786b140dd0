/*
 * Checks the shadow that a component keeps as a sibling in its parent: its place among the
 * children, how it follows the target, when it paints and when its cached image is rendered anew.
 * Each test starts from a 40 x 30 target at (50, 60) in a 200 x 200 parent, changes the target or
 * its shadow, and reads bounds, snapshot pixels or the render count. The count moves when the
 * parent is painted, so a paint follows each change before the count is read.
 */
#include "ui/kit/KitTestServices.h"
#include "ui/kit/ZARComponent.h"

#include <gtest/gtest.h>

namespace
{
class ShadowedComponent : public ZARComponent
{
public:
    using ZARComponent::ZARComponent;
    ZARComponentShadow& getShadow() { return *shadow; }
};

// Paints the parent (and so the shadow behind the target) into an image.
juce::Image snapshot (juce::Component& parent)
{
    // Taken at scale one over the parent's own bounds, so image pixels and parent coordinates are
    // the same.
    return parent.createComponentSnapshot (parent.getLocalBounds(), true, 1.0f);
}

class ZARComponentShadowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setBounds (0, 0, 200, 200);
        // The target joins the parent before it has a size, so the shadow gets its place from the
        // later setBounds.
        parent.addAndMakeVisible (target);
        target.setBounds (50, 60, 40, 30);
    }

    int renders() { return target.getShadow().getLayeredShadow().getRenderCount(); }
    void paintParent() { snapshot (parent); }

    // The target is declared last and so destroyed first, while the parent it has to leave and the
    // services it points to still exist.
    KitTestServices services;
    juce::Component parent;
    ShadowedComponent target { &services };
};
} // namespace

TEST_F (ZARComponentShadowTest, CompanionSitsBehindItsTargetWithTheMarginAndFollowsIt)
{
    auto& shadow = target.getShadow();
    EXPECT_EQ (shadow.getParentComponent(), &parent);
    // Children with a higher index are painted later, so one index lower puts the shadow directly
    // behind its target.
    EXPECT_EQ (parent.getIndexOfChildComponent (&shadow), parent.getIndexOfChildComponent (&target) - 1);
    // A margin of 20 on each side: 50 - 20, 60 - 20, 40 + 40 and 30 + 40.
    EXPECT_EQ (shadow.getBounds(), juce::Rectangle<int> (30, 40, 80, 70));
    EXPECT_TRUE (shadow.isVisible());
    // Both start as true, so a query that left them untouched would fail the checks.
    bool clicks = true, childClicks = true;
    shadow.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);

    target.setBounds (10, 10, 0, 0);
    // An empty target still leaves the two margins: 20 + 20 wide and high, starting at 10 - 20 =
    // -10.
    EXPECT_EQ (shadow.getBounds(), juce::Rectangle<int> (-10, -10, 40, 40));

    target.setVisible (false);
    EXPECT_FALSE (shadow.isVisible());
    target.setVisible (true);
    EXPECT_TRUE (shadow.isVisible());

    // Moving the target to another parent must bring the shadow along and leave nothing behind in
    // the old one.
    juce::Component other;
    juce::Component sibling;
    other.addAndMakeVisible (sibling);
    other.addAndMakeVisible (target);
    EXPECT_EQ (shadow.getParentComponent(), &other);
    EXPECT_EQ (other.getIndexOfChildComponent (&shadow), other.getIndexOfChildComponent (&target) - 1);
    EXPECT_EQ (parent.getNumChildComponents(), 0);

    // The target outlives this local parent, so it is taken out before the parent is destroyed.
    other.removeChildComponent (&target);
}

TEST_F (ZARComponentShadowTest, DestroyingTheTargetTakesTheShadowOutOfTheParent)
{
    {
        ShadowedComponent temporary { &services };
        parent.addAndMakeVisible (temporary);
        // Two components with one shadow each.
        EXPECT_EQ (parent.getNumChildComponents(), 4);
    }
    EXPECT_EQ (parent.getNumChildComponents(), 2);
}

TEST_F (ZARComponentShadowTest, SwitchedOffShadowPaintsNothingAndSwitchedOnPaintsAroundTheTarget)
{
    auto& shadow = target.getShadow();
    EXPECT_FALSE (shadow.isShadowEnabled());
    // The target's lower edge is at y = 90, so (70, 95) lies 5 pixels below it and within its
    // width, where a shadow cast downwards must show.
    EXPECT_EQ (snapshot (parent).getPixelAt (70, 95).getAlpha(), 0);

    shadow.setShadowType (20); // black, 4 down, radius 8
    shadow.setShadowEnabled (true, false);
    const auto image = snapshot (parent);
    EXPECT_GT (image.getPixelAt (70, 95).getAlpha(), 0) << "below the target";
    // The shadow's bounds end at 110 in both directions, so this point is out of its reach.
    EXPECT_EQ (image.getPixelAt (150, 150).getAlpha(), 0);
}

TEST_F (ZARComponentShadowTest, HiddenWhileTheTargetOrAnAncestorIsDisabled)
{
    auto& shadow = target.getShadow();
    shadow.setShadowType (20);
    shadow.setShadowEnabled (true, true);

    parent.setEnabled (false);
    EXPECT_EQ (snapshot (parent).getPixelAt (70, 95).getAlpha(), 0);
    // The shadow returns without being switched on again: being disabled suppresses the painting
    // but leaves its own setting alone.
    parent.setEnabled (true);
    EXPECT_GT (snapshot (parent).getPixelAt (70, 95).getAlpha(), 0);

    target.setEnabled (false);
    EXPECT_EQ (snapshot (parent).getPixelAt (70, 95).getAlpha(), 0);
}

TEST_F (ZARComponentShadowTest, RectangleShadowRendersAgainOnResizeButNotOnAMove)
{
    auto& shadow = target.getShadow();
    shadow.setShadowType (4);
    shadow.setShadowEnabled (true, false);
    paintParent();
    ASSERT_EQ (renders(), 1);

    target.setTopLeftPosition (70, 80);
    paintParent();
    EXPECT_EQ (renders(), 1) << "a pure move keeps the cache";

    target.setSize (60, 30);
    paintParent();
    EXPECT_EQ (renders(), 2) << "a resized rectangle needs a new image";
    // The new width of 60 plus the margin of 20 on both sides.
    EXPECT_EQ (shadow.getLayeredShadow().getCachedImage().getWidth(), 100);

    // The size stays the same here, so the new image is due to the changed type alone.
    shadow.setShadowType (5);
    paintParent();
    EXPECT_EQ (renders(), 3);
}

TEST_F (ZARComponentShadowTest, CustomShapeRendersAgainOnlyWhenThePathChanges)
{
    auto& shadow = target.getShadow();
    shadow.setShadowEnabled (true, false);
    auto roundedRect = [] (float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (0.0f, 0.0f, 40.0f, 30.0f, corner);
        return p;
    };

    shadow.setShadowShape (roundedRect (5.0f));
    paintParent();
    ASSERT_EQ (renders(), 1);

    // This is a separately built path with equal content, so the cache has to compare outlines and
    // not objects.
    shadow.setShadowShape (roundedRect (5.0f));
    target.setSize (40, 31); // the custom shape decides, not the size
    paintParent();
    EXPECT_EQ (renders(), 1);

    shadow.setShadowShape (roundedRect (6.0f));
    paintParent();
    EXPECT_EQ (renders(), 2);
}

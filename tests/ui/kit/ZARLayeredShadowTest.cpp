/*
 * Checks layered shadows in three parts: the table of shadow types, the class that renders and
 * caches them, and the blur. A shadow turns a type or single entries into a list of layers; its
 * first draw renders them into a cached image, and later draws copy that image until the type
 * changes, the shape is reported as changed or it is invalidated. The render count tells the two
 * apart. Pixel tests then read alpha values at chosen points around simple rectangles.
 */
#include "ui/kit/ZARLayeredShadow.h"
#include "ui/kit/ZARShadowTypes.h"
#include "ui/kit/ZARStackBlur.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
juce::Path rectangle (float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle (x, y, w, h);
    return p;
}

juce::Image transparentImage (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

// Used through EXPECT_TRUE: EXPECT_EQ compares inside GoogleTest, where an operator from this
// unnamed namespace is not found.
bool operator== (const ZARShadowEntry& a, const ZARShadowEntry& b)
{
    return a.colour == b.colour && a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.radius == b.radius
           && a.spread == b.spread && a.inner == b.inner;
}

juce::Image singleChannel (int w, int h)
{
    return juce::Image (juce::Image::SingleChannel, w, h, true, juce::SoftwareImageType());
}

// Sums the alpha, so the result is 0 exactly when the whole image is transparent; for a
// single-channel image alpha is the stored value.
int total (const juce::Image& image)
{
    int sum = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getAlpha();
    return sum;
}

int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }
} // namespace

// The design's 32 shadow types, typed here by hand so that a wrong row in the code cannot pass: colour,
// offset x and y, blur radius, spread, inner.
namespace
{
// The row number is the type, and the order of layers counts, since rows are compared layer by
// layer. Type 2, for example, is a single inner layer in 0x52606170, 1 pixel down with radius 4
// and no spread.
const std::vector<std::vector<ZARShadowEntry>> designedShadowTypes {
    /*  0 */ { { 0x40606170, 3, 3, 6, 0, false }, { 0xffffffff, -3, -3, 4, 0, false } },
    /*  1 */ { { 0x40606170, 2, 2, 4, 0, false }, { 0xffffffff, -2, -2, 4, 0, false } },
    /*  2 */ { { 0x52606170, 0, 1, 4, 0, true } },
    /*  3 */ { { 0x29606170, 0, 1, 2, 0, false }, { 0x1428293d, 0, 0, 1, 0, false } },
    /*  4 */ { { 0x29606170, 0, 2, 4, 0, false }, { 0x0a28293d, 0, 0, 1, 0, false } },
    /*  5 */ { { 0x29606170, 0, 4, 8, 0, false }, { 0x0a28293d, 0, 0, 2, 0, false } },
    /*  6 */ { { 0x29606170, 0, 8, 16, 0, false }, { 0x0a28293d, 0, 2, 4, 0, false } },
    /*  7 */ { { 0x29606170, 0, 16, 24, 0, false }, { 0x0a28293d, 0, 2, 8, 0, false } },
    /*  8 */ { { 0x29606170, 0, 20, 32, 0, false }, { 0x0a28293d, 0, 2, 8, 0, false } },
    /*  9 */ { { 0xbf434b55, -2, -2, 10, 0, false }, { 0x45060809, 3, 3, 10, 0, false } },
    /* 10 */ { { 0xcc434b55, -4, -4, 11, 0, false }, { 0x40060809, 4, 5, 11, 0, false } },
    /* 11 */ { { 0x75060809, 5, 8, 20, 0, false }, { 0x0affffff, -8, -6, 24, 0, false } },
    /* 12 */ { { 0xff535b69, -2, -2, 10, 0, false }, { 0x4c060809, 3, 3, 10, 0, false } },
    /* 13 */ { { 0xcc535b69, -5, -5, 11, 0, false }, { 0x42060809, 5, 6, 11, 0, false } },
    /* 14 */ { { 0xff535b69, -8, -6, 24, 0, false }, { 0x7a060809, 5, 8, 20, 0, false } },
    /* 15 */ { { 0x876c788c, -2, -2, 4, 0, false }, { 0x59272c33, 2, 2, 4, 0, false } },
    /* 16 */ { { 0x52000000, 0, 1, 4, 0, true } },
    /* 17 */ { { 0x52000000, 0, 1, 1, 0, true } },
    /* 18 */ { { 0x52000000, 0, 1, 2, 0, false }, { 0x1428293d, 0, 0, 1, 0, false } },
    /* 19 */ { { 0x52000000, 0, 2, 4, 0, false }, { 0x0a000000, 0, 0, 1, 0, false } },
    /* 20 */ { { 0x52000000, 0, 4, 8, 0, false }, { 0x0a000000, 0, 0, 2, 0, false } },
    /* 21 */ { { 0x52000000, 0, 8, 16, 0, false }, { 0x0a000000, 0, 2, 4, 0, false } },
    /* 22 */ { { 0x52000000, 0, 16, 24, 0, false }, { 0x0a000000, 0, 2, 8, 0, false } },
    /* 23 */ { { 0x52000000, 0, 20, 32, 0, false }, { 0x0a000000, 0, 2, 8, 0, false } },
    /* 24 */ { { 0x29000000, 0, 2, 4, 0, false }, { 0x29000000, 0, -2, 4, 0, false } },
    /* 25 */ { { 0x33000000, 1, 0, 4, 0, false } },
    /* 26 */ { { 0x52000000, 0, -2, 2, 0, true }, { 0x52000000, 0, 2, 2, 0, true } },
    /* 27 */ { { 0xbf535b69, -1, -1, 4, 0, false }, { 0x540a0b0d, 2, 2, 4, 0, false } },
    /* 28 */ { { 0xbf535b69, -1, -1, 4, 0, false }, { 0x540a0b0d, 1, 1, 5, 0, false } },
    /* 29 */ { { 0x66535b69, -2, -2, 3, 0, false }, { 0x5c090a0c, 3, 3, 4, 0, false } },
    /* 30 */ { { 0x66535b69, -1, -1, 4, 0, false }, { 0x5c090a0c, 2, 2, 5, 0, false } },
    /* 31 */ { { 0xa1000000, 0, 1, 2, 0, false } },
};
} // namespace

TEST (ZARShadowTypes, EveryTypeLoadsItsDesignedLayersAndOutOfRangeTypesLoadNothing)
{
    ASSERT_EQ ((int) designedShadowTypes.size(), ZARShadowTypes::numTypes);
    // With 32 types this runs from -2 to 33, two steps beyond each end.
    for (int type = -2; type <= ZARShadowTypes::numTypes + 1; ++type)
    {
        const bool inRange = type >= 0 && type < ZARShadowTypes::numTypes;
        const auto designed = inRange ? designedShadowTypes[(size_t) type] : std::vector<ZARShadowEntry> {};

        const auto table = ZARShadowTypes::getEntries (type);
        ZARLayeredShadow shadow;
        shadow.setShadowType (type);
        // Both ways to the layers must agree: the table itself and a shadow that was given the
        // type.
        for (const auto& loaded : { table, shadow.getEntries() })
        {
            ASSERT_EQ ((size_t) loaded.size(), designed.size()) << "type " << type;
            for (size_t i = 0; i < designed.size(); ++i)
                EXPECT_TRUE (loaded[(int) i] == designed[i]) << "type " << type << " layer " << i;
        }
    }
}

TEST (ZARLayeredShadow, RendersOnlyWhenTypeOrShapeChanges)
{
    ZARLayeredShadow shadow;
    auto image = transparentImage (80, 80);
    juce::Graphics g (image);
    const juce::Rectangle<int> area (0, 0, 80, 80);

    shadow.setShadowType (4);
    shadow.draw (g, area, rectangle (20, 20, 40, 40));
    EXPECT_EQ (shadow.getRenderCount(), 1);

    shadow.setShadowType (4);
    // A newly built path with equal coordinates counts as the same shape, so paths are compared by
    // value.
    shadow.invalidateIfShapeChanged (rectangle (20, 20, 40, 40));
    shadow.draw (g, area, rectangle (20, 20, 40, 40));
    EXPECT_EQ (shadow.getRenderCount(), 1) << "unchanged type and equal path";

    // A valid cache is copied without a look at the path passed in, although this one differs;
    // owners have to report a new shape through invalidateIfShapeChanged().
    shadow.draw (g, area.translated (5, 5), rectangle (25, 25, 40, 40));
    EXPECT_EQ (shadow.getRenderCount(), 1) << "while valid, drawing elsewhere only copies";

    shadow.invalidateIfShapeChanged (rectangle (20, 20, 40, 40.5f));
    shadow.draw (g, area, rectangle (20, 20, 40, 40.5f));
    EXPECT_EQ (shadow.getRenderCount(), 2) << "a changed coordinate";

    shadow.setShadowType (5);
    shadow.draw (g, area, rectangle (20, 20, 40, 40.5f));
    EXPECT_EQ (shadow.getRenderCount(), 3) << "a new type";

    shadow.invalidate();
    shadow.draw (g, area, rectangle (20, 20, 40, 40.5f));
    EXPECT_EQ (shadow.getRenderCount(), 4);
}

TEST (ZARLayeredShadow, EqualShapeKeepsTheCacheAlsoWithAnOrigin)
{
    // Owners compare their own (untranslated) shape; the origin must not make it look new every frame.
    ZARLayeredShadow shadow;
    shadow.originX = shadow.originY = 20;
    shadow.setShadowType (3);
    auto image = transparentImage (80, 80);
    juce::Graphics g (image);

    for (int frame = 0; frame < 4; ++frame)
    {
        // Comes before draw, which would otherwise copy the old image. The path stays at 0 to 40
        // while it is rendered at 20 to 60; comparing the moved path with the plain one would
        // render 4 times.
        shadow.invalidateIfShapeChanged (rectangle (0, 0, 40, 40));
        shadow.draw (g, { 0, 0, 80, 80 }, rectangle (0, 0, 40, 40));
    }
    EXPECT_EQ (shadow.getRenderCount(), 1);
}

TEST (ZARLayeredShadow, NoTypeOrEmptyAreaPaintsNothing)
{
    for (int type : { 32, -1 })
    {
        ZARLayeredShadow shadow;
        // Loads real layers first, so the out-of-range type that follows has to clear them.
        shadow.setShadowType (3);
        shadow.setShadowType (type);
        auto image = transparentImage (60, 60);
        {
            juce::Graphics g (image);
            shadow.draw (g, { 0, 0, 60, 60 }, rectangle (10, 10, 40, 40));
        }
        EXPECT_TRUE (shadow.getCachedImage().isValid());
        EXPECT_EQ (total (shadow.getCachedImage()), 0) << "type " << type;
        EXPECT_EQ (total (image), 0);
    }

    ZARLayeredShadow shadow;
    shadow.setShadowType (4);
    auto image = transparentImage (60, 60);
    juce::Graphics g (image);
    shadow.draw (g, { 10, 10, 0, 30 }, rectangle (0, 0, 40, 40));
    EXPECT_EQ (shadow.getRenderCount(), 1) << "built on the first call all the same";
    EXPECT_EQ (total (image), 0);
}

TEST (ZARLayeredShadow, LayerFarOutsideTheImageIsSkipped)
{
    ZARLayeredShadow shadow;
    shadow.addShadowEntry ({ 0xff000000, 0, 0, 4, 0, false });
    auto image = transparentImage (40, 40);
    juce::Graphics g (image);
    // The shape starts at 200, too far away for a blur of radius 4 to reach into a 40 pixel image;
    // the opaque black would show if it did.
    shadow.draw (g, { 0, 0, 40, 40 }, rectangle (200, 200, 30, 30));
    EXPECT_EQ (shadow.getRenderCount(), 1);
    EXPECT_EQ (total (shadow.getCachedImage()), 0);
}

TEST (ZARLayeredShadow, DropShadowFallsBelowTheShapeAndFadesOut)
{
    // Type 19's main layer: black at 0x52, 2 pixels down, radius 4.
    ZARLayeredShadow shadow;
    shadow.addShadowEntry ({ 0x52000000, 0, 2, 4, 0, false });
    shadow.originX = shadow.originY = 20;
    auto image = transparentImage (80, 80);
    {
        juce::Graphics g (image);
        shadow.draw (g, { 0, 0, 80, 80 }, rectangle (0, 0, 40, 40));
    }

    // Inside the shape the layer is at full strength; below it more shade than above it; far away none.
    EXPECT_NEAR (alphaAt (image, 40, 40), 0x52, 2);
    // The shape covers 20 to 60 and its shadow 22 to 62, so row 61 lies within the shadow while
    // row 18 lies above it, in the fading part.
    EXPECT_GT (alphaAt (image, 40, 61), alphaAt (image, 40, 18));
    EXPECT_GT (alphaAt (image, 40, 61), 0);
    // Row 75 is 13 pixels below the shadow's edge, more than the radius of 4 can reach.
    EXPECT_EQ (alphaAt (image, 40, 75), 0);
    EXPECT_EQ (alphaAt (image, 5, 5), 0);
    EXPECT_EQ (image.getPixelAt (40, 40).getRed(), 0);
}

TEST (ZARLayeredShadow, InnerShadowStaysInsideAlongTheOutline)
{
    // Type 16: inner, 1 pixel down, radius 4.
    ZARLayeredShadow shadow;
    shadow.setShadowType (16);
    auto image = transparentImage (60, 60);
    {
        juce::Graphics g (image);
        shadow.draw (g, { 0, 0, 60, 60 }, rectangle (10, 10, 40, 40));
    }

    EXPECT_EQ (alphaAt (image, 30, 5), 0) << "nothing outside the shape";
    EXPECT_EQ (alphaAt (image, 5, 30), 0);
    // The shape spans 10 to 50: row 11 lies at the edge, row 18 is 8 pixels in, and row 30 is the
    // centre, 20 pixels from each side.
    EXPECT_GT (alphaAt (image, 30, 11), 0) << "shade just inside the top edge";
    EXPECT_GT (alphaAt (image, 30, 11), alphaAt (image, 30, 18));
    EXPECT_EQ (alphaAt (image, 30, 30), 0) << "the middle stays clear: a stroke, not a fill";
}

TEST (ZARStackBlur, SpreadsSymmetricallyAndKeepsTheTotal)
{
    auto image = singleChannel (31, 31);
    {
        // A bright square, so rounding loses little of the total.
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        // Covers 13 to 17 in both directions, which makes 15 the centre that the mirrored reads
        // below rely on.
        g.fillRect (13, 13, 5, 5);
    }
    const auto before = total (image);
    applyStackBlur (image, 3);

    for (int d = 1; d <= 5; ++d)
    {
        EXPECT_EQ (alphaAt (image, 15 - d, 15), alphaAt (image, 15 + d, 15)) << d;
        EXPECT_EQ (alphaAt (image, 15, 15 - d), alphaAt (image, 15, 15 + d)) << d;
        EXPECT_NEAR (alphaAt (image, 15 - d, 15), alphaAt (image, 15, 15 - d), 1) << d;
    }
    // Radius 3 around the centre spans 12 to 18, wider than the square, so some of the empty
    // surroundings mix in.
    EXPECT_LT (alphaAt (image, 15, 15), 255);
    // Pixel 20 is 3 away from the square's last pixel at 17, just within the radius; pixel 25 is 8
    // away.
    EXPECT_GT (alphaAt (image, 20, 15), 0);
    EXPECT_EQ (alphaAt (image, 25, 15), 0) << "beyond radius 3 of the square";
    // The square holds 25 * 255 = 6375, so a deviation of about 191 is allowed.
    EXPECT_NEAR (total (image), before, before * 0.03);
}

TEST (ZARStackBlur, RadiusIsClampedAndEmptyImagesAreLeftAlone)
{
    // Blurs a single opaque pixel in the centre, whose row then shows the shape of the blur.
    auto blurredWith = [] (int radius)
    {
        auto image = singleChannel (21, 9);
        image.setPixelAt (10, 4, juce::Colour (0xff000000));
        applyStackBlur (image, radius);
        return image;
    };

    const auto two = blurredWith (2);
    // Zero, one and a negative radius give the same row as 2, the smallest radius in effect.
    for (int radius : { 0, 1, -5 })
    {
        const auto image = blurredWith (radius);
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ (alphaAt (image, x, 4), alphaAt (two, x, 4)) << "radius " << radius << " x " << x;
    }

    // A radius of 1000 gives the same row as 254, though both are far wider than the 21 pixel
    // image.
    const auto huge = blurredWith (1000);
    const auto max = blurredWith (254);
    for (int x = 0; x < 21; ++x)
        EXPECT_EQ (alphaAt (huge, x, 4), alphaAt (max, x, 4));

    juce::Image none;
    // A null image has no pixels to read; the call must return and leave it null.
    applyStackBlur (none, 4);
    EXPECT_FALSE (none.isValid());
}

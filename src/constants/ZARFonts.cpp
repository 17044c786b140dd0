#include "constants/ZARFonts.h"

#include "constants/ZARBinaryAssets.h"

namespace
{
juce::Typeface::Ptr makeTypeface (const ZARBinaryAsset& asset)
{
    return juce::Typeface::createSystemTypefaceFor (asset.data, asset.size);
}

// Point height, not plain height: the size stays the same whatever the face's ascent and descent.
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float pointHeight)
{
    return juce::Font (typeface).withPointHeight (pointHeight);
}

struct Faces
{
    juce::Typeface::Ptr ui = makeTypeface (ZARBinaryAssets::uiFont());
    juce::Typeface::Ptr mono = makeTypeface (ZARBinaryAssets::monoFont());
    juce::Typeface::Ptr accidental = makeTypeface (ZARBinaryAssets::accidentalFont());

    juce::Font ui8 = makeFont (ui, 8.0f);
    juce::Font ui10 = makeFont (ui, 10.0f);
    juce::Font ui12 = makeFont (ui, 12.0f);
    juce::Font ui14 = makeFont (ui, 14.0f);
    juce::Font ui40 = makeFont (ui, 40.0f);
    juce::Font mono12 = makeFont (mono, 12.0f);
};

// Built on first use rather than at load: after JUCE's own statics, and thread-safe to start.
// The fonts hold counted references, so the faces outlive every copy handed out.
const Faces& faces()
{
    static const Faces instance;
    return instance;
}
} // namespace

juce::Typeface::Ptr ZARFonts::uiTypeface() { return faces().ui; }
juce::Typeface::Ptr ZARFonts::monoTypeface() { return faces().mono; }
juce::Typeface::Ptr ZARFonts::accidentalTypeface() { return faces().accidental; }

juce::Font ZARFonts::uiFont8() { return faces().ui8; }
juce::Font ZARFonts::uiFont10() { return faces().ui10; }
juce::Font ZARFonts::uiFont12() { return faces().ui12; }
juce::Font ZARFonts::uiFont14() { return faces().ui14; }
juce::Font ZARFonts::uiFont40() { return faces().ui40; }
juce::Font ZARFonts::monoFont12() { return faces().mono12; }

#pragma once

#include "ui/kit/ZARComponent.h"

// The release notes of an offered version ("Updates" / version / "Changelog.txt") as a scrolling column:
// version lines are headings, the rest body text with its indentation kept. The file is read at the first
// paint that finds it with some text and never again; until then every paint tries anew. Message thread only.
class ZARChangelogViewport : public ZARComponent
{
public:
    struct ChangelogComponent : public juce::Component
    {
        void paint (juce::Graphics& g) override;

        juce::TextLayout layout;
    };

    ZARChangelogViewport (ZARProcessorInterface* processorInterface, juce::String versionToShow);
    ~ZARChangelogViewport() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // A version number such as "1.0.4": only digits and full stops, and at least one full stop.
    static bool isHeading (const juce::String& trimmedLine);
    // The file's text as it is laid out; empty when the text holds nothing but white space.
    static juce::AttributedString buildText (const juce::String& fileText);

    juce::Viewport& getViewport() noexcept { return viewport; }
    const ChangelogComponent& getContent() const noexcept { return content; }

    static constexpr int scrollBarThickness = 4;

private:
    void _buildLayout();

    juce::String version;
    juce::Viewport viewport;
    ChangelogComponent content;

    JUCE_DECLARE_NON_COPYABLE (ZARChangelogViewport)
};

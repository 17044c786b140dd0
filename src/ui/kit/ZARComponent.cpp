#include "ui/kit/ZARComponent.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"
#include "ui/kit/ZAREditorBaseInterface.h"

namespace
{
// Absorbs the jitter of the blanks, so a 60 Hz display at the 60 setting delivers every blank.
constexpr double frameSlackMs = 2.0;
constexpr float componentDisabledAlpha = 0.75f;
} // namespace

ZARComponent::ZARComponent (ZARProcessorInterface* processorInterface)
    : ZARMessageListener (processorInterface)
    , ZARProcessorAccess (processorInterface)
    , shadow (std::make_unique<ZARComponentShadow> (processorInterface))
    , frameClock ([]
                  { return juce::Time::getMillisecondCounterHiRes(); })
{
    shadow->setTargetComponent (this);
}

ZARComponent::~ZARComponent()
{
    // No frame may reach a half-destroyed object; the shadow leaves the parent before this component does.
    vblankAttachment.reset();
    shadow.reset();
}

void ZARComponent::setCallVBlankCallback (bool shouldCall)
{
    if (shouldCall == vblankCallbackEnabled)
        return;

    if (shouldCall)
        vblankAttachment = std::make_unique<juce::VBlankAttachment> (this, [this]
                                                                     { handleVBlank(); });
    else
        vblankAttachment.reset();

    vblankCallbackEnabled = shouldCall;
}

void ZARComponent::setFrameClock (FrameClock clock)
{
    frameClock = clock ? std::move (clock) : FrameClock ([]
                                                         { return juce::Time::getMillisecondCounterHiRes(); });
}

void ZARComponent::handleVBlank()
{
    const double now = frameClock();
    auto* globalInfo = processor != nullptr ? processor->getGlobalInfo() : nullptr;
    const double interval = globalInfo != nullptr ? globalInfo->getFrameIntervalMs() : 1000.0 / 60.0;

    if (now - lastFrameMs > interval - frameSlackMs)
    {
        onVBlankFrame();
        lastFrameMs = now;
    }
}

bool ZARComponent::isShowingOnScreen (const juce::Component& component)
{
    const juce::Component* top = &component;
    for (;; top = top->getParentComponent())
    {
        if (! top->isVisible())
            return false;
        if (top->getParentComponent() == nullptr)
            break;
    }

    auto* peer = top->getPeer();
    if (peer == nullptr)
        return false;

    // Message thread only, as every caller is. A window minimised or restored is noticed within a tenth of
    // a second, which no one sees. The window is only compared, never reached through: a new window at a
    // freed one's address gets an answer at most that old.
    static const juce::ComponentPeer* askedPeer = nullptr;
    static double askedAtMs = 0.0;
    static bool minimised = false;
    constexpr double answerLifetimeMs = 100.0;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (peer != askedPeer || now - askedAtMs > answerLifetimeMs)
    {
        minimised = peer->isMinimised();
        askedPeer = peer;
        askedAtMs = now;
    }
    return ! minimised;
}

void ZARComponent::enablementChanged()
{
    bool disabled = false;
    for (const juce::Component* c = this; c != nullptr && ! disabled; c = c->getParentComponent())
        disabled = ! c->isEnabled();

    // setAlpha stores the transparency byte and repaints only when that byte changes.
    setAlpha (disabled ? componentDisabledAlpha : 1.0f);
}

juce::Rectangle<float> ZARComponent::getBoundsInEditor() const
{
    juce::Component* editorComponent = nullptr;
    ZAREditorBaseInterface* editor = nullptr;
    for (auto* c = getParentComponent(); c != nullptr && editor == nullptr; c = c->getParentComponent())
    {
        editor = dynamic_cast<ZAREditorBaseInterface*> (c);
        editorComponent = c;
    }

    if (editor == nullptr)
        return {};

    const auto r = getLocalArea (editorComponent, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()));
    const auto s = (float) editor->getScaleFactor();
    return { -r.getX(), -r.getY(), r.getWidth() * s, r.getHeight() * s };
}

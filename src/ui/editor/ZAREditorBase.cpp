#include "ui/editor/ZAREditorBase.h"
#include "constants/ZARConstants.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARFileReveal.h"

#include <cmath>
#include <limits>

namespace
{

const juce::StringArray heardMessages { "TOOLTIP_STATE_CHANGED", "PRESET_LOAD_FINISHED", "EDITOR_SCALE_FACTOR_CHANGED",
                                        "ENABLE_OPEN_GL_CHANGED", "TAKE_UI_SCREENSHOT" };

constexpr int tooltipDelayMs = 750;
constexpr juce::uint32 backgroundColour = 0xff1c1f24;
// Room left for the host's own window frame and the task bar's neighbours.
constexpr double widthShare = 0.99;
constexpr double heightShare = 0.95;
constexpr double minimumScale = 0.5;
constexpr double maximumScale = 4.0;
constexpr double largestStep = 2.0;
constexpr size_t openGLImageCacheBytes = 64 * 1024 * 1024;
constexpr int screenshotBufferBytes = 16384;
constexpr float screenshotScale = 2.0f;

bool isUsableFactor (const juce::var& value)
{
    if (value.isVoid() || value.isUndefined())
        return false;

    const auto factor = (double) value;
    return std::isfinite (factor) && factor > 0.0;
}

juce::File getDesktopFolder()
{
    // The framework reads the XDG desktop directory and falls back to ~/Desktop.
    auto folder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}
} // namespace

ZAREditorBase::ZAREditorBase (juce::AudioProcessor& audioProcessor, ZARProcessorInterface* processorInterface)
    : juce::AudioProcessorEditor (audioProcessor)
    , ZARMessageListener (processorInterface)
    , ZARProcessorAccess (processorInterface)
    , tooltipWindow (this, tooltipDelayMs)
    , tooltipShadow (juce::DropShadow (juce::Colour (0x66000000), 10, { 0, 2 }))
{
    // The look-and-feel draws nothing with it; kept so it can reach an instance's services.
    lookAndFeel->processorInterface = processorInterface;

    auto* globalInfo = services() != nullptr ? services()->getGlobalInfo() : nullptr;
    if (globalInfo != nullptr)
        globalInfo->load(); // other instances may have changed settings since this one started

    setOpaque (true);
    setResizable (true, true);

    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel.get());

    if (auto* bus = services() != nullptr ? services()->getMessageManager() : nullptr)
        for (const auto& id : heardMessages)
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }

    tooltipShadow.setOwner (&tooltipWindow);
    _updateTooltipState();
}

ZAREditorBase::~ZAREditorBase()
{
    if (auto* issues = services() != nullptr ? services()->getActionableIssueManager() : nullptr)
        issues->removeYesNoIssues();

    openGLContext.detach();

    // Another editor's processor may outlive this one; the look-and-feel must not keep a dangling pointer.
    if (lookAndFeel->processorInterface == services())
        lookAndFeel->processorInterface = nullptr;
}

int ZAREditorBase::toNearestPixel (double value)
{
    return (int) std::lround (value + 1.5e-8);
}

double ZAREditorBase::getScaleFactor()
{
    auto* globalInfo = services() != nullptr ? services()->getGlobalInfo() : nullptr;
    if (globalInfo == nullptr)
        return 1.0;

    // A hand-edited 0, negative or NaN would open an empty window: it counts as no setting.
    if (! isUsableFactor (globalInfo->getProperty (ZARSettingsKeys::editorScaleFactor, {})))
        globalInfo->setProperty (ZARSettingsKeys::editorScaleFactor, getNearestFittingScaleFactor (1.0));

    return (double) globalInfo->getProperty (ZARSettingsKeys::editorScaleFactor, 1.0);
}

juce::Rectangle<int> ZAREditorBase::_getBoundsOnScreen() const
{
    if (getParentComponent() == nullptr && ! isOnDesktop())
        return getLocalBounds();

    return getScreenBounds();
}

const juce::Displays::Display* ZAREditorBase::_findDisplay (juce::Rectangle<int> screenBounds) const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    const juce::Point<int> centre { screenBounds.getX() + screenBounds.getWidth() / 2,
                                    screenBounds.getY() + screenBounds.getHeight() / 2 };

    for (const auto& display : displays)
        if (display.totalArea.contains (centre))
            return &display;

    const juce::Displays::Display* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const auto& display : displays)
    {
        const auto distance = display.totalArea.getCentre().getDistanceFrom (centre);
        if (distance <= nearestDistance)
        {
            nearest = &display;
            nearestDistance = distance;
        }
    }
    return nearest;
}

double ZAREditorBase::getNearestFittingScaleFactor (double requested)
{
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();

    for (size_t i = 0; i < scaleSteps.size(); ++i)
    {
        const double step = scaleSteps[i];
        const double distance = std::abs (requested - step);
        if (distance >= bestDistance)
            continue;

        double limit = std::min (step, largestStep);
        if (const auto* display = _findDisplay (_getBoundsOnScreen()))
        {
            // Before the base size is known every step fits.
            if (baseWidth > 0 && baseHeight > 0)
                limit = std::min ({ step, display->userArea.getWidth() / (double) baseWidth * widthShare,
                                    display->userArea.getHeight() / (double) baseHeight * heightShare });
            else
                limit = step;
        }

        if (limit == step)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return scaleSteps[best];
}

bool ZAREditorBase::_fits (const juce::Displays::Display& display, int width, int height) const
{
    return width <= display.userArea.getWidth() * widthShare && height <= display.userArea.getHeight() * heightShare;
}

void ZAREditorBase::initialiseSize (int width, int height)
{
    baseWidth = width;
    baseHeight = height;

    // Set on the constrainer itself: the editor's setResizeLimits would also resize the still empty window
    // to the smallest size, and that size would be stored as the user's factor.
    if (auto* constrainer = getConstrainer())
    {
        // The smallest size is rounded down: a VST3 host checks sizes against the limits and the exact ratio in
        // floating point, and a limit above the exact 215.5 would widen the smallest step by a pixel.
        constrainer->setFixedAspectRatio ((double) width / (double) height);
        constrainer->setSizeLimits ((int) std::floor (width * minimumScale), (int) std::floor (height * minimumScale),
                                    toNearestPixel (width * maximumScale), toNearestPixel (height * maximumScale));
    }

    _setSizeForScale (getScaleFactor());

    const auto* display = _findDisplay (_getBoundsOnScreen());
    if (display != nullptr && ! _fits (*display, getWidth(), getHeight()))
        _setSizeForScale (getNearestFittingScaleFactor (getScaleFactor()));
}

void ZAREditorBase::_setSizeForScale (double scale)
{
    // The stored factor is the width's ratio: 1306 / 746 for the 175 % step, whose height would come out at
    // 754.5 and round to 755. A factor with a step's width is that step.
    const auto width = toNearestPixel (baseWidth * scale);
    for (const auto step : scaleSteps)
        if (toNearestPixel (baseWidth * step) == width)
            scale = step;

    setSize (width, toNearestPixel (baseHeight * scale));
}

void ZAREditorBase::storeScaleFactorOfWidth()
{
    if (baseWidth <= 0)
        return;

    // Through the settings holder only: its save merges just this instance's changed keys into the file.
    if (auto* globalInfo = services() != nullptr ? services()->getGlobalInfo() : nullptr)
        globalInfo->setProperty (ZARSettingsKeys::editorScaleFactor, getWidth() / (double) baseWidth);
}

void ZAREditorBase::resized()
{
    storeScaleFactorOfWidth();
}

void ZAREditorBase::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void ZAREditorBase::messageReceived (const ZARMessage* message)
{
    if (message == nullptr)
        return;

    const auto& id = message->id;
    if (id == "TOOLTIP_STATE_CHANGED")
        _updateTooltipState();
    else if (id == "PRESET_LOAD_FINISHED" || id == "EDITOR_SCALE_FACTOR_CHANGED")
        _setSizeForScale (getScaleFactor());
    else if (id == "ENABLE_OPEN_GL_CHANGED")
        _updateOpenGLAttachment();
    else if (id == "TAKE_UI_SCREENSHOT")
        _takeScreenshot();
}

void ZAREditorBase::_updateTooltipState()
{
    auto* globalInfo = services() != nullptr ? services()->getGlobalInfo() : nullptr;
    tooltipWindow.tooltipsEnabled = globalInfo != nullptr && (bool) globalInfo->getProperty (ZARSettingsKeys::tooltipState, false);
}

void ZAREditorBase::parentHierarchyChanged()
{
    _updateOpenGLAttachment();
}

void ZAREditorBase::_updateOpenGLAttachment()
{
    juce::Component* window = this;
    while (window != nullptr && ! window->isOnDesktop())
        window = window->getParentComponent();
    if (window == nullptr)
        return;

    auto* peer = window->getPeer();
    if (peer == nullptr || ! juce::ComponentPeer::isValidPeer (peer))
        return;

    // Always the software renderer (the only one on this platform), whatever the OpenGL setting.
    peer->setCurrentRenderingEngine (0);

    auto* globalInfo = services() != nullptr ? services()->getGlobalInfo() : nullptr;
    if (globalInfo == nullptr || ! (bool) globalInfo->getProperty (ZARSettingsKeys::enableOpenGL, false))
    {
        openGLContext.detach();
        return;
    }

    openGLContext.setImageCacheSize (openGLImageCacheBytes);
    repaint();
    if (juce::OpenGLContext::getContextAttachedTo (*this) != &openGLContext)
    {
        openGLContext.detach();
        openGLContext.attachTo (*this);
    }
}

void ZAREditorBase::_takeScreenshot()
{
    const auto image = createComponentSnapshot (getLocalBounds(), true, screenshotScale);
    const auto file = getDesktopFolder().getChildFile ("Veloxen " + juce::String (juce::Time::currentTimeMillis()) + ".png");

    file.deleteFile();
    {
        juce::FileOutputStream stream (file, screenshotBufferBytes);
        if (! stream.openedOk())
            return;

        if (auto* format = juce::ImageFileFormat::findImageFormatForFileExtension (file))
            format->writeImageToStream (image, stream);
    }

    if (file.existsAsFile())
        ZARFileReveal::reveal (file);
}

void ZAREditorBase::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    if (auto* bus = services() != nullptr ? services()->getMessageManager() : nullptr)
        bus->postMessage ("GLOBAL_DRAG_STARTED");
}

void ZAREditorBase::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    if (auto* bus = services() != nullptr ? services()->getMessageManager() : nullptr)
        bus->postMessage ("GLOBAL_DRAG_FINISHED");
}

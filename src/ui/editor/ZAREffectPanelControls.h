#pragma once

#include "constants/ZARBinaryAssets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZARButton;
class ZARKnobContainer;
class ZARProcessorInterface;

// How the effect panels build their controls: the recipes that several panels share, so that a look
// (the bypass switch, a captioned switch) is written once.
namespace ZAREffectPanelControls
{
// A container of that knob type; the tooltip goes on its knob, the part the pointer rests on.
std::unique_ptr<ZARKnobContainer> makeKnob (ZARProcessorInterface* processorInterface, int knobType, const juce::String& tooltip);

// The purple switch icon that turns a quarter while on: the scale mode and the LFO bypass.
std::unique_ptr<ZARButton> makeBypassSwitch (ZARProcessorInterface* processorInterface, const juce::String& tooltip);

// A captioned switch in the default style; a shadow type of 0 or more replaces the style's own.
std::unique_ptr<ZARButton> makeTextSwitch (ZARProcessorInterface* processorInterface, const juce::String& text, const juce::String& tooltip, int shadowType = -1);

// An icon on a raised plate; a shadow type of 0 or more replaces the style's own.
std::unique_ptr<ZARButton> makeIconSwitch (ZARProcessorInterface* processorInterface, ZARBinaryAsset icon, const juce::String& tooltip, int shadowType = -1);

// Keeps a control's own size (its knob type fixes it) and moves it to (x, y).
void placeAt (juce::Component& control, int x, int y);
} // namespace ZAREffectPanelControls

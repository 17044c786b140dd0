#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Every "show this in the file browser" of the plug-in goes through here, so tests can see the path
// without starting a file-browser process. The default is the framework's reveal.
namespace ZARFileReveal
{
using Hook = std::function<void (const juce::File&)>;

void reveal (const juce::File& file);

// Installs a replacement (an empty hook restores the framework's reveal) and returns the previous one.
Hook exchangeHook (Hook hook);
} // namespace ZARFileReveal

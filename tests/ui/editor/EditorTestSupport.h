#pragma once

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARMessageManagerInterface.h"
#include "support/ZAROfflineRender.h"
#include "ui/editor/VeloxenAudioProcessorEditor.h"

#include <memory>

// In-process editors of the plug-in's own processor, as a host would open them.
namespace EditorTestSupport
{
inline const juce::Identifier scaleFactorKey { "EDITOR_SCALE_FACTOR" };

// The same function, not a twin: a file that uses both namespaces still calls it unambiguously.
using ZAROfflineRender::makeProcessor;

inline std::unique_ptr<VeloxenAudioProcessorEditor> openEditor (VeloxenAudioProcessor& processor)
{
    return std::unique_ptr<VeloxenAudioProcessorEditor> (dynamic_cast<VeloxenAudioProcessorEditor*> (processor.createEditor()));
}

// As if no editor had ever stored a size: the key leaves the tree and the file.
inline void forgetStoredFactor (VeloxenAudioProcessor& processor)
{
    auto* settings = processor.getGlobalInfo();
    settings->getTree().removeProperty (scaleFactorKey, nullptr);
    settings->save();
}

inline void post (VeloxenAudioProcessor& processor, const juce::String& id)
{
    processor.getMessageManager()->postMessage (id);
}

inline double storedFactor (VeloxenAudioProcessor& processor)
{
    return (double) processor.getGlobalInfo()->getProperty (scaleFactorKey, {});
}
} // namespace EditorTestSupport

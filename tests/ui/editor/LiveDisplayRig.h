/*
 * Runs the plug-in offline so that display tests have processed audio to read. Constructing the
 * rig makes the processor, turns oversampling off, prepares it, finds the effect node and pushes
 * eight blocks of tone through it. Tests then call processTone for more signal and read parameters
 * or the frame interval through the two cached pointers.
 */
#pragma once

#include "core/ZARGlobalInfoInterface.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameter.h"
#include "support/ZAROfflineRender.h"

#include <cmath>
#include <memory>
#include <vector>

// The real plug-in at 44.1 kHz without oversampling, its effect node prepared and a few blocks of a
// test tone processed, for the live displays to read.
struct LiveDisplayRig
{
    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 256;

    LiveDisplayRig()
    {
        processor = ZAROfflineRender::makeProcessor();
        ZAROfflineRender::setOversamplingStages (*processor, 0);
        ZAROfflineRender::prepare (*processor, sampleRate, blockSize);
        services = dynamic_cast<ZARProcessorInterface*> (processor.get());
        node = dynamic_cast<ZARVeloxenNode*> (services->getAudioGraphManager()->getProcessorNode (3));
        processTone (8);
    }

    void processTone (int numBlocks, float amplitude = 0.5f)
    {
        // The constructor's 8 blocks give 8 * 256 = 2048 samples, about 46 ms at 44.1 kHz. The
        // phase starts at zero on each call, so consecutive calls do not join into one continuous
        // sine.
        std::vector<float> tone ((size_t) (numBlocks * blockSize));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (double) i / sampleRate);
        ZAROfflineRender::render (*processor, tone, blockSize);
    }

    ZARParameter* parameter (int slot) { return node->getParameterHandler().getParameter (slot); }
    double frameIntervalSeconds() { return services->getGlobalInfo()->getFrameIntervalMs() / 1000.0; }

    // Owns the plug-in; the two raw pointers below lead into it and must not be used after it is
    // gone.
    std::unique_ptr<VeloxenAudioProcessor> processor;
    ZARProcessorInterface* services = nullptr;
    ZARVeloxenNode* node = nullptr;
};

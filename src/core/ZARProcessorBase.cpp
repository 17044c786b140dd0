/*
 * Wires a fixed graph of five nodes at construction and passes the host's blocks through it. The
 * constructor queues the update check and then assembles the graph; prepareToPlay configures the
 * graph and reports its latency, processBlock runs it in place on the host's buffer, and the
 * destructor releases its resources.
 */
#include "core/ZARProcessorBase.h"

#include "engine/ZARAudioGraphManager.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "services/ZARCheckForUpdateJob.h"
#include "services/ZARThreadPoolManagerInterface.h"

ZARProcessorBase::ZARProcessorBase()
{
    checkForUpdates();
    assembleGraph();
}

ZARProcessorBase::~ZARProcessorBase()
{
    if (auto* graph = getGraph())
        graph->releaseResources();
}

void ZARProcessorBase::assembleGraph()
{
    auto* graph = getGraph();
    using IO = TarnwickAudio::AudioProcessorGraph::AudioGraphIOProcessor;
    using NodeID = TarnwickAudio::AudioProcessorGraph::NodeID;

    // Provisional rate and block size, in force until prepareToPlay passes on the host's values.
    graph->setPlayConfigDetails (getTotalNumInputChannels(), getTotalNumOutputChannels(), 44100.0, 512);
    // Emptied first, so that the fixed ids 1 to 5 are free when the nodes are added.
    graph->clear();
    graph->addNode (std::make_unique<IO> (IO::audioInputNode), NodeID (1));
    graph->addNode (std::make_unique<IO> (IO::midiInputNode), NodeID (2));
    auto effectNode = graph->addNode (std::make_unique<ZARVeloxenNode> (graph->getProcessorInterface()), NodeID (3));
    graph->addNode (std::make_unique<IO> (IO::audioOutputNode), NodeID (4));
    graph->addNode (std::make_unique<IO> (IO::midiOutputNode), NodeID (5));

    // Handler slot i is tied to the manager's parameter i, so both sides must keep the same order.
    if (auto* node = dynamic_cast<ZARVeloxenNode*> (effectNode->getProcessor()))
        for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
            node->getParameterHandler().setParameter (i, getParameterManager()->getParameter (i));

    auto* graphInterface = getAudioGraphManager();
    graphInterface->setTopologyUpdatesEnabled (false);
    // The numbers are the node ids given above: audio input 1 feeds effect 3, which feeds audio
    // output 4.
    graphInterface->addConnection (1, 0, 3, 0, true);
    graphInterface->addConnection (3, 0, 4, 0, true);
    graphInterface->setTopologyUpdatesEnabled (true);
}

void ZARProcessorBase::checkForUpdates()
{
    if (auto* pools = getThreadPoolManager())
        pools->addJob (std::make_shared<ZARCheckForUpdateJob> (this), {}, {});
}

void ZARProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    auto* graph = getGraph();
    // The graph is set to stereo whatever the host's layout, which is why processBlock copies a
    // mono input to the second channel.
    graph->setPlayConfigDetails (2, 2, sampleRate, maximumExpectedSamplesPerBlock);
    graph->prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    // Read after preparing, so that the host learns the latency for this rate and block size.
    setLatencySamples (graph->getLatencySamples());
}

void ZARProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    audioHasRun = true;

    // A mono input feeds both channels.
    if (getTotalNumInputChannels() == 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());

    getGraph()->processBlock (buffer, midi);
    midi.clear();
}

void ZARProcessorBase::getStateInformation (juce::MemoryBlock&)
{
}

void ZARProcessorBase::setStateInformation (const void*, int)
{
}

/*
 * Lets control tests run against a real processor while keeping one ordered list of what happened.
 * ControlTestServices copies manager pointers from the plug-in it owns and serves them through the
 * stub's getters, but answers beginStateChange and endStateChange itself, so those reach the log
 * and not the plug-in. The host and parameter spies append to a log given by reference, so events
 * from several sources can be compared in order.
 */
#pragma once

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "support/ZAROfflineRender.h"
#include "support/ZARStubProcessor.h"

#include <memory>
#include <string>
#include <vector>

// What a control did, in order: state-change brackets, parameter gestures, values and host notifications.
struct ControlEventLog
{
    void add (std::string event) { events.push_back (std::move (event)); }
    // Matches whole strings: counting "begin 16" does not pick up "beginStateChange".
    int count (const std::string& event) const { return (int) std::count (events.begin(), events.end(), event); }
    std::vector<std::string> events;
};

// Hears what a host hears of the processor's parameters.
struct HostNotificationSpy : juce::AudioProcessorListener
{
    explicit HostNotificationSpy (ControlEventLog& l)
        : log (l) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Three fixed decimals make the text comparable: index 16 at 1.0f gives "host 16 1.000".
        log.add ("host " + std::to_string (index) + " " + juce::String (value, 3).toStdString());
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { log.add ("begin " + std::to_string (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { log.add ("end " + std::to_string (index)); }

    ControlEventLog& log;
};

// Hears a parameter's value changes as the parameter's own listeners do.
struct ParameterValueSpy : ZARParameter::Listener
{
    // Stays registered for its whole life, so the parameter and the log must both outlive the spy.
    ParameterValueSpy (ZARParameter& p, ControlEventLog& l)
        : parameter (p)
        , log (l) { parameter.addListener (this); }
    ~ParameterValueSpy() override { parameter.removeListener (this); }

    void parameterValueChanged (const juce::String&) override
    {
        // The callback passes only a string, so the value is read back from the parameter.
        log.add ("set " + juce::String (parameter.getValue(), 3).toStdString());
    }

    ZARParameter& parameter;
    ControlEventLog& log;
};

// The real plug-in's services behind a locator that records the state-change brackets.
class ControlTestServices : public ZARStubProcessor
{
public:
    ControlTestServices()
        : plugin (ZAROfflineRender::makeProcessor())
    {
        globalInfo = plugin->getGlobalInfo();
        sessionInfo = plugin->getSessionInfo();
        parameterManager = plugin->getParameterManager();
        messageManager = plugin->getMessageManager();
        plugin->addListener (&hostSpy);
    }

    // hostSpy is declared after plugin and is destroyed before it, so it has to be unhooked here
    // or the plug-in would keep a dangling listener while it is torn down.
    ~ControlTestServices() override { plugin->removeListener (&hostSpy); }

    juce::AudioProcessor* getAudioProcessor() override { return plugin.get(); }
    ZARAudioGraphManagerInterface* getAudioGraphManager() override { return plugin->getAudioGraphManager(); }
    ZARModulationManager* getModulationManager() override { return plugin->getModulationManager(); }
    void beginStateChange() override { log.add ("beginStateChange"); }
    void endStateChange() override { log.add ("endStateChange"); }

    ZARParameter& parameter (int index) { return *parameterManager->getParameter (index); }
    // There is no null check: node 3 has to exist in the plug-in's graph.
    juce::ValueTree& effectNodeState() { return plugin->getAudioGraphManager()->getProcessorNode (3)->getState(); }
    ZARSessionInfo& session() { return *sessionInfo; }

    std::unique_ptr<VeloxenAudioProcessor> plugin;
    ControlEventLog log;
    HostNotificationSpy hostSpy { log };
};

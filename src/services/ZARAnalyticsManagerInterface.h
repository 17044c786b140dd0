#pragma once

#include "services/ZARFunnelPoints.h"

#include <nlohmann/json.hpp>

#include <string_view>

// What every part of the plug-in reports usage to.
//
// registerActivity kinds: 0 a UI event, 2 a search, 4 a preset saved, 5 a preset loaded by the user,
// 6 the save button, 7 a sub-preset loaded; only 2, 4 and 5 are counted, every kind is activity.
// incrementSessionCounter kinds: 0 a parameter gesture, 1 a macro edit, 2 a modulation created,
// 3 a depth modulation created; any other kind is activity only.
class ZARAnalyticsManagerInterface
{
public:
    virtual ~ZARAnalyticsManagerInterface() = default;

    virtual void sendEvent (std::string_view eventName, nlohmann::json properties) = 0;
    // The session facts themselves; message thread only.
    virtual nlohmann::json& getSessionProperties() = 0;
    virtual void endNewSessionFunnel (ZARFunnelExitPoint exitPoint) = 0;
    virtual void registerActivity (int kind) = 0;
    virtual void trackUiEvent (std::string_view name, nlohmann::json properties) = 0;
    // Called on the audio thread for every audible block: must stay free of locks and allocation.
    virtual void addAudioGeneratedTime (float seconds) = 0;
    virtual void incrementSessionCounter (int kind) = 0;
};

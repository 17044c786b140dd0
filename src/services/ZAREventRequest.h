#pragma once

#include "services/ZARRequestBase.h"

#include <nlohmann/json.hpp>

#include <string_view>

// Posts one usage event; its outcome is only logged and never touches the connectivity state.
class ZAREventRequest : public ZARRequestBase
{
public:
    ZAREventRequest (ZARProcessorInterface* processorInterface, std::string_view eventName, const nlohmann::json& properties);

    bool isSilentRequest() override { return true; }
};

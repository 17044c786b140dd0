/*
 * Builds a POST of one named event and its JSON properties entirely in the constructor; the
 * callbacks then log the outcome, at level 1 for success and level 4 for failure.
 */
#include "services/ZAREventRequest.h"

#include "core/ZARLogMessage.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARServerAddresses.h"

ZAREventRequest::ZAREventRequest (ZARProcessorInterface* processorInterface, std::string_view eventName, const nlohmann::json& properties)
    : ZARRequestBase ("Event Request", processorInterface)
{
    poolType = ZARThreadPoolType::backgroundDownload;
    requestType = (int) ZARRequestType::WebRequest;
    isPost = true;
    endpoint = ZARServerAddresses::makeEventsAddress (processorInterface, "/api/v2/events");
    contentType = "application/json";
    // The JSON library's dump throws on text that is not valid UTF-8, so the name and the
    // properties must be UTF-8.
    postBody = juce::String (nlohmann::json { { "event_json", properties }, { "event_name", std::string (eventName) } }.dump());
    affectsNetworkState = false;

    // The callbacks get their own copies, because eventName is a view and properties a reference
    // that may both be gone when the answer arrives.
    const auto name = juce::String (std::string (eventName));
    const auto body = juce::String (properties.dump (4));
    onSuccess = [this, name, body] (const ZARRequestResponse&)
    { processor->log().setLevel (1).appendText (_getLogPrefix() + "event post success: name=" + name + " body=" + body); };
    onFailure = [this, name, body] (const ZARRequestResponse&)
    { processor->log().setLevel (4).appendText (_getLogPrefix() + "event post failure: name=" + name + " body=" + body); };
}

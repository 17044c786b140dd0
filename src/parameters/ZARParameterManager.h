/*
 * Declares a registry that reaches the same parameter objects through two tables, one by index and
 * one by ID. Its destructor frees none of them, so a pointer taken from it is valid only while the
 * parameter itself lives.
 */
#pragma once

#include "core/ZARProcessorAccess.h"
#include "parameters/ZARParameterManagerInterface.h"

#include <map>
#include <vector>

// Holds plain pointers to the parameters, which the framework processor owns.
class ZARParameterManager : public ZARParameterManagerInterface,
                            public ZARProcessorAccess
{
public:
    explicit ZARParameterManager (ZARProcessorInterface* processorInterface);
    ~ZARParameterManager() override;

    ZARParameter* getParameter (int index) override;
    ZARParameter* getParameterById (const juce::String& parameterId) override;

    void setParameter (int index, const juce::String& parameterId, ZARParameter* parameter);

private:
    std::vector<ZARParameter*> parameters;
    std::map<juce::String, ZARParameter*> parametersById;
};

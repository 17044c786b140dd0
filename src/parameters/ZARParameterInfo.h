#pragma once

#include "parameters/ZARParameterMapping.h"

#include <vector>

// The table row a parameter is built from.
struct ZARParameterInfo
{
    juce::String hostName;
    juce::String parameterID;
    int versionHint = 5;
    int nodeId = 3;
    int nodeParameterIndex = 0;
    juce::Identifier propertyName;
    bool isModulatable = true;
    std::vector<ZARParameterMapping> mappings;
    int defaultMapping = 0;
    juce::Identifier currentMappingProperty;
};

#pragma once

#include "parameters/ZARParameterMapping.h"

#include <array>
#include <vector>

// Property names of one modulator slot, in the order amount, bypass, bipolar, remap skew, depth range.
using ZARModulationPropertyNames = std::array<juce::String, 5>;

// The table row a parameter is built from. A default-constructed record is the empty row.
struct ZARParameterInfo
{
    juce::String name;
    juce::String hostName;
    juce::String parameterID;
    int nodeId = 0;
    int parameterIndex = 0;
    juce::String propertyName;
    int versionHint = 0;
    bool modulatable = false;
    int modulationChannelBase = -1;
    ZARModulationPropertyNames modulationPropertyPrefixes;
    int defaultMapping = 0;
    bool hasSeveralMappings = false;
    juce::Identifier currentMappingProperty;
    juce::Array<ZARParameterMapping> mappings;
    std::vector<ZARModulationPropertyNames> modulationSlotNames;
};

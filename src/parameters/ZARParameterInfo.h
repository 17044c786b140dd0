#pragma once

#include "parameters/ZARParameterMapping.h"

#include <array>
#include <vector>

// Property names of one modulator slot, in the order amount, bypass, bipolar, remap skew, depth range.
using ZARModulationPropertyNames = std::array<juce::String, 5>;

// The five kinds of per-slot modulation property, in the order of ZARModulationPropertyNames.
enum class ZARModulationPropertyKind
{
    amount,    // how far the modulator moves the parameter, -1..1
    bypass,    // the assignment is heard or not
    biPolar,   // the modulator swings both ways around the value
    remapSkew, // curve of the modulator's response
    depthRange // range of a depth modulation
};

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

    // The node-state property holding one kind of setting of modulator slot `slot`: the slot's own
    // name for the kind when there is one, else the kind's prefix followed by the slot in decimal.
    juce::Identifier getModulationPropertyName (ZARModulationPropertyKind kind, int slot) const;
};

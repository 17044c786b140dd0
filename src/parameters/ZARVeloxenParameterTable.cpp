#include "constants/ZARConstants.h"
#include "engine/ZARVeloxenNode.h"

// The effect node's parameter table, one row per host parameter in host order.
ZARParameterInfo ZARVeloxenNode::getParameterInfo (int index)
{
    jassert (juce::isPositiveAndBelow (index, numParameters));
    index = juce::jlimit (0, numParameters - 1, index);

    ZARParameterInfo info;
    info.parameterID = ZARVeloxenParameterIDs[index];
    info.propertyName = info.parameterID.fromFirstOccurrenceOf ("ZARVeloxenNode_Main_", false, false);
    info.hostName = info.propertyName.toString();
    info.nodeParameterIndex = index;
    info.isModulatable = index != 3 && index != 16;

    ZARParameterMapping mapping;
    mapping.typeName = "Normalised";
    mapping.range = juce::NormalisableRange<double> (0.0, 1.0);
    mapping.defaultValue = 0.5;
    info.mappings.push_back (mapping);
    return info;
}

/*
 * Finds a node type's id in the shared map: "AudioOutputNode" gives 4, an unlisted name -1.
 */
#include "constants/ZARConstants.h"

int getNodeTypeId (const juce::String& nodeTypeName)
{
    const auto found = ZARNodeTypeIds.find (nodeTypeName);
    return found == ZARNodeTypeIds.end() ? -1 : found->second;
}

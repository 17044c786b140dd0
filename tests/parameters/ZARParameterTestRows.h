/*
 * Gives parameter tests named access to descriptions that the effect node itself returns from
 * getParameterInfo, so the tests run on the node's real ranges; the literal indices must stay in
 * step with the order of the node's parameters.
 */
#pragma once

#include "engine/ZARVeloxenNode.h"

// The effect node's rows the parameter tests are built on.
namespace ZARParameterTestRows
{
inline ZARParameterInfo inputGain() { return ZARVeloxenNode::getParameterInfo (0); }
inline ZARParameterInfo dryWet() { return ZARVeloxenNode::getParameterInfo (2); }
inline ZARParameterInfo numVoices() { return ZARVeloxenNode::getParameterInfo (3); }
inline ZARParameterInfo frequency() { return ZARVeloxenNode::getParameterInfo (5); }
inline ZARParameterInfo pitchOffset() { return ZARVeloxenNode::getParameterInfo (6); }
inline ZARParameterInfo modRate() { return ZARVeloxenNode::getParameterInfo (8); }
inline ZARParameterInfo modShape() { return ZARVeloxenNode::getParameterInfo (9); }
} // namespace ZARParameterTestRows

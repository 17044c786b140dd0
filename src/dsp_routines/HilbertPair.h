#pragma once

#include "DenormalPairTable.h"

// Two chains of eight second-order all-passes whose outputs stay about 90 degrees apart over the
// audio band at unit gain (outA lags outB), for frequency shifting and single-sideband work.
// Process calls neither lock nor allocate.
struct HilbertPair
{
    float sections[16][2] {}; // chain A sections 1 to 8, then chain B sections 1 to 8
    float delayedA = 0.0f;    // chain A runs one sample late
    DenormalPairTable pairs;
};

void hilbertInit (HilbertPair& pair);
/** in must not overlap outA or outB. */
void hilbertProcess (HilbertPair& pair, const float* in, float* outA, float* outB, int count);

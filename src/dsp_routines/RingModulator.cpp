/*
 * Multiplies two inputs sample by sample, smooths the product recursively and subtracts a slowly
 * tracked mean. ringModInit must run first: it sets the tracker's coefficient and clears the state
 * that carries one block into the next.
 */
#include "RingModulator.h"

#include <cmath>

void ringModInit (RingModulator& ring, float sampleRate)
{
    ring.prevA = 0.0f;
    ring.prevB = 0.0f;
    ring.product = 0.0f;
    ring.dcState = 0.0f;
    // 31.4 / sampleRate is a pole at about 5 Hz; the floor keeps it stable at absurd rates.
    ring.dcCoefficient = 31.4f / std::fmax (62.8f, sampleRate);
    denormalPairTableInit (ring.pairs);
}

void ringModProcess (RingModulator& ring, const float* inA, const float* inB, float* out, int count)
{
    if (count <= 0)
        return;

    const FloatPair offsets = denormalPairTableNext (ring.pairs);

    for (int i = 0; i < count; ++i)
    {
        // Both inputs are read before out[i] is written, which is what lets out share their
        // storage.
        const float a = inA[i];
        const float b = inB[i];
        // (1 + 1) (1 + 1) x 0.41666666 / (1 + 2/3) = 1: unity at DC.
        const float p = -0.6666667f * ring.product + (b + ring.prevB) * (a + ring.prevA) * 0.41666666f + ((i & 1) == 0 ? offsets.first : offsets.second);
        ring.product = p;
        ring.prevA = a;
        ring.prevB = b;
        out[i] = p - ring.dcState;
        ring.dcState += out[i] * ring.dcCoefficient;
    }
}

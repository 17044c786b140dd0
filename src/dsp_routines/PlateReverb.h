#pragma once

#include "DelayLine.h"

#include <cstdint>

// A plate reverberator on the figure-eight topology: four input all-pass diffusers feed two
// cross-coupled tank halves (all-pass, long delay, damping low-pass, all-pass, long delay), and two
// outputs are signed sums of seven taps each. Delay times are fixed in seconds and converted to
// samples when the network is set up for a rate. Double precision throughout; processing neither
// locks nor allocates.
struct PlateReverb
{
    DelayLine lineA, lineB, lineC, lineD; // input all-passes
    DelayLine lineE;                      // first all-pass of half 1
    DelayLine lineJ;                      // first all-pass of half 2
    DelayLine lineF;                      // first long delay of half 1 (3 taps)
    DelayLine lineK;                      // first long delay of half 2 (3 taps)
    double lowpass1 = 0.0, lowpass2 = 0.0;
    DelayLine lineG; // second all-pass of half 1 (2 taps)
    DelayLine lineL; // second all-pass of half 2 (2 taps)
    DelayLine lineH; // second long delay of half 1 (2 taps)
    DelayLine lineM; // second long delay of half 2 (2 taps)
    double inputDiffusion1 = 0.75;
    double inputDiffusion2 = 0.625;
    double decayDiffusion1 = 0.7;
    double damping = 0.95;
    double decay = 0.75;
    double decayDiffusion2 = 0.5;
    double sampleRate = 0.0; // at most 768000
    std::uint32_t index = 0; // shared write index, +1 per sample
};

/** Allocates and initialises a network (not real-time safe); null when any allocation fails. */
PlateReverb* plateReverbCreate (double sampleRate);
/** As plateReverbCreate, taking the line buffers from allocate. */
PlateReverb* plateReverbCreateUsing (double sampleRate, DelayLineAllocator allocate);
/** Sets up a fresh record for a rate (clamped to 768000) with the default coefficients. It
    allocates every line and releases none, so a new rate takes a destroy and a fresh record. A
    line whose buffer could not be allocated is left with a null buffer, and the record must not
    be processed (plateReverbCreate checks this). */
void plateReverbInit (PlateReverb* reverb, double sampleRate);
void plateReverbInitUsing (PlateReverb* reverb, double sampleRate, DelayLineAllocator allocate);
/** Frees the line buffers and the record; null is ignored. */
void plateReverbDestroy (PlateReverb* reverb);

void plateReverbSetInputDiffusion1 (PlateReverb* reverb, double g);
void plateReverbSetInputDiffusion2 (PlateReverb* reverb, double g);
void plateReverbSetDecayDiffusion1 (PlateReverb* reverb, double g);
void plateReverbSetDamping (PlateReverb* reverb, double coefficient);
/** Also sets the second decay diffusion to d + 0.15 within [0.25, 0.5]. */
void plateReverbSetDecay (PlateReverb* reverb, double d);

/** Runs one input sample through the network. */
void plateReverbProcess (PlateReverb* reverb, double x);
double plateReverbOutputLeft (const PlateReverb* reverb);
double plateReverbOutputRight (const PlateReverb* reverb);

/** The length in samples of a delay of the given seconds at a rate: ceil (seconds rate). */
int plateReverbDelaySamples (double seconds, double sampleRate);

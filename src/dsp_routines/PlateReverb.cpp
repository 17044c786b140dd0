/*
 * Runs a mono sample through a reverberation network of twelve delay lines and forms two output
 * sums from it. Creation sizes the lines for a sample rate and checks that their buffers exist.
 * plateReverbProcess then diffuses one input sample and updates both tank halves, and the two
 * output functions read taps without changing any state. The lines share one index, which advances
 * at the end of each process call, so a caller processes a sample first and then reads left and
 * right.
 */
#include "PlateReverb.h"

#include <cmath>
#include <new>

namespace
{
// Delay times in seconds: whole samples at the 29761 Hz rate the network was designed at.
constexpr double secondsA = 0.004771345048889486;
constexpr double secondsB = 0.0035953092974026412;
constexpr double secondsC = 0.01273478713752898;
constexpr double secondsD = 0.009307482947481604;
constexpr double secondsE = 0.022579886428547427;
constexpr double secondsF = 0.14962534861059776;
constexpr double secondsG = 0.060481838647894894;
constexpr double secondsH = 0.12499579987231611;
constexpr double secondsJ = 0.030509727495715868;
constexpr double secondsK = 0.14169550754342933;
constexpr double secondsL = 0.08924431302711602;
constexpr double secondsM = 0.10628003091293975;

// Output taps, in the order of their slots on each line.
constexpr double tapsF[3] = { 0.01186116057928161, 0.12187090487550821, 0.06686603272739491 };
constexpr double tapsG[2] = { 0.006283391015086859, 0.04126205436645274 };
constexpr double tapsH[2] = { 0.0358186888881422, 0.08981553039212392 };
constexpr double tapsK[3] = { 0.008937871711300024, 0.09992943785491079, 0.0709317563253923 };
constexpr double tapsL[2] = { 0.011256342192802662, 0.06427875407412385 };
constexpr double tapsM[2] = { 0.004065723597997379, 0.06706763885622123 };

// Keeps the line lengths bounded: at this rate the longest line, F, needs ceil (114912.27) =
// 114913 samples.
constexpr double maxSampleRate = 768000.0;

template <int count>
void initLine (DelayLine& line, double seconds, const double (&taps)[count], double sampleRate, DelayLineAllocator allocate)
{
    // Slot 0 holds the full line length, which is what read uses, so the output taps go into slots
    // 1 and up. Each tap time listed above is shorter than its line.
    delayLineInitUsing (line, plateReverbDelaySamples (seconds, sampleRate), allocate);
    for (int t = 0; t < count; ++t)
        delayLineSetTap (line, (unsigned) t + 1, (unsigned) plateReverbDelaySamples (taps[t], sampleRate));
}

void initLine (DelayLine& line, double seconds, double sampleRate, DelayLineAllocator allocate)
{
    delayLineInitUsing (line, plateReverbDelaySamples (seconds, sampleRate), allocate);
}

// k must lie in 0 to 11 and is not checked. Creation and destruction both walk this table, so a
// line missing from it would have its buffer neither checked nor freed.
DelayLine* lines (PlateReverb& r, int k)
{
    DelayLine* all[12] = { &r.lineA, &r.lineB, &r.lineC, &r.lineD, &r.lineE, &r.lineF, &r.lineG, &r.lineH, &r.lineJ, &r.lineK, &r.lineL, &r.lineM };
    return all[k];
}

inline double read (const DelayLine& line, int i) { return delayLineReadTap (line, 0, i); }
} // namespace

// Rounding up means 0.004771345 s at 48000 Hz, 229.02 samples, becomes 230. The product must fit
// an int, which the rate clamp in plateReverbInitUsing ensures for the times above.
int plateReverbDelaySamples (double seconds, double sampleRate) { return (int) std::ceil (seconds * sampleRate); }

PlateReverb* plateReverbCreate (double sampleRate) { return plateReverbCreateUsing (sampleRate, delayLineAllocateZeroed); }

PlateReverb* plateReverbCreateUsing (double sampleRate, DelayLineAllocator allocate)
{
    // With nothrow, a failed allocation of the record ends in a null return instead of an
    // exception.
    auto* reverb = new (std::nothrow) PlateReverb();
    if (reverb == nullptr)
        return nullptr;

    plateReverbInitUsing (reverb, sampleRate, allocate);

    for (int k = 0; k < 12; ++k)
        if (lines (*reverb, k)->buffer == nullptr)
        {
            // One null buffer is enough to rule out processing, so the record goes together with
            // the buffers that were obtained.
            plateReverbDestroy (reverb);
            return nullptr;
        }

    return reverb;
}

void plateReverbInit (PlateReverb* reverb, double sampleRate) { plateReverbInitUsing (reverb, sampleRate, delayLineAllocateZeroed); }

void plateReverbInitUsing (PlateReverb* reverb, double sampleRate, DelayLineAllocator allocate)
{
    *reverb = PlateReverb();
    // Not-a-number and non-positive rates give zero-length lines rather than undefined lengths.
    reverb->sampleRate = sampleRate > 0.0 ? std::fmin (sampleRate, maxSampleRate) : 0.0;
    // Lengths follow the clamped rate, so they agree with the stored sampleRate.
    const double rate = reverb->sampleRate;

    initLine (reverb->lineA, secondsA, rate, allocate);
    initLine (reverb->lineB, secondsB, rate, allocate);
    initLine (reverb->lineC, secondsC, rate, allocate);
    initLine (reverb->lineD, secondsD, rate, allocate);
    initLine (reverb->lineE, secondsE, rate, allocate);
    initLine (reverb->lineF, secondsF, tapsF, rate, allocate);
    initLine (reverb->lineG, secondsG, tapsG, rate, allocate);
    initLine (reverb->lineH, secondsH, tapsH, rate, allocate);
    initLine (reverb->lineJ, secondsJ, rate, allocate);
    initLine (reverb->lineK, secondsK, tapsK, rate, allocate);
    initLine (reverb->lineL, secondsL, tapsL, rate, allocate);
    initLine (reverb->lineM, secondsM, tapsM, rate, allocate);
}

void plateReverbDestroy (PlateReverb* reverb)
{
    if (reverb == nullptr)
        return;

    for (int k = 0; k < 12; ++k)
        delayLineFree (*lines (*reverb, k));

    delete reverb;
}

// The coefficient setters store values unchecked and leave the line contents alone, so a change is
// heard from the next plateReverbProcess call on.
void plateReverbSetInputDiffusion1 (PlateReverb* reverb, double g) { reverb->inputDiffusion1 = g; }

void plateReverbSetInputDiffusion2 (PlateReverb* reverb, double g) { reverb->inputDiffusion2 = g; }

void plateReverbSetDecayDiffusion1 (PlateReverb* reverb, double g) { reverb->decayDiffusion1 = g; }

void plateReverbSetDamping (PlateReverb* reverb, double coefficient) { reverb->damping = coefficient; }

void plateReverbSetDecay (PlateReverb* reverb, double d)
{
    reverb->decay = d;
    // d = 0.2 gives 0.35, d = 0.05 is raised to 0.25 and d = 0.75 is held at 0.5. Only this
    // derived value is clamped; decay keeps d as given.
    reverb->decayDiffusion2 = mathClamp (d + 0.15, 0.25, 0.5);
}

void plateReverbProcess (PlateReverb* reverb, double x)
{
    PlateReverb& r = *reverb;
    // The cast turns negative once the counter reaches 2^31, about 12.4 hours at 48 kHz, so the
    // delay line functions are handed negative indices too.
    const int i = (int) r.index;

    double y = x;
    y = delayLineAllpass (r.lineA, i, r.inputDiffusion1, y);
    y = delayLineAllpass (r.lineB, i, r.inputDiffusion1, y);
    y = delayLineAllpass (r.lineC, i, r.inputDiffusion2, y);
    y = delayLineAllpass (r.lineD, i, r.inputDiffusion2, y);

    // Half 1 takes half 2's output from M before M is written below: one full length of M.
    double e = read (r.lineE, i);
    // First all-pass of the half: e is the delayed value, read before the write. With a
    // coefficient of 0.7, an input of 1 sends -0.7 on to F at once; one length of E later e = 1
    // and u = 0.7, so F gets 1 - 0.49 = 0.51.
    double u = y + r.decay * read (r.lineM, i) + r.decayDiffusion1 * e;
    delayLineWrite (r.lineE, i, u);
    delayLineWrite (r.lineF, i, e - r.decayDiffusion1 * u);
    smoothOnePole (&r.lowpass1, r.damping, read (r.lineF, i));

    e = read (r.lineG, i);
    // The signs are reversed against the first all-pass: feedback is subtracted and feedforward
    // added. The low-pass must have been updated before this line, as its state is the input here.
    double v = r.decay * r.lowpass1 - r.decayDiffusion2 * e;
    delayLineWrite (r.lineG, i, v);
    delayLineWrite (r.lineH, i, v * r.decayDiffusion2 + e);

    // Half 2 reads H after it was written above, which still returns the sample one length back.
    e = read (r.lineJ, i);
    u = y + r.decay * read (r.lineH, i) + r.decayDiffusion1 * e;
    delayLineWrite (r.lineJ, i, u);
    delayLineWrite (r.lineK, i, e - r.decayDiffusion1 * u);
    smoothOnePole (&r.lowpass2, r.damping, read (r.lineK, i));

    e = read (r.lineL, i);
    v = r.decay * r.lowpass2 - r.decayDiffusion2 * e;
    delayLineWrite (r.lineL, i, v);
    // Closes the loop: half 1 picks this value up in a later call, one length of M on.
    delayLineWrite (r.lineM, i, v * r.decayDiffusion2 + e);

    ++r.index;
}

// Wet signal only, with no share of the dry input. Four taps come from half 2 and three from half
// 1, and the index already points past the sample just written.
double plateReverbOutputLeft (const PlateReverb* reverb)
{
    const PlateReverb& r = *reverb;
    const int i = (int) r.index;
    return delayLineReadTap (r.lineK, 1, i) + delayLineReadTap (r.lineK, 2, i) - delayLineReadTap (r.lineL, 2, i)
           + delayLineReadTap (r.lineM, 2, i) - delayLineReadTap (r.lineF, 3, i) - delayLineReadTap (r.lineG, 1, i)
           + delayLineReadTap (r.lineH, 1, i);
}

// Mirrors the left sum with the halves exchanged: F trades places with K, G with L and H with M,
// while slots and signs stay the same.
double plateReverbOutputRight (const PlateReverb* reverb)
{
    const PlateReverb& r = *reverb;
    const int i = (int) r.index;
    return delayLineReadTap (r.lineF, 1, i) + delayLineReadTap (r.lineF, 2, i) - delayLineReadTap (r.lineG, 2, i)
           + delayLineReadTap (r.lineH, 2, i) - delayLineReadTap (r.lineK, 3, i) - delayLineReadTap (r.lineL, 1, i)
           + delayLineReadTap (r.lineM, 1, i);
}

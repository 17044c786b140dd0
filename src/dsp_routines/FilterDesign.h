#pragma once

// Coefficient design for recursive filters. Stateless; every routine writes into caller arrays.
//
// Section types shared by every section designer. First-order designers know low-pass, high-pass,
// the shelves and all-pass; any other code gives a pass-through section.
enum FilterDesignType
{
    filterTypeLowPass = 0,
    filterTypeBandPass = 1, // 0 dB at the centre
    filterTypeHighPass = 2,
    filterTypeNotch = 3,
    filterTypeLowShelf = 4,  // gainDb below the corner, 0 dB above
    filterTypeHighShelf = 5, // 0 dB below the corner, gainDb above
    filterTypePeaking = 6,   // gainDb at the centre
    filterTypeAllPass = 7
};

// Digital sections: H(z) = (b0 + b1 z^-1 [+ b2 z^-2]) / (1 + a1 z^-1 [+ a2 z^-2]), den[0] = 1.
// freq is a fraction of the sample rate. The width q of the second-order designer is the quality
// factor when positive, else minus the bandwidth in octaves.
void filterDesignFirstOrder (float* den, float* num, float freq, int type, float gainDb);
void filterDesignBiquad (double* den, double* num, float freq, float q, int type, float gainDb);

// Bilinear transform (s = 2k (1 - z^-1) / (1 + z^-1), k normally the sample rate) of an analog
// rational function of any order, coefficients in ascending powers of s; writes order + 1
// coefficients in ascending powers of z^-1 to each output, normalised so that denOut[0] = 1.
void filterDesignBilinear (double* denOut, double* numOut, const float* den, const float* num, int order, float k);

// Analog sections in ascending powers of s (den: d0, d1 [, d2] with the highest one 1;
// num: m0, m1 [, m2]); freq in hertz.
void filterDesignAnalogFirstOrder (float* den, float* num, float freq, int type, float gainDb);
void filterDesignAnalogSecondOrder (float* den, float* num, float freq, float q, int type, float gainDb);

// Stage tables: (order + 1) / 2 stages of normalised frequency and Q; a first-order stage has
// Q = 0 and comes last. Nothing is written for an order of zero or less.
void filterDesignButterworth (float* freqs, float* qs, int order);
void filterDesignBessel (float* freqs, float* qs, int order);
void filterDesignChebyshev (float* freqs, float* qs, float rippleDb, int order);

// Prewarped cutoff c = tan(pi cutoff / sampleRate) sampleRate / pi (cutoff itself when
// sampleRate <= 0). Scale multiplies each of count frequencies by c (low-pass), Invert replaces
// each by c / frequency (high-pass mirror). Both return c.
float filterDesignPrewarpScale (float* freqs, float cutoff, int count, float sampleRate);
float filterDesignPrewarpInvert (float* freqs, float cutoff, int count, float sampleRate);

// Low-pass to band-pass: each of `stages` stages becomes two band-pass stages with a gain each,
// in place (the arrays need room for 2 x stages).
void filterDesignBandpass (float* freqs, float* qs, float* gains, float centre, float bandwidth, int stages, float sampleRate);

#pragma once

// A small oscillator of fourteen waveforms whose jumps and corners are smoothed by two-sample
// polynomial residuals (a step residual for jumps, a ramp residual for corners). All in double
// precision; no tables, no allocation. One thread at a time.
class PolyBLEP
{
public:
    enum Waveform
    {
        Sine = 0,
        Cosine,
        Triangle,
        Square,
        Pulse,            // high for pulseWidth of the cycle, zero mean
        Sawtooth,         // rising, jump at half a cycle
        Ramp,             // falling, jump at phase 0
        SkewedTriangle,   // rises for pulseWidth of the cycle
        ThreeLevelSquare, // +1, 0, -1, 0; pulseWidth sets the length of the levels
        HalfRectifiedSine,
        FullRectifiedSine,
        TrianglePulse, // a triangle of width pulseWidth in a flat cycle
        Trapezoid,
        VariableTrapezoid, // pulseWidth sets the flat tops
    };

    /** Phase 0, amplitude 1, pulse width 0.5; a sine at 44100 Hz with increment 0 (silent) until
        a frequency or increment is set. */
    PolyBLEP();
    virtual ~PolyBLEP();

    void setWaveform (int number);
    void setPulseWidth (double width);
    /** Cycles per sample, stored as is. */
    void setIncrement (double cyclesPerSample);
    void setFrequency (double hertz);
    /** Keeps the frequency in hertz; returns the new increment. A rate that is not positive and
        finite is ignored. */
    double setSampleRate (double rate);
    double frequency() const;
    /** The phase becomes the fractional part of v (wrapping negative values up); returns the
        whole cycles removed (for v < 0: 1 - trunc (v)). */
    double setPhase (double v);

    /** The output at the present phase; at or above a quarter of the sample rate always a sine. */
    double sample() const;
    /** Moves the phase on by one increment, wrapping into [0, 1); returns the new phase. */
    double advance();
    double sampleAndAdvance();

    // Each waveform at the present phase, without the quarter-rate fallback to a sine.
    double sine() const;
    double cosine() const;
    double triangle() const;
    double square() const;
    double pulse() const;
    double sawtooth() const;
    double ramp() const;
    double skewedTriangle() const;
    double threeLevelSquare() const;
    double halfRectifiedSine() const;
    double fullRectifiedSine() const;
    double trianglePulse() const;
    double trapezoid() const;
    double variableTrapezoid() const;

private:
    int waveform = Sine;
    double sampleRate = 44100.0;
    double increment = 0.0; // cycles per sample
    double amplitude = 1.0;
    double pulseWidth = 0.5;
    double phase = 0.0; // cycles, in [0, 1)
};

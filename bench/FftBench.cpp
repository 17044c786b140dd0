// The routine library's transforms against FFTW3 in the same binary: complex and real forward
// transforms, single and double precision, in place. FFTW plans are measured once, outside the timed
// loop. Each iteration restores the input first (a repeated forward transform grows by n every time),
// so both sides carry the same small copy; the reported time is nanoseconds per transform.

#include "dsp_routines/TransformFrontEnds.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
template <typename T>
std::vector<T> benchNoise (size_t count)
{
    std::mt19937 rng (1234);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<T> v (count);
    for (auto& x : v)
        x = (T) dist (rng);
    return v;
}

// The library memmove uses `rep movsb` for large blocks, which is very slow on some virtual machines;
// a multiply by a factor the compiler cannot see keeps the restore a plain vector loop.
template <typename T>
void restore (const std::vector<T>& input, T* a)
{
    T one = T (1);
    benchmark::DoNotOptimize (one);
    for (size_t i = 0; i < input.size(); ++i)
        a[i] = input[i] * one;
}

template <typename T, typename Transform>
void runOwn (benchmark::State& state, size_t reals, Transform transform)
{
    const int n = (int) state.range (0);
    const auto input = benchNoise<T> (reals);
    std::vector<T> a (reals);
    for (auto _ : state)
    {
        restore (input, a.data());
        transform (a.data(), n);
        benchmark::ClobberMemory();
    }
}

// The restore alone, to read both sides' times net of it.
template <typename T>
void restoreOnly (benchmark::State& state)
{
    runOwn<T> (state, 2 * (size_t) state.range (0), [] (T*, int) {});
}

void restoreOnlyComplexFloat (benchmark::State& state) { restoreOnly<float> (state); }
void restoreOnlyComplexDouble (benchmark::State& state) { restoreOnly<double> (state); }

void ownComplexFloat (benchmark::State& state) { runOwn<float> (state, 2 * (size_t) state.range (0), transformComplexForwardFloat); }
void ownComplexDouble (benchmark::State& state) { runOwn<double> (state, 2 * (size_t) state.range (0), transformComplexForwardDouble); }
void ownRealFloat (benchmark::State& state) { runOwn<float> (state, (size_t) state.range (0), transformRealForwardFloat); }
void ownRealDouble (benchmark::State& state) { runOwn<double> (state, (size_t) state.range (0), transformRealForwardDouble); }

// FFTW's single- and double-precision interfaces differ only in their prefix.
struct FftwFloat
{
    using Real = float;
    using Plan = fftwf_plan;
    static Real* alloc (size_t count) { return fftwf_alloc_real (count); }
    static void release (Real* p) { fftwf_free (p); }
    static Plan complexPlan (int n, Real* a) { return fftwf_plan_dft_1d (n, (fftwf_complex*) a, (fftwf_complex*) a, FFTW_FORWARD, FFTW_MEASURE); }
    static Plan realPlan (int n, Real* a) { return fftwf_plan_dft_r2c_1d (n, a, (fftwf_complex*) a, FFTW_MEASURE); }
    static void execute (Plan p) { fftwf_execute (p); }
    static void destroy (Plan p) { fftwf_destroy_plan (p); }
};

struct FftwDouble
{
    using Real = double;
    using Plan = fftw_plan;
    static Real* alloc (size_t count) { return fftw_alloc_real (count); }
    static void release (Real* p) { fftw_free (p); }
    static Plan complexPlan (int n, Real* a) { return fftw_plan_dft_1d (n, (fftw_complex*) a, (fftw_complex*) a, FFTW_FORWARD, FFTW_MEASURE); }
    static Plan realPlan (int n, Real* a) { return fftw_plan_dft_r2c_1d (n, a, (fftw_complex*) a, FFTW_MEASURE); }
    static void execute (Plan p) { fftw_execute (p); }
    static void destroy (Plan p) { fftw_destroy_plan (p); }
};

// In-place real-to-complex needs room for n/2 + 1 complex outputs; only the n inputs are restored.
template <typename Fftw, bool Complex>
void runFftw (benchmark::State& state)
{
    using T = typename Fftw::Real;
    const int n = (int) state.range (0);
    const size_t reals = Complex ? 2 * (size_t) n : (size_t) n;
    const size_t room = Complex ? reals : 2 * ((size_t) n / 2 + 1);
    T* a = Fftw::alloc (room);
    std::fill (a, a + room, T (0));
    auto plan = Complex ? Fftw::complexPlan (n, a) : Fftw::realPlan (n, a);
    const auto input = benchNoise<T> (reals);
    for (auto _ : state)
    {
        restore (input, a);
        Fftw::execute (plan);
        benchmark::ClobberMemory();
    }
    Fftw::destroy (plan);
    Fftw::release (a);
}

void fftwComplexFloat (benchmark::State& state) { runFftw<FftwFloat, true> (state); }
void fftwComplexDouble (benchmark::State& state) { runFftw<FftwDouble, true> (state); }
void fftwRealFloat (benchmark::State& state) { runFftw<FftwFloat, false> (state); }
void fftwRealDouble (benchmark::State& state) { runFftw<FftwDouble, false> (state); }
} // namespace

BENCHMARK (restoreOnlyComplexFloat)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (restoreOnlyComplexDouble)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (ownComplexFloat)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (fftwComplexFloat)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (ownComplexDouble)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (fftwComplexDouble)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (ownRealFloat)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (fftwRealFloat)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (ownRealDouble)->RangeMultiplier (2)->Range (64, 4096);
BENCHMARK (fftwRealDouble)->RangeMultiplier (2)->Range (64, 4096);

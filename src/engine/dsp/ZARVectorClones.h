#pragma once

/** Marks a function whose loops run side by side over many lanes: on x86-64 it
    is built twice, for AVX2 and for the baseline, and the loader picks the one
    the processor runs (an ELF indirect function). AVX2 alone brings no fused
    multiply-add, so both give the same values.
    Not under ThreadSanitizer: the loader runs the picker before the sanitizer's
    run-time is up, and the instrumented picker crashes the program at load. */
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__)) && ! defined(__SANITIZE_THREAD__)
#define VELOXEN_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define VELOXEN_VECTOR_CLONES
#endif

#pragma once
// R3D_AVX2_CLONE marks a hot function that is also built for processors with AVX2; the
// loader picks the build the processor can run. The second build gains the three-operand
// encodings and a few instructions that do in one what takes several before, not new
// arithmetic: fused multiply-add stays off, so both builds give the same numbers to the
// bit.

// R3D_AVX2_CLONE_OUT_OF_LINE also keeps the function out of line where there are no
// clones (cloned functions are called through the loader's choice, never inlined).

// Defining R3D_WITHOUT_CLONES builds the baseline alone, to check it on any processor.

#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__)) &&        \
    !defined(R3D_WITHOUT_CLONES)
#define R3D_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#define R3D_AVX2_CLONE_OUT_OF_LINE R3D_AVX2_CLONE
#else
#define R3D_AVX2_CLONE
#define R3D_AVX2_CLONE_OUT_OF_LINE __attribute__((noinline))
#endif

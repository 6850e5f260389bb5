#pragma once
#include <cstdint>

namespace qv {

// Where the three 8-bit channels sit in a 32-bit output pixel. The bits of alwaysSet (an alpha
// byte, say) are set in every pixel written.
struct PixelLayout {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    uint32_t alwaysSet = 0xFF000000;
    bool operator==(const PixelLayout&) const = default;
};

// The sharp scaler's inner loops, where nearly all its time goes: a source row brought to the
// output layout, and two blends. Each blended output pixel is two 32-bit pixels blended byte by
// byte, the second weighing w 256ths: (a * (256 - w) + b * w + 128) / 256, rounded down. Every
// implementation gives exactly these bytes.
struct ScalerKernels {
    // RGB565 to the output layout, each channel widened to 8 bits as rgb565.h does.
    void (*expand)(const uint16_t* source, int width, PixelLayout layout, uint32_t* out);
    // Along a row: out[x] blends source[first[x]] and source[first[x] + 1]. pairWeights holds
    // eight per output pixel, the first pixel's weight four times and then the second's, one for
    // each byte, so that vector code loads them as they are. source must be readable one pixel
    // past the last first[x].
    void (*widen)(const uint32_t* source, const int32_t* first, const uint16_t* pairWeights, uint32_t* out, int width);
    // Down the rows: out[x] blends a[x] and b[x], b weighing weight 256ths.
    void (*blend)(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int width);
};

// Plain C++, for every processor.
const ScalerKernels& portableKernels();
// SSE2, on x86-64 where every processor has it; nullptr elsewhere.
const ScalerKernels* sse2Kernels();
// The fastest the build has.
const ScalerKernels& fastestKernels();

}  // namespace qv

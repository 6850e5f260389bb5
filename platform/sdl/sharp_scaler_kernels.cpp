#include "platform/sdl/sharp_scaler_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rgb565.h"

namespace qv {

namespace {

// The layout is taken by value: the output could otherwise overlap it, as far as the compiler
// knows.
void expandPortable(const uint16_t* source, int width, const PixelLayout layout, uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = source[x];
        out[x] = red8(p) << layout.redShift | green8(p) << layout.greenShift | blue8(p) << layout.blueShift |
                 layout.alwaysSet;
    }
}

// Two bytes at a time in 32 bits: bytes 0 and 2 of each pixel in one word, 1 and 3 in another,
// each in 16 bits of room. The weights sum to 256, so a byte's sum stays below 65536.
uint32_t blendPixels(uint32_t a, uint32_t b, uint32_t firstWeight, uint32_t secondWeight) {
    const uint32_t even = 0x00800080 + (a & 0x00FF00FF) * firstWeight + (b & 0x00FF00FF) * secondWeight;
    const uint32_t odd = 0x00800080 + (a >> 8 & 0x00FF00FF) * firstWeight + (b >> 8 & 0x00FF00FF) * secondWeight;
    return (even >> 8 & 0x00FF00FF) | (odd & 0xFF00FF00);
}

void widenPortable(const uint32_t* source, const int32_t* first, const uint16_t* pairWeights, uint32_t* out,
                   int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t* from = source + first[x];
        out[x] = blendPixels(from[0], from[1], pairWeights[8 * x], pairWeights[8 * x + 4]);
    }
}

void blendPortable(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) out[x] = blendPixels(a[x], b[x], 256 - weight, weight);
}

#if defined(__SSE2__)

// The 8-bit red, green and blue of eight RGB565 pixels, each in a 16-bit lane.
struct Channels {
    __m128i red, green, blue;
};

Channels channelsOf(__m128i p) {
    const __m128i red5 = _mm_srli_epi16(p, 11);
    const __m128i green6 = _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16(63));
    const __m128i blue5 = _mm_and_si128(p, _mm_set1_epi16(31));
    return {_mm_or_si128(_mm_slli_epi16(red5, 3), _mm_srli_epi16(red5, 2)),
            _mm_or_si128(_mm_slli_epi16(green6, 2), _mm_srli_epi16(green6, 4)),
            _mm_or_si128(_mm_slli_epi16(blue5, 3), _mm_srli_epi16(blue5, 2))};
}

// Sixteen pixels at a time: each channel packed into a row of bytes, then the four bytes of each
// output pixel interleaved from the rows the layout names. Channels that are not whole bytes of
// the output go the portable way.
void expandSse2(const uint16_t* source, int width, const PixelLayout layout, uint32_t* out) {
    const int shifts[3] = {layout.redShift, layout.greenShift, layout.blueShift};
    int channelAtByte[4] = {3, 3, 3, 3};  // 3: none, the byte stays 0 before alwaysSet
    for (int channel = 0; channel < 3; ++channel) {
        if (shifts[channel] % 8 != 0 || shifts[channel] < 0 || shifts[channel] > 24)
            return expandPortable(source, width, layout, out);
        channelAtByte[shifts[channel] / 8] = channel;
    }
    const __m128i alwaysSet = _mm_set1_epi32(static_cast<int>(layout.alwaysSet));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const Channels first = channelsOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)));
        const Channels second = channelsOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x + 8)));
        const __m128i rows[4] = {_mm_packus_epi16(first.red, second.red), _mm_packus_epi16(first.green, second.green),
                                 _mm_packus_epi16(first.blue, second.blue), _mm_setzero_si128()};
        const __m128i byte0 = rows[channelAtByte[0]], byte1 = rows[channelAtByte[1]];
        const __m128i byte2 = rows[channelAtByte[2]], byte3 = rows[channelAtByte[3]];
        const __m128i low01 = _mm_unpacklo_epi8(byte0, byte1), high01 = _mm_unpackhi_epi8(byte0, byte1);
        const __m128i low23 = _mm_unpacklo_epi8(byte2, byte3), high23 = _mm_unpackhi_epi8(byte2, byte3);
        auto* to = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(to, _mm_or_si128(_mm_unpacklo_epi16(low01, low23), alwaysSet));
        _mm_storeu_si128(to + 1, _mm_or_si128(_mm_unpackhi_epi16(low01, low23), alwaysSet));
        _mm_storeu_si128(to + 2, _mm_or_si128(_mm_unpacklo_epi16(high01, high23), alwaysSet));
        _mm_storeu_si128(to + 3, _mm_or_si128(_mm_unpackhi_epi16(high01, high23), alwaysSet));
    }
    expandPortable(source + x, width - x, layout, out + x);
}

// Two neighbouring source pixels, widened to eight 16-bit bytes, times their weights.
__m128i weighedPair(const uint32_t* source, int32_t first, const uint16_t* weights) {
    const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + first));
    const __m128i bytes = _mm_unpacklo_epi8(pair, _mm_setzero_si128());
    return _mm_mullo_epi16(bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
}

// Adds the two halves of each weighed pair: two output pixels, rounded, in 16-bit bytes.
__m128i sumPairs(__m128i first, __m128i second) {
    const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

void widenSse2(const uint32_t* source, const int32_t* first, const uint16_t* pairWeights, uint32_t* out, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i p0 = weighedPair(source, first[x], pairWeights + 8 * x);
        const __m128i p1 = weighedPair(source, first[x + 1], pairWeights + 8 * x + 8);
        const __m128i p2 = weighedPair(source, first[x + 2], pairWeights + 8 * x + 16);
        const __m128i p3 = weighedPair(source, first[x + 3], pairWeights + 8 * x + 24);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(sumPairs(p0, p1), sumPairs(p2, p3)));
    }
    widenPortable(source, first + x, pairWeights + 8 * x, out + x, width - x);
}

void blendSse2(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i secondWeight = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i firstWeight = _mm_set1_epi16(static_cast<short>(256 - weight));
    const auto blendBytes = [&](__m128i from, __m128i to) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(from, firstWeight), _mm_mullo_epi16(to, secondWeight));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i low = blendBytes(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(to, zero));
        const __m128i high = blendBytes(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(to, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    blendPortable(a + x, b + x, weight, out + x, width - x);
}

constexpr ScalerKernels sse2{expandSse2, widenSse2, blendSse2};

#endif

constexpr ScalerKernels portable{expandPortable, widenPortable, blendPortable};

}  // namespace

const ScalerKernels& portableKernels() { return portable; }

const ScalerKernels* sse2Kernels() {
#if defined(__SSE2__)
    return &sse2;
#else
    return nullptr;
#endif
}

const ScalerKernels& fastestKernels() {
    const ScalerKernels* fast = sse2Kernels();
    return fast != nullptr ? *fast : portable;
}

}  // namespace qv

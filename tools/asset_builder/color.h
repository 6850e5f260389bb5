#pragma once
#include <cstdint>
#include <string>

namespace qv {

// A drawing colour; alpha 0 is "nothing here" and becomes the archive's transparent pixel 0.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool opaque() const { return a != 0; }
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
inline constexpr Color transparent{};

// "#rrggbb" to an opaque colour; throws std::invalid_argument on anything else.
Color parseHexColor(const std::string& text);

// Straight blend: t 0 gives a, t 1 gives b (t is clamped). Transparent counts as black.
Color mix(Color a, Color b, double t);
// Brightness times factor, clamped to the 8-bit range; keeps alpha.
Color scaled(Color color, double factor);

// RGB565 with red in the high 5 bits. Transparent gives 0; an opaque colour that would round to
// 0 gives the darkest non-zero grey instead, so it is never mistaken for transparency.
uint16_t toRgb565(Color color);
inline constexpr uint16_t nearBlack565 = 0x0841;

}  // namespace qv

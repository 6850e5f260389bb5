/*
 * Colour arithmetic for the canvas and the conversion to the archive's 16-bit pixels. Channels are
 * computed as doubles and return to bytes through clampByte, which rounds and limits them.
 */
#include "tools/asset_builder/color.h"

#include <algorithm>
#include <stdexcept>

namespace qv {

namespace {
// Adding 0.5 before the cast cuts off the fraction rounds to nearest: 2.55 becomes 3.
uint8_t clampByte(double value) { return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color parseHexColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') throw std::invalid_argument("colour must look like #rrggbb: " + text);
    uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        // Channel i has its digits at 1 + 2i and 2 + 2i, so "#ff8000" gives 255, 128, 0.
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) throw std::invalid_argument("colour must look like #rrggbb: " + text);
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return rgb(channels[0], channels[1], channels[2]);
}

Color mix(Color a, Color b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](uint8_t x, uint8_t y) { return clampByte(x + (y - x) * t); };
    // The result is opaque even when both inputs are transparent.
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

Color scaled(Color color, double factor) {
    return {clampByte(color.r * factor), clampByte(color.g * factor), clampByte(color.b * factor), color.a};
}

uint16_t toRgb565(Color color) {
    if (!color.opaque()) return 0;
    const auto value = static_cast<uint16_t>((color.r >> 3) << 11 | (color.g >> 2) << 5 | color.b >> 3);
    // For example, rgb(7, 3, 7) loses all its bits in the shifts and would otherwise read as
    // transparent.
    return value == 0 ? nearBlack565 : value;
}

}  // namespace qv

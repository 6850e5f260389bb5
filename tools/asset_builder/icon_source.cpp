/*
 * Formats one icon as the text of a C++ header, which the caller writes to disk.
 */
#include "tools/asset_builder/icon_source.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace qv {

std::string windowIconSource(const GameIcon& icon) {
    std::string source =
        "// The game's window icon, drawn by quorvalen_asset_builder --window-icon from the sprites in assets/\n"
        "// like the installed icons.\n"
        "#pragma once\n#include <cstdint>\n\nnamespace qv {\n\ninline constexpr int windowIconSize = " +
        std::to_string(icon.size) + ";\ninline constexpr uint16_t windowIconPixels[] = {";
    const std::vector<uint16_t> pixels = icon.picture.toRgb565();
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Six characters and the terminating null need seven bytes, since a 16-bit value never
        // exceeds four hex digits.
        char value[8];
        std::snprintf(value, sizeof value, "0x%04X", unsigned{pixels[i]});
        // Values 0, 12, 24 and so on start a new line; C++ allows the comma after the last.
        source += (i % 12 == 0 ? "\n    " : " ") + std::string(value) + ",";
    }
    return source + "\n};\n\n}  // namespace qv\n";
}

}  // namespace qv

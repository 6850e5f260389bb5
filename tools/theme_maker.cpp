// The web page's theme maker: plays the theme from its score, carried in the program, and posts the
// theme's file to the page, with the milliseconds the making took. It runs in a worker of the page
// (packaging/web/theme_making.js), off the page's thread, while the game loads. The code is the
// asset builder's, so the bytes are those of every other build's theme.sgt.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "theme_score.h"  // generated at build time from assets/music/theme.txt
#include "tools/asset_builder/theme_file.h"

// The bytes are copied out of the program's memory once and handed over, not copied again.
EM_JS(void, postTheme, (const uint8_t* bytes, size_t size, double makingMs), {
    const theme = HEAPU8.slice(bytes, bytes + size).buffer;
    postMessage({theme : theme, makingMs : makingMs, sinceStartMs : performance.now()}, [theme]);
});

int main() {
    const double start = emscripten_get_now();
    const std::vector<uint8_t> theme = qv::themeFileBytes(themeScore, "assets/music/theme.txt");
    postTheme(theme.data(), theme.size(), emscripten_get_now() - start);
    return 0;
}

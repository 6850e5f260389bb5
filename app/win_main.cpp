#include "app/win_main.h"

#include <cstdio>
#include <string>

#include "app/high_score.h"
#include "gfx/image_archive.h"

namespace qv {

int WinMain() {
    loadHighScore();
    if (const std::string fault = checkImageArchive(); !fault.empty()) {
        std::fprintf(stderr, "quorvalen: %s: %s\n", imageArchive.fileName.c_str(), fault.c_str());
        return 1;
    }
    std::fputs("quorvalen: the display, sound and game flow are not there yet\n", stderr);
    return 0;
}

}  // namespace qv

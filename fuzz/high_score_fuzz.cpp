// Any bytes as "hiscr.dat": loading always yields a score and leaves a file that loads to the same score.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/high_score.h"
#include "game/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("quorvalen-score-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        return path;
    }();
    std::FILE* file = std::fopen(qv::highScoreFileName, "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    qv::loadHighScore();
    const uint32_t first = qv::gameState.highScore;
    qv::loadHighScore();
    if (qv::gameState.highScore != first) __builtin_trap();
    return 0;
}

// The bot's whole game in the headless world, from the title to the final screen, on the real
// archive: how many frames the game plays per second of processor time when nobody looks at them.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/bot.h"
#include "support/game_world.h"
#include "app/win_main.h"
#include "figure.h"
#include "game/game_state.h"

namespace qv::bench {
namespace {

constexpr int runs = 5;
constexpr double goal = 20000;

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Run {
    uint64_t frames;
    double seconds;
    double rate() const { return static_cast<double>(frames) / seconds; }
};

Run playOneGame() {
    test::GameWorld game;
    game.world.setKeySource(test::botKeys);
    const double start = processorSeconds();
    WinMain();
    const double seconds = processorSeconds() - start;
    if (gameState.level != 9) std::printf("the bot did not win this time (level %u)\n", gameState.level);
    return {game.world.presents(), seconds};
}

}  // namespace
}  // namespace qv::bench

int main() {
    using namespace qv::bench;
    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        results.push_back(playOneGame());
        std::printf("game %d: %llu frames in %.3f s of processor time\n", i + 1,
                    static_cast<unsigned long long>(results.back().frames), results.back().seconds);
    }
    std::sort(results.begin(), results.end(), [](const Run& a, const Run& b) { return a.rate() < b.rate(); });
    const double median = results[runs / 2].rate();
    std::printf("goal: at least %.0f frames per processor second: %s\n", goal, median >= goal ? "met" : "NOT met");
    std::printf("headless whole game: %.0f frames per CPU second\n", median);
    printFigure("headless whole game", median, "frames/CPU s", ">= 20000");
    return 0;
}
